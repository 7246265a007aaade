#pragma once
// How the desktop's ad network behaves, so that every outcome of a rewarded video can be played by hand
// and scripted: how often a load fills, how long it takes, how long the video runs and when it may be
// closed, and a failure forced on every load or every show. Read from the build setting "adNetwork"
// (a JSON object) and the command line's "--ads" list, which overrides it field by field.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct AdNetworkSettings {
  enum class Failure { None, Load, Show };

  double fillRate = 1.0;           // share of loads that fill, 0..1
  double loadSeconds = 1.5;        // real seconds a load takes before it answers
  double videoSeconds = 15;        // length of the video; watching it to the end earns the reward
  double closeAfterSeconds = 5;    // the close button appears after this long
  Failure failure = Failure::None;

  static constexpr const char* kSettingKey = "adNetwork";
  // The setting "adNetwork" over the defaults; a bad field is logged and keeps its default.
  static AdNetworkSettings FromBuildSettings();
  // The same from the setting's JSON text; an empty text gives the defaults.
  static AdNetworkSettings FromJsonText(std::string_view text);
  // Applies "key=value,key=value" with the keys fill, load, video, close and fail (none, load, show).
  // False, with the reason in `error`, for an unknown key or a value out of range; nothing is changed then.
  bool ApplyList(std::string_view list, std::string& error);
};

}  // namespace Platform
