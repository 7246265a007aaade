#pragma once
// What the song lists ask of the house banner (MediationController): after placing each entry, with its
// 1-based position and the entries' container, a banner may follow it. The banner's owner installs itself
// here while it exists; without it the lists have no banner.
#include <string_view>

#include "platform/core/connection.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Kovo {

struct ListBannerConnection : Platform::Connection<ListBannerConnection> {
  static constexpr std::string_view kSubsystem = "house banner";

  virtual ~ListBannerConnection() = default;
  // Puts the banner under `parent` when it belongs right after the entry at `order`.
  virtual void CreateBanner(int order, Platform::Transform& parent) = 0;
};

}  // namespace Kovo
