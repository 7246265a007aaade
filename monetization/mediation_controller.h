#pragma once
// The house banner's settings and its placing in the song lists. A long-lived component: the first one
// publishes itself as Instance and keeps across scene changes, a later duplicate removes itself. When the
// remote settings complete (whatever their outcome) it takes the banner's address and its position in the
// lists, and from then on the lists may show it: right after the entry at that position, so at most once.
#include <string>

#include "engine/connections/list_banner_connection.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "services/remote_settings.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Kovo {

class MediationController : public Platform::Component, public ListBannerConnection {
 public:
  static constexpr const char* kBannerResource = "Banner";
  static constexpr const char* kBannerUrlKey = "BannerURL";
  static constexpr const char* kBannerOrderKey = "BannerOrderInList";

  static MediationController* Instance() { return instance; }

  // The scene's setting, given at creation so that it holds from the first line on.
  explicit MediationController(bool showLogMessages = false) : ShowLogMessages(showLogMessages) {}

  // Whether this class writes its log lines.
  bool ShowLogMessages = false;
  bool EnableBannerInList = false;
  std::string BannerURL;
  int BannerOrderInList = 0;

  // After the entry at `order` (from 1), the "Banner" resource under `parent`, given the current address.
  void CreateBanner(int order, Platform::Transform& parent) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleRemoteSettings(const RemoteSettings::Outcome& outcome);
  template <typename... Args> void LogLine(const Args&... args) const;

  static inline MediationController* instance = nullptr;
  Platform::Subscription _completed;
  Platform::ConnectionToken _connection;
};

}  // namespace Kovo
