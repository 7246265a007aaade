#pragma once
// The rules by which the beats of a local song become its chart: a beat in the song's first second, or too
// soon after the last accepted one for the difficulty, gives nothing; an Energy or HitHat beat gives two
// Splash notes on a pair of strings, a Kick or Snare beat one note on a string, with that string's stage
// effect. The choices of pair and string come from a generator seeded by the song and the difficulty, so a
// song always gets the same chart.
#include <array>
#include <cstdint>
#include <random>
#include <string_view>

#include "songs_data/difficulty_notes.h"
#include "platform/beat/beat_detector_settings.h"
#include "platform/beat/beat_kind.h"

namespace Kovo {

class LocalChartGenerator {
 public:
  // Minimum gap between accepted beats per difficulty (Easy, Medium, Hard), seconds.
  static constexpr std::array<float, 3> timeBetweenNotes = {0.3f, 0.2f, 0.12f};
  // The string pairs of two-note beats.
  static constexpr std::array<std::array<int, 2>, 3> twoNotesConfig = {{{0, 2}, {0, 1}, {1, 2}}};
  // Beats before this song time give no notes.
  static constexpr float kFirstSecond = 1.0f;

  // The seed of a song's chart at a difficulty.
  static std::uint64_t SeedFor(std::string_view songCode, int difficultyIndex);
  // The beat detector's tuning for a difficulty: beats on every eighth note for Hard, every beat for Medium,
  // every other beat (the bar's strong ones) for Easy.
  static Platform::BeatDetectorSettings DetectorSettings(int difficultyIndex);
  // A difficulty index made valid (0 to 2).
  static int ClampDifficulty(int difficultyIndex);

  // Starts a new chart: difficulty 0 to 2 (others are clamped), `seed` for the choices.
  void Begin(int difficultyIndex, std::uint64_t seed);
  // Applies the rules to one beat at song time `time`: appends its notes to `notes`, taking ids from `nextId`
  // on. Returns the number of notes added (0, 1 or 2).
  int OnBeat(Platform::BeatKind kind, float time, Engine::SongsData::DifficultyNotes& notes, int& nextId);

  int difficultyIndex() const { return _difficultyIndex; }
  float lastNoteTime() const { return _lastNoteTime; }

 private:
  // 0, 1 or 2, uniformly.
  int ChooseOfThree();

  int _difficultyIndex = 0;
  float _lastNoteTime = 0;
  std::mt19937_64 _random;
};

}  // namespace Kovo
