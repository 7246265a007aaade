#pragma once
// The player's audio and input latency: how many milliseconds after the music's moment the player's presses
// arrive (a positive offset: the player is heard and felt late). It is an engine preference (the
// preferences file), not part of the player record, so the save file keeps its form. The engine judges
// presses, and draws the fretboard, at the song clock minus this offset.
#include <string_view>

namespace Kovo {

class LatencyOffset {
 public:
  static constexpr std::string_view kPreferenceKey = "LatencyOffsetMs";
  static constexpr int kMinMs = -200;
  static constexpr int kMaxMs = 200;

  // A value brought into range: rounded to whole milliseconds, clamped; not finite (a damaged value) is 0.
  static int Clamp(double ms);
  // The stored offset, clamped (0 when none is stored or it is not a number).
  static int GetMs();
  // The stored offset in seconds.
  static float GetSeconds() { return static_cast<float>(GetMs()) / 1000.0f; }
  // Stores the offset, clamped, and writes the preferences file. Returns the value stored.
  static int SetMs(double ms);
};

}  // namespace Kovo
