// The tuning file (engine/config/game_config.h). Parse gives a tuning or throws GameConfigError naming the key,
// never another exception. A tuning it gives is one the game can play with: finite numbers, three scores and
// three increasing timing bounds, two star thresholds within 0..100, a curve of positive speeds, shares
// within 0..1, meter steps within 0..100, and defaults that name a skin and a difficulty. Its file form
// reads back as the same tuning.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/game_config.h"
#include "fuzz/checks/fuzz_checks.h"

namespace Kovo::Fuzz {
namespace {

using Engine::Config::GameConfig;
using Engine::Config::GameConfigError;

constexpr const char* kReader = "GameConfig";

// The text names the failed state, not the condition, and finishes the sentence begun here:
// "skinDefault names no skin" becomes "GameConfig: accepted a tuning whose skinDefault names no
// skin".
void Require(bool holds, const char* what) {
  if (!holds) Broken(kReader, std::string("accepted a tuning whose ") + what);
}

bool Finite(float value) { return std::isfinite(value); }

// Require throws at the first failure, so a later line can rely on what the earlier ones
// established.
void CheckPlayable(const GameConfig& c) {
  // Finiteness needs its own test because one-sided ranges further down, such as
  // SpecialModeDuration >= 0, would let infinity through.
  for (float v : {c.TimesToShowRatePopup, c.songPitch, c.musicGameVolume, c.SecondsInTheFutureToSpawnNotes,
                  c.SecondsToDestroynote, c.SecondsToStartPlay, c.LineLargeWidth, c.TimeToScaleNoteUpInButtonEffect,
                  c.TimeToScaleNoteDownInButtonEffect, c.SpecialModeDuration, c.PercentOfHitsToReachSpecialMode,
                  c.speedDefault})
    Require(Finite(v), "numbers are not all finite");
  for (float v : c.ComboHitDistanceValue) Require(Finite(v), "timing bounds are not all finite");
  Require(c.ScoresNormalNote.size() == 3, "ScoresNormalNote does not hold 3 scores");
  Require(c.ComboHitDistanceValue.size() == 3, "ComboHitDistanceValue does not hold 3 bounds");
  // Equal neighbours pass: 0.1, 0.1, 0.2 is accepted, while 0.2, 0.1, 0.3 is not. The size is
  // tested before the indexing.
  if (c.ComboHitDistanceValue.size() == 3)
    Require(c.ComboHitDistanceValue[0] >= 0 && c.ComboHitDistanceValue[0] <= c.ComboHitDistanceValue[1] &&
                c.ComboHitDistanceValue[1] <= c.ComboHitDistanceValue[2],
            "timing bounds are negative or out of order");
  Require(c.HitRateToEarnStars.size() == 2, "HitRateToEarnStars does not hold 2 thresholds");
  // The chain runs 0 <= first <= second <= 100, so 70 and 90 pass but 90 and 70 fail.
  if (c.HitRateToEarnStars.size() == 2)
    Require(c.HitRateToEarnStars[0] >= 0 && c.HitRateToEarnStars[0] <= c.HitRateToEarnStars[1] &&
                c.HitRateToEarnStars[1] <= 100,
            "star thresholds are not increasing percentages");
  Require(!c.CurveSpeed.Keys().empty(), "speed curve has no key");
  // Starting at minus infinity lets the first key have any finite time. After that a key may share
  // the time of the one before it but not precede it.
  float previous = -INFINITY;
  for (const auto& key : c.CurveSpeed.Keys()) {
    Require(Finite(key.time) && Finite(key.value) && key.value > 0, "speed curve has a key that is not a positive speed");
    Require(key.time >= previous, "speed curve keys are not in increasing time");
    previous = key.time;
  }
  // Positive keys alone do not prove that Evaluate gives a positive result between or beyond them,
  // so the curve is also sampled at both ends of 0..1 and at two points inside.
  for (float slider : {0.0f, 0.25f, 0.5f, 1.0f}) Require(Finite(c.CurveSpeed.Evaluate(slider)) && c.CurveSpeed.Evaluate(slider) > 0, "speed curve evaluates to no positive speed");
  Require(c.musicGameVolume >= 0 && c.musicGameVolume <= 1, "musicGameVolume is outside 0..1");
  Require(c.PercentOfHitsToReachSpecialMode >= 0 && c.PercentOfHitsToReachSpecialMode <= 1,
          "PercentOfHitsToReachSpecialMode is outside 0..1");
  Require(c.NoteMissManiaLoss >= 0 && c.NoteMissManiaLoss <= 100, "NoteMissManiaLoss is outside 0..100");
  Require(c.NoteHitManiaIncrement >= 0 && c.NoteHitManiaIncrement <= 100, "NoteHitManiaIncrement is outside 0..100");
  Require(c.ScoreToEarnOneCoin > 0, "ScoreToEarnOneCoin is not above 0");
  Require(c.SecondsInTheFutureToSpawnNotes > 0, "SecondsInTheFutureToSpawnNotes is not above 0");
  Require(c.TimeToScaleNoteUpInButtonEffect >= 0 && c.TimeToScaleNoteDownInButtonEffect >= 0, "button pulse times are negative");
  Require(c.SpecialModeDuration >= 0, "SpecialModeDuration is negative");
  Require(c.skinDefault >= 0 && c.skinDefault <= 3, "skinDefault names no skin");
  Require(c.difficultyDefault >= 0 && c.difficultyDefault <= 3, "difficultyDefault names no difficulty");
}

}  // namespace

// Parses the bytes, checks the ranges of an accepted tuning, then writes it out and parses it
// again. False means a proper refusal, true an accepted tuning that passed every step.
bool CheckGameConfig(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameConfig config;
  std::vector<std::string> warnings;
  // Only GameConfigError counts as a refusal. Another exception type leaves this function uncaught
  // and so shows up as a failure of the reader.
  try {
    config = GameConfig::Parse(text, &warnings);
  } catch (const GameConfigError& error) {
    if (std::string_view(error.what()).empty()) Broken(kReader, "a refusal with an empty message");
    return false;
  }
  CheckPlayable(config);
  const std::string written = config.ToJson();
  GameConfig again;
  // The text now comes from ToJson, so a refusal that was fine for the outside input is a broken
  // promise here.
  try {
    again = GameConfig::Parse(written);
  } catch (const GameConfigError& error) {
    Broken(kReader, std::string("refuses its own file form: ") + error.what());
  }
  // Compares the parsed tunings rather than the texts, since the input may be laid out differently
  // from what ToJson writes. Broken never returns, so this line is reached only after the second
  // Parse succeeded.
  if (!(again == config)) Broken(kReader, "its file form reads back as another tuning");
  return true;
}

}  // namespace Kovo::Fuzz
