// The desktop ad network's settings (platform/vessa/records/ad_network_settings.h): the setting's JSON text, then
// after a NUL byte an "--ads" list applied over it. Both take any bytes. Settings they give are finite and
// within each field's range; a refused list changes nothing and says why; and the list that states settings
// in the list's own form gives the same settings back.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/vessa/records/ad_network_settings.h"

namespace Kovo::Fuzz {
namespace {

using Platform::AdNetworkSettings;

constexpr const char* kReader = "AdNetworkSettings";

bool Within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

void CheckRanges(const AdNetworkSettings& s, const char* from) {
  if (!Within(s.fillRate, 0, 1) || !Within(s.loadSeconds, 0, 600) || !Within(s.videoSeconds, 0.1, 600) ||
      !Within(s.closeAfterSeconds, 0, 600))
    Broken(kReader, std::string(from) + " gave a number outside its range");
  if (s.failure != AdNetworkSettings::Failure::None && s.failure != AdNetworkSettings::Failure::Load &&
      s.failure != AdNetworkSettings::Failure::Show)
    Broken(kReader, std::string(from) + " gave a failure that has no name");
}

bool Same(const AdNetworkSettings& a, const AdNetworkSettings& b) {
  return a.fillRate == b.fillRate && a.loadSeconds == b.loadSeconds && a.videoSeconds == b.videoSeconds &&
         a.closeAfterSeconds == b.closeAfterSeconds && a.failure == b.failure;
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The settings as an "--ads" list.
std::string ListOf(const AdNetworkSettings& s) {
  static constexpr const char* kFailures[] = {"none", "load", "show"};
  return "fill=" + Shortest(s.fillRate) + ",load=" + Shortest(s.loadSeconds) + ",video=" + Shortest(s.videoSeconds) +
         ",close=" + Shortest(s.closeAfterSeconds) + ",fail=" + kFailures[static_cast<int>(s.failure)];
}

}  // namespace

bool CheckAdNetworkSettings(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const auto [json, list] = SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
  const AdNetworkSettings fromJson = AdNetworkSettings::FromJsonText(json);
  CheckRanges(fromJson, "the setting");

  AdNetworkSettings applied = fromJson;
  std::string error;
  const bool accepted = applied.ApplyList(list, error);
  if (accepted) {
    CheckRanges(applied, "the list");
  } else {
    if (error.empty()) Broken(kReader, "refused a list without saying why");
    if (!ValidUtf8(error) || !FreeOfControls(error)) Broken(kReader, "says why in text unfit for a message");
    if (!Same(applied, fromJson)) Broken(kReader, "a refused list changed the settings");
  }

  AdNetworkSettings restated;
  error.clear();
  if (!restated.ApplyList(ListOf(applied), error)) Broken(kReader, "refused the list of settings it gave: " + error);
  if (!Same(restated, applied)) Broken(kReader, "the list of settings it gave reads back other settings");
  return accepted;
}

}  // namespace Kovo::Fuzz
