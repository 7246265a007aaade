#pragma once
// The tuning asset: every gameplay number (scores, timing classes, meter steps, look-ahead, special mode,
// rewards, vibration, particle colours, note templates, new-player defaults) in one record. The shipped
// tuning is the content file config/GameConfig.json; code reads it only through Configurator::Instance().
//
// File form: one JSON object whose keys are the field names below (exact case). A key that is absent keeps
// the built-in value shown here; an unknown key is reported and ignored. Numbers are JSON numbers (the
// 32-bit signed fields take integers), colours are "#RRGGBB" or "#RRGGBBAA" texts, arrays are JSON arrays,
// templates are template keys, and CurveSpeed is an array of {"time": slider value, "value": units per
// second} keys in increasing time.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/curve.h"
#include "platform/core/math.h"

namespace Kovo::Engine::Config {

// A tuning text that cannot be used; the message names the key at fault.
class GameConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameConfig {
 public:
  // Not read by the game (kept so that the asset carries them).
  std::string MenuMusic = "Kovo_2/Sounds/MenuMusic";
  float TimesToShowRatePopup = 3;
  float songPitch = 1;
  // Music volume of the game's music player, 0..1.
  float musicGameVolume = 0.8f;
  // How far ahead of the song clock notes are placed, seconds.
  float SecondsInTheFutureToSpawnNotes = 5;
  // Delay between marking a note view for removal and returning it to its pool, seconds.
  float SecondsToDestroynote = 2;
  // Camera offset on restart, seconds.
  float SecondsToStartPlay = 3;
  // Width of a large note's hold line, world units.
  float LineLargeWidth = 3;
  // Meter (0..100) lost per miss and gained per hit and per frame of holding.
  int NoteMissManiaLoss = 4;
  int NoteHitManiaIncrement = 1;
  // Score of a normal note per hit type (perfect, good, bad); the length is the number of hit types.
  std::vector<int> ScoresNormalNote = {100, 25, 8};
  int ScoreLargeNote = 200;
  // Score of touching a chain note; also the hold score per second.
  int ScoreConnectedNote = 500;
  int ScorePerSecond = 100;  // not read
  // Upper bounds of the timing classes perfect, good, bad, seconds.
  std::vector<float> ComboHitDistanceValue = {0.45f, 0.55f, 0.6f};
  int SpecialModeScoreToMultiplyPerHit = 2;
  int ScoreToEarnOneCoin = 10000;
  // Speed slider value (0..1) to scroll speed in world units per second of song time.
  Curve CurveSpeed{{{0.0f, 5.0f}, {0.5f, 8.0f}, {1.0f, 12.0f}}};
  // Grow and shrink phases of a note's pulse at its button, seconds; together they also widen the late side
  // of the hit window.
  float TimeToScaleNoteUpInButtonEffect = 0.05f;
  float TimeToScaleNoteDownInButtonEffect = 0.1f;
  // Hit-rate thresholds (percent) for 2 and 3 stars.
  std::vector<int> HitRateToEarnStars = {70, 90};
  int CoinsToBuyContinue = 10;
  int CoinsEarneadPerVideoWatched = 10;
  std::int64_t VibrateMsOnNoteHit = 100;
  int VibrateAmplitudeOnNoteHit = 10;
  // Lane particle colours the skins choose from.
  Platform::Color colorParticleRed = Hex(0xF2, 0x3A, 0x3A);
  Platform::Color colorParticleGreen = Hex(0x3D, 0xDC, 0x5A);
  Platform::Color colorParticleYellow = Hex(0xFF, 0xD2, 0x1F);
  Platform::Color colorParticleBlue = Hex(0x2F, 0x6B, 0xFF);
  Platform::Color colorParticleLightBlue = Hex(0x4F, 0xD8, 0xFF);
  Platform::Color colorParticlePurple = Hex(0xB0, 0x4D, 0xFF);
  // Colour of a disabled rating star.
  Platform::Color ButtonDisableColor = Hex(0x6E, 0x6E, 0x6E, 0xB4);
  // Seconds special mode lasts.
  float SpecialModeDuration = 10;
  // Share (0..1) of a chart's star notes to hit before special mode starts.
  float PercentOfHitsToReachSpecialMode = 1;
  // Template keys of the three note views and of a fret bar.
  std::string noteNormalTemplate = "Kovo_2/Notes/NoteNormal";
  std::string noteLargeTemplate = "Kovo_2/Notes/NoteLarge";
  std::string noteConnectedTemplate = "Kovo_2/Notes/NoteConnected";
  std::string fretTemplate = "Kovo_2/Notes/Fret";
  // New player record: skin (0 classic .. 3 powerful), speed slider value, difficulty index.
  int skinDefault = 0;
  float speedDefault = 0.5f;
  int difficultyDefault = 1;

  // Reads a tuning text over the built-in values. Throws GameConfigError when the text is not a JSON object,
  // a key holds the wrong type or an unusable value (see the checks in game_config.cpp); then nothing of the
  // text applies. Unknown keys are listed in `warnings` when given.
  static GameConfig Parse(std::string_view json, std::vector<std::string>* warnings = nullptr);
  // The tuning from a file. When the file is missing or cannot be used, the reason is logged as an error
  // naming the file and the built-in values are returned.
  static GameConfig Load(const std::string& path);
  // The shipped tuning file: <content folder>/config/GameConfig.json.
  static std::string ContentFilePath();
  // The file form of this tuning (every key, in field order).
  std::string ToJson() const;

  bool operator==(const GameConfig&) const = default;

 private:
  static constexpr Platform::Color Hex(int r, int g, int b, int a = 0xFF) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
};

}  // namespace Kovo::Engine::Config
