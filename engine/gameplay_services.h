#pragma once
// Connections from gameplay to subsystems that are built on their own: analytics, advertising, remote
// configuration, the device's vibrator and the chart generator of local songs. Each hook is installed by
// its subsystem when that subsystem's Instance exists; an empty hook means the subsystem is not there and
// gameplay goes on without it. Remote values read their built-in defaults until a source is installed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kovo::Engine::SongsData {
class DifficultyNotes;
}  // namespace Kovo::Engine::SongsData

namespace Kovo {

class GameplayServices {
 public:
  // Analytics: a level (song) starts.
  static inline std::function<void()> LogStartLevel;
  // Advertising: load a rewarded video and a rewarded interstitial ahead of a possible offer.
  static inline std::function<void()> PreloadRewardedVideos;
  // Remote configuration: the current text of a key, or nothing to use its default.
  static inline std::function<std::optional<std::string>(std::string_view key)> RemoteValue;
  // Device functions: vibrate for so many milliseconds at an amplitude (the device side honours the
  // player's vibration setting).
  static inline std::function<void(std::int64_t milliseconds, int amplitude)> Vibrate;
  // Chart generation of a local song: the growing list of generated notes, in time order, and the number
  // of star notes it expects over the song.
  static inline std::function<Engine::SongsData::DifficultyNotes*()> LocalSongNotes;
  static inline std::function<int()> LocalSongStarNotes;

  // The remote value of a key as text: the installed source's answer, else the key's default ("" for a
  // key without one).
  static std::string RemoteString(std::string_view key);
  // The value read as a boolean ("true" ignoring case) or as an integer (0 when it is not one).
  static bool RemoteBool(std::string_view key);
  static long long RemoteLong(std::string_view key);
  // The built-in default text of a remote key, or nothing for an unknown key.
  static std::optional<std::string_view> RemoteDefault(std::string_view key);

  // Forgets every installed hook (tests).
  static void Clear();
};

}  // namespace Kovo
