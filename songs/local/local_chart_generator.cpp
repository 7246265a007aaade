#include "songs/local/local_chart_generator.h"

#include <algorithm>
#include <limits>
#include <string>

#include "songs_data/chart_enums.h"

namespace Kovo {
namespace {

using Engine::SongsData::NoteAttribute;

// The stage effect of a single note by string.
constexpr std::array<NoteAttribute, 3> kSingleNoteAttribute = {NoteAttribute::Drum, NoteAttribute::Fire,
                                                              NoteAttribute::Redoblante};

void AddNote(Engine::SongsData::DifficultyNotes& notes, int& nextId, float time, int string, NoteAttribute attribute) {
  Engine::SongsData::NoteInfo note;
  note.id = nextId++;
  note.time = time;
  note.duration = 0;
  note.noteIdTo = 0;
  note.noteParentId = 0;
  note.stringPos = string;
  note.type = "Normal";
  note.attribute = std::string(Engine::SongsData::ToString(attribute));
  note.SetNoteAttribute(attribute);
  notes.AddNote(note);
}

}  // namespace

std::uint64_t LocalChartGenerator::SeedFor(std::string_view songCode, int difficultyIndex) {
  // FNV-1a: stable across runs, builds and platforms, unlike std::hash.
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (char c : songCode) mix(static_cast<unsigned char>(c));
  mix(0);
  mix(static_cast<unsigned char>(ClampDifficulty(difficultyIndex)));
  return hash;
}

Platform::BeatDetectorSettings LocalChartGenerator::DetectorSettings(int difficultyIndex) {
  Platform::BeatDetectorSettings settings;
  const int difficulty = ClampDifficulty(difficultyIndex);
  settings.gridStepBeats = difficulty == 2 ? 0.5f : difficulty == 1 ? 1.0f : 2.0f;
  settings.minInterval = timeBetweenNotes[static_cast<size_t>(difficulty)];
  // Easy, two notes a bar at most, leaves out a third beat inside a held chord; on Medium that costs more
  // beats the charts keep than it saves.
  if (difficulty == 0) settings.thirdBeatRiseDb = 2.0f;
  return settings;
}

int LocalChartGenerator::ClampDifficulty(int difficultyIndex) { return std::clamp(difficultyIndex, 0, 2); }

void LocalChartGenerator::Begin(int difficultyIndex, std::uint64_t seed) {
  _difficultyIndex = ClampDifficulty(difficultyIndex);
  _lastNoteTime = 0;
  _random.seed(seed);
}

int LocalChartGenerator::ChooseOfThree() {
  // Rejection keeps the three equally likely (a plain modulo favours the low values a little).
  constexpr std::uint64_t kLimit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % 3;
  std::uint64_t value;
  do value = _random();
  while (value >= kLimit);
  return static_cast<int>(value % 3);
}

int LocalChartGenerator::OnBeat(Platform::BeatKind kind, float time, Engine::SongsData::DifficultyNotes& notes, int& nextId) {
  if (!(time >= kFirstSecond)) return 0;
  if (!(time - _lastNoteTime > timeBetweenNotes[static_cast<size_t>(_difficultyIndex)])) return 0;
  _lastNoteTime = time;
  switch (kind) {
    case Platform::BeatKind::Energy:
    case Platform::BeatKind::HitHat: {
      const auto& pair = twoNotesConfig[static_cast<size_t>(ChooseOfThree())];
      AddNote(notes, nextId, time, pair[0], NoteAttribute::Splash);
      AddNote(notes, nextId, time, pair[1], NoteAttribute::Splash);
      return 2;
    }
    case Platform::BeatKind::Kick:
    case Platform::BeatKind::Snare: {
      const int string = ChooseOfThree();
      AddNote(notes, nextId, time, string, kSingleNoteAttribute[static_cast<size_t>(string)]);
      return 1;
    }
  }
  return 0;
}

}  // namespace Kovo
