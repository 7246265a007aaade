#pragma once
// The house banner between the songs of a list: it keeps the address it leads to and opens it when the
// player taps it. Only web addresses (http, https) are opened; anything else is refused and logged, since
// the address comes from the remote settings.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace Kovo {

class BannerBehavior : public Platform::Component {
 public:
  std::string URL;

  // Keeps `url`, shows the banner at its own size and tells analytics it was made ("BannerCreated").
  void SetData(const std::string& url);
  // The banner's button: tells analytics ("ClickOnBanner") and opens the address; false when it was refused
  // or nothing could open it.
  bool OpenUrl();

  // Whether an address is one the banner may open: http:// or https:// (any case) with a host, no spaces or
  // control characters.
  static bool IsWebAddress(std::string_view url);
};

}  // namespace Kovo
