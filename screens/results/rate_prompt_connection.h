#pragma once
// The rating prompt of the results screen (RatePopupController), which installs itself here while it
// exists. Without it no prompt shows.
#include <string_view>

#include "platform/core/connection.h"

namespace Kovo {

struct RatePromptConnection : Platform::Connection<RatePromptConnection> {
  static constexpr std::string_view kSubsystem = "rating prompt";

  virtual ~RatePromptConnection() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Whether the prompt is showing now.
  virtual bool IsActive() const = 0;
};

}  // namespace Kovo
