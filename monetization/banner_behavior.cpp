#include "monetization/banner_behavior.h"

#include <algorithm>
#include <cctype>

#include "platform/analytics/analytics.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace Kovo {
namespace {

// The address comes from outside: the log keeps a printable start of it.
constexpr std::size_t kLoggedAddressBytes = 300;

}  // namespace

bool BannerBehavior::IsWebAddress(std::string_view url) {
  const auto startsWith = [url](std::string_view scheme) {
    return url.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
  };
  size_t hostStart = 0;
  if (startsWith("https://")) hostStart = 8;
  else if (startsWith("http://")) hostStart = 7;
  else return false;
  // A host must follow, and nothing a shell or a desktop opener could read as another argument.
  if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

void BannerBehavior::SetData(const std::string& url) {
  URL = url;
  transform().localScale = {1, 1, 1};
  Platform::Analytics::CustomEvent("BannerCreated");
}

bool BannerBehavior::OpenUrl() {
  Platform::Analytics::CustomEvent("ClickOnBanner");
  if (!IsWebAddress(URL)) {
    Platform::Log::Warning("The banner's address is not a web address and is not opened: \"",
                           Platform::Utf8::Printable(URL, kLoggedAddressBytes), "\"");
    return false;
  }
  return Platform::Application::OpenURL(URL);
}

}  // namespace Kovo
