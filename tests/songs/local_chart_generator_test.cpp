// The rules that turn a local song's beats into notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "songs_data/chart_enums.h"
#include "songs/local/local_chart_generator.h"

using namespace Kovo;
using Engine::SongsData::DifficultyNotes;
using Engine::SongsData::NoteAttribute;
using Platform::BeatKind;

namespace {

// Plays the caller's part for the generator: the note list and the id counter belong to the caller
// and are passed to OnBeat by reference, while the generator keeps its own state between beats.
// Begin runs in the constructor, so the difficulty and seed are set before the first beat.
struct Chart {
  DifficultyNotes notes;
  int nextId = 1;
  LocalChartGenerator generator;

  explicit Chart(int difficulty, std::uint64_t seed = 7) { generator.Begin(difficulty, seed); }
  // Returns how many notes the beat added, 0 when it was refused.
  int Beat(BeatKind kind, float time) { return generator.OnBeat(kind, time, notes, nextId); }
};

}  // namespace

// Gaps are measured from the last accepted beat, not the last one heard. On Hard, 2.0 is taken,
// 2.1 is refused, 2.2 is 0.2 after 2.0 and is taken, and 2.3 is refused, which leaves two. A beat
// refused for coming in the first second does not start a gap either: 1.0 is accepted right after
// 0.999.
TEST(LocalChartGenerator, BeatsInTheFirstSecondOrTooSoonAfterTheLastGiveNoNotes) {
  struct Case {
    int difficulty;
    std::vector<float> beats;
    size_t accepted;
  };
  const Case cases[] = {
      {2, {0.0f, 0.5f, 0.999f}, 0},
      {2, {0.999f, 1.0f}, 1},
      {0, {2.0f, 2.3f}, 1},             // exactly the Easy gap: the second goes
      {0, {2.0f, 2.31f, 2.62f}, 3},
      {1, {2.0f, 2.15f, 2.41f}, 2},     // under the Medium gap, then over it
      {2, {2.0f, 2.13f, 2.26f, 2.39f}, 4},  // 0.13 apart on Hard: all taken
      {2, {2.0f, 2.1f, 2.2f, 2.3f}, 2},     // 0.1 apart: every other one
      {7, {2.0f, 2.13f}, 2},            // a difficulty above Hard plays as Hard
      {-1, {2.0f, 2.2f}, 1},            // below Easy as Easy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", " << c.beats.size() << " beats");
    Chart chart(c.difficulty);
    size_t accepted = 0;
    // The comparison adds 1 for a beat that gave notes. A kick gives a single note, so the same
    // number must also be the size of the chart.
    for (float t : c.beats) accepted += chart.Beat(BeatKind::Kick, t) > 0;
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(chart.notes.arrNotes.size(), c.accepted);
  }
}

TEST(LocalChartGenerator, EnergyAndHitHatGiveAPairOfSplashesKickAndSnareOneNoteWithItsStringsEffect) {
  // A pair names the lower string first, so {2, 0} would fail. The set sorts itself into {0,1},
  // {0,2}, {1,2}, and pairCounts follows that order, not the order written here.
  const std::set<std::pair<int, int>> pairs = {{0, 2}, {0, 1}, {1, 2}};
  // Indexed by string: the effect of a single note depends on where it lands, not on whether a
  // kick or a snare caused it.
  const std::array<NoteAttribute, 3> single = {NoteAttribute::Drum, NoteAttribute::Fire, NoteAttribute::Redoblante};
  Chart chart(2);
  std::array<int, 3> pairCounts{}, stringCounts{};
  float t = 1.0f;
  for (int i = 0; i < 600; ++i) {
    // Cycles through the kinds, so 600 beats give 300 pairs and 300 single notes.
    const BeatKind kind = static_cast<BeatKind>(i % 4);
    const size_t before = chart.notes.arrNotes.size();
    // The first beat falls at 1.25, past the opening second, and steps of 0.25 exceed the Hard
    // gap, so no beat is refused.
    t += 0.25f;
    const int added = chart.Beat(kind, t);
    ASSERT_EQ(static_cast<size_t>(added), chart.notes.arrNotes.size() - before);
    const auto& first = *chart.notes.arrNotes[before];
    if (kind == BeatKind::Energy || kind == BeatKind::HitHat) {
      ASSERT_EQ(added, 2);
      const auto& second = *chart.notes.arrNotes[before + 1];
      EXPECT_EQ(first.time, second.time);
      ASSERT_TRUE(pairs.count({first.stringPos, second.stringPos})) << first.stringPos << "," << second.stringPos;
      EXPECT_EQ(first.NoteAttribute(), NoteAttribute::Splash);
      EXPECT_EQ(second.NoteAttribute(), NoteAttribute::Splash);
      ++pairCounts[static_cast<size_t>(std::distance(pairs.begin(), pairs.find({first.stringPos, second.stringPos})))];
    } else {
      ASSERT_EQ(added, 1);
      EXPECT_EQ(first.NoteAttribute(), single[static_cast<size_t>(first.stringPos)]);
      ++stringCounts[static_cast<size_t>(first.stringPos)];
    }
    for (size_t n = before; n < chart.notes.arrNotes.size(); ++n) {
      const auto& note = *chart.notes.arrNotes[n];
      EXPECT_EQ(note.time, t);
      EXPECT_EQ(note.type, "Normal");
      EXPECT_EQ(note.duration, 0.0f);
      EXPECT_EQ(note.noteIdTo, 0);
      EXPECT_EQ(note.noteParentId, 0);
      EXPECT_EQ(note.attribute, Engine::SongsData::ToString(note.NoteAttribute()));
    }
  }
  // Uniform choices: each pair and each string about a third of 300 times.
  for (int count : pairCounts) EXPECT_GT(count, 70);
  // About 100 is expected for each string, and 70 leaves room for chance. The seed is fixed, so
  // the counts are the same on each run.
  for (int count : stringCounts) EXPECT_GT(count, 70);
  // Ids count up from the first without gaps.
  for (size_t n = 0; n < chart.notes.arrNotes.size(); ++n) EXPECT_EQ(chart.notes.arrNotes[n]->id, static_cast<int>(n) + 1);
  EXPECT_EQ(chart.nextId, static_cast<int>(chart.notes.arrNotes.size()) + 1);
}

TEST(LocalChartGenerator, TheSameSongAndDifficultyAlwaysGetTheSameStrings) {
  // Beats start at 1.0 and come 0.5 apart, wider than even the Easy gap of 0.3. None is dropped at
  // any difficulty, so a difference between results comes from the chosen strings alone.
  auto strings = [](std::string_view code, int difficulty) {
    Chart chart(difficulty, LocalChartGenerator::SeedFor(code, difficulty));
    for (int i = 0; i < 200; ++i) chart.Beat(static_cast<BeatKind>(i % 4), 1.0f + 0.5f * static_cast<float>(i));
    std::vector<int> result;
    for (const auto& note : chart.notes.arrNotes) result.push_back(note->stringPos);
    return result;
  };
  EXPECT_EQ(strings("/music/a_song.mp3", 2), strings("/music/a_song.mp3", 2));
  EXPECT_NE(strings("/music/a_song.mp3", 2), strings("/music/another.mp3", 2));
  // The difficulty is part of the seed, so one song gets separate choices at Medium and Hard.
  EXPECT_NE(LocalChartGenerator::SeedFor("/music/a_song.mp3", 1), LocalChartGenerator::SeedFor("/music/a_song.mp3", 2));
  // The seed of a difficulty out of range is that of the difficulty it plays as.
  EXPECT_EQ(LocalChartGenerator::SeedFor("x", 9), LocalChartGenerator::SeedFor("x", 2));
}

// The grid step is counted in beats: 0.5 is an eighth and 2.0 is every other beat. At 125 beats a
// minute these are 0.24 and 0.96 seconds.
TEST(LocalChartGenerator, TheDetectorIsAskedForEighthsBeatsOrStrongBeatsByDifficulty) {
  EXPECT_EQ(LocalChartGenerator::DetectorSettings(2).gridStepBeats, 0.5f);
  EXPECT_EQ(LocalChartGenerator::DetectorSettings(1).gridStepBeats, 1.0f);
  EXPECT_EQ(LocalChartGenerator::DetectorSettings(0).gridStepBeats, 2.0f);
  // The detector and the generator must share the same minimum gaps, so a change to
  // timeBetweenNotes has to reach both.
  for (int d = 0; d < 3; ++d) EXPECT_EQ(LocalChartGenerator::DetectorSettings(d).minInterval, LocalChartGenerator::timeBetweenNotes[static_cast<size_t>(d)]);
}
