// The chart authoring passes: fret folding, thinning, playability, chains, Star notes, attributes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "song_import/attribute_marker.h"
#include "song_import/chain_maker.h"
#include "song_import/chart_pipeline.h"
#include "song_import/chart_thinner.h"
#include "song_import/chart_validator.h"
#include "song_import/chart_writer.h"
#include "song_import/fret_folder.h"
#include "song_import/playability_pass.h"
#include "song_import/star_marker.h"

namespace Kovo::Tools {
namespace {

FretGem Gem(double time, unsigned frets, double duration = 0, double lengthBeats = 0) {
  return {time, time * 2, duration, lengthBeats, frets};
}

ChartNote Note(double time, int string, double duration = 0, int chain = -1) {
  ChartNote n;
  n.time = time;
  n.beat = time * 2;  // 120 beats per minute
  n.stringPos = string;
  n.duration = duration;
  n.chain = chain;
  return n;
}

std::map<double, std::set<int>> StringsByInstant(const DifficultyChart& notes) {
  std::map<double, std::set<int>> instants;
  for (const ChartNote& n : notes) instants[n.time].insert(n.stringPos);
  return instants;
}

// Random five-fret charts: single frets, chords of two to five frets, some sustains.
std::vector<FretGem> RandomGems(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::vector<FretGem> gems;
  double time = 1;
  for (int i = 0; i < count; ++i) {
    time += 0.05 + (random() % 8) * 0.06;
    const unsigned frets = random() % 3 == 0 ? 1 + random() % 31 : 1u << (random() % 5);
    const bool held = random() % 6 == 0;
    gems.push_back({time, time * 2, held ? 0.4 + (random() % 10) * 0.2 : 0.1, held ? 2.0 : 0.2, frets});
  }
  return gems;
}

TEST(FretFolder, EveryFretCombinationFoldsOntoAtMostTwoStrings) {
  const FretFolder folder;
  for (unsigned frets = 1; frets < 32; ++frets) {
    const DifficultyChart notes = folder.Fold({Gem(1.0, frets)});
    ASSERT_FALSE(notes.empty()) << frets;
    std::set<int> strings;
    for (const ChartNote& n : notes) {
      EXPECT_GE(n.stringPos, 0);
      EXPECT_LE(n.stringPos, 2);
      strings.insert(n.stringPos);
    }
    EXPECT_EQ(strings.size(), notes.size()) << "one note per string, frets " << frets;
    EXPECT_EQ(strings.size(), std::popcount(frets) == 1 ? 1u : 2u) << frets;
  }
  // Wide chords take the outer strings; a single outer fret its own outer string.
  EXPECT_EQ(StringsByInstant(folder.Fold({Gem(1, 0b10001)})).begin()->second, (std::set<int>{0, 2}));
  EXPECT_EQ(folder.Fold({Gem(1, 0b00001)}).front().stringPos, 0);
  EXPECT_EQ(folder.Fold({Gem(1, 0b10000)}).front().stringPos, 2);
}

TEST(FretFolder, KeepsTheMelodyShapeAndIsDeterministic) {
  const FretFolder folder;
  // A rising run climbs from the left string to the right one, never stepping back; a falling run mirrors it.
  std::vector<FretGem> rising;
  for (int f = 0; f < 5; ++f) rising.push_back(Gem(1 + f * 0.2, 1u << f));
  const DifficultyChart up = folder.Fold(rising);
  for (size_t i = 1; i < up.size(); ++i) {
    EXPECT_GE(up[i].stringPos, up[i - 1].stringPos);
  }
  EXPECT_EQ(up.front().stringPos, 0);
  EXPECT_EQ(up.back().stringPos, 2);
  std::vector<FretGem> falling;
  for (int f = 4; f >= 0; --f) falling.push_back(Gem(1 + (4 - f) * 0.2, 1u << f));
  const DifficultyChart down = folder.Fold(falling);
  for (size_t i = 1; i < down.size(); ++i) {
    EXPECT_LE(down[i].stringPos, down[i - 1].stringPos);
  }
  // A trill between neighbouring frets alternates strings; a repeated fret stays.
  const DifficultyChart trill = folder.Fold({Gem(1, 0b01), Gem(1.2, 0b10), Gem(1.4, 0b01), Gem(1.6, 0b10), Gem(1.8, 0b10)});
  EXPECT_NE(trill[0].stringPos, trill[1].stringPos);
  EXPECT_NE(trill[1].stringPos, trill[2].stringPos);
  EXPECT_EQ(trill[3].stringPos, trill[4].stringPos);

  const std::vector<FretGem> gems = RandomGems(7, 400);
  const DifficultyChart a = folder.Fold(gems);
  const DifficultyChart b = folder.Fold(gems);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].stringPos, b[i].stringPos);
    EXPECT_EQ(a[i].duration, b[i].duration);
  }
  for (const auto& [time, strings] : StringsByInstant(a)) {
    EXPECT_LE(strings.size(), 2u) << time;
  }
}

TEST(FretFolder, SustainsBecomeLargeNotesWithTheirDuration) {
  const FretFolder folder;  // held longer than a beat and 0.3 s, or 0.8 s at any tempo
  struct Case {
    double seconds;
    double beats;
    double expected;
  };
  const Case cases[] = {{1.5, 3.0, 1.5}, {0.4, 1.5, 0.4}, {0.5, 1.0, 0.0}, {0.25, 2.0, 0.0}, {0.9, 0.5, 0.9}, {0.1, 0.2, 0.0}};
  for (const Case& c : cases) {
    const DifficultyChart notes = folder.Fold({Gem(2, 0b00100, c.seconds, c.beats)});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_DOUBLE_EQ(notes[0].duration, c.expected) << c.seconds << " s, " << c.beats << " beats";
  }
  // Both strings of a held chord are held, and the chart text calls them Large.
  AuthoredChart chart;
  chart.difficulties[0] = folder.Fold({Gem(2, 0b00011, 1.2, 2.4)});
  ASSERT_EQ(chart.difficulties[0].size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_STREQ(ChartWriter::NoteTypeName(chart.difficulties[0], i), "Large");
    EXPECT_DOUBLE_EQ(chart.difficulties[0][i].duration, 1.2);
  }
}

TEST(ChartThinner, KeepsAnOrderedSubsetSpacedByTheGap) {
  const MeterMap meter;
  const DifficultyChart full = PlayabilityPass({0.09, 0.3, 0.08}).Apply(FretFolder().Fold(RandomGems(11, 600)));
  for (const ThinningRules rules : {ThinningRules{0.45, 1, 0.55}, ThinningRules{0.28, 2, 0.65}, ThinningRules{0.14, 2, 0.75}}) {
    const DifficultyChart thin = ChartThinner(meter, rules).Thin(full);
    ASSERT_FALSE(thin.empty());
    EXPECT_LT(thin.size(), full.size());
    // A subset: every kept note is a note of the input, in the same order.
    size_t at = 0;
    for (const ChartNote& n : thin) {
      while (at < full.size() && !(full[at].time == n.time && full[at].stringPos == n.stringPos)) ++at;
      ASSERT_LT(at, full.size()) << "a thinned note that the input does not have, at " << n.time;
      ++at;
    }
    double previous = -1;
    for (const auto& [time, strings] : StringsByInstant(thin)) {
      EXPECT_LE(static_cast<int>(strings.size()), rules.maxChord);
      if (previous >= 0) {
        EXPECT_GE(time - previous, rules.minGap - 1e-9);
      }
      previous = time;
    }
    for (size_t i = 1; i < thin.size(); ++i) {
      EXPECT_GE(thin[i].time, thin[i - 1].time);
    }
  }
}

TEST(ChartThinner, PrefersDownbeatsAndKeepsChainsWhole) {
  MeterMap meter;  // 4/4; at 120 bpm a bar is 2 s
  DifficultyChart notes;
  for (int i = 0; i < 32; ++i) notes.push_back(Note(i * 0.25, i % 3));  // eighth notes
  // A slide of three notes over the second bar's first beat.
  for (int k = 0; k < 3; ++k) notes[8 + static_cast<size_t>(k)].chain = 5, notes[8 + static_cast<size_t>(k)].stringPos = k;
  const DifficultyChart thin = ChartThinner(meter, {0.9, 2, 0.5}).Thin(notes);
  int chainNotes = 0;
  std::set<double> times;
  for (const ChartNote& n : thin) {
    chainNotes += n.chain == 5;
    times.insert(n.time);
  }
  EXPECT_EQ(chainNotes, 3);
  for (double downbeat : {0.0, 4.0, 6.0}) {
    EXPECT_TRUE(times.count(downbeat)) << downbeat;
  }
  // A chain faster than the difficulty allows is dropped whole.
  const DifficultyChart easy = ChartThinner(meter, {0.45, 1, 0.9, 0.3}).Thin(notes);
  for (const ChartNote& n : easy) {
    EXPECT_EQ(n.chain, -1);
  }
}

TEST(PlayabilityPass, MakesEveryNotePlayable) {
  const PlayabilityPass pass({0.2, 0.3, 0.1});
  struct Case {
    const char* what;
    DifficultyChart in;
    DifficultyChart out;  // stringPos, time, duration and chain matter
  };
  const Case cases[] = {
      {"a three-string chord keeps its outer strings", {Note(1, 0), Note(1, 1), Note(1, 2)}, {Note(1, 0), Note(1, 2)}},
      {"two notes on one string at once become one", {Note(1, 1), Note(1, 1, 0.5)}, {Note(1, 1, 0.5)}},
      {"a hold running into the next note on its string is shortened", {Note(1, 0, 2.0), Note(2, 0)},
       {Note(1, 0, 0.8), Note(2, 0)}},
      {"a hold that would be too short becomes a tap", {Note(1, 0, 1.0), Note(1.3, 0)}, {Note(1, 0), Note(1.3, 0)}},
      {"a note too close behind another on its string goes", {Note(1, 2), Note(1.1, 2), Note(1.5, 2)}, {Note(1, 2), Note(1.5, 2)}},
      {"a chord over a running hold shortens the hold", {Note(1, 0, 3.0), Note(2, 1), Note(2, 2)},
       {Note(1, 0, 0.9), Note(2, 1), Note(2, 2)}},
      {"nothing starts while a chain is slid", {Note(1, 0, 0, 3), Note(1.2, 1, 0, 3), Note(1.3, 2), Note(1.4, 2, 0, 3)},
       {Note(1, 0, 0, 3), Note(1.2, 1, 0, 3), Note(1.4, 2, 0, 3)}},
      {"a chain step onto the same string starts a new chain",
       {Note(1, 0, 0, 1), Note(1.2, 1, 0, 1), Note(1.4, 1, 0, 1), Note(1.6, 2, 0, 1)},
       {Note(1, 0, 0, 1), Note(1.2, 1, 0, 1), Note(1.4, 1, 0, 2), Note(1.6, 2, 0, 2)}},
      {"a chain of one note is a tap", {Note(1, 0, 0, 4), Note(2, 1)}, {Note(1, 0), Note(2, 1)}},
  };
  for (const Case& c : cases) {
    const DifficultyChart out = pass.Apply(c.in);
    ASSERT_EQ(out.size(), c.out.size()) << c.what;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].stringPos, c.out[i].stringPos) << c.what << " #" << i;
      EXPECT_DOUBLE_EQ(out[i].time, c.out[i].time) << c.what << " #" << i;
      EXPECT_NEAR(out[i].duration, c.out[i].duration, 1e-9) << c.what << " #" << i;
      EXPECT_EQ(out[i].chain >= 0, c.out[i].chain >= 0) << c.what << " #" << i;
    }
    if (std::string(c.what).find("same string starts") != std::string::npos) {
      EXPECT_EQ(out[0].chain, out[1].chain);
      EXPECT_NE(out[1].chain, out[2].chain);
      EXPECT_EQ(out[2].chain, out[3].chain);
    }
  }
}

TEST(ChainMaker, LinksFastNeighbourRunsOnly) {
  const ChainMaker maker({true, 0.2, 0.06, 3, 4});
  auto chains = [&](const DifficultyChart& in) {
    std::vector<int> groups;
    for (const ChartNote& n : maker.Apply(in)) groups.push_back(n.chain);
    return groups;
  };
  // Fast steps to a neighbouring string: one chain.
  EXPECT_EQ(chains({Note(1, 0), Note(1.15, 1), Note(1.3, 2), Note(1.45, 1)}), (std::vector<int>{0, 0, 0, 0}));
  // A jump over the middle string, a slow step or a chord breaks the run.
  EXPECT_EQ(chains({Note(1, 0), Note(1.15, 2), Note(1.3, 1), Note(1.45, 0)}), (std::vector<int>{-1, 0, 0, 0}));
  EXPECT_EQ(chains({Note(1, 0), Note(1.15, 1), Note(1.6, 2), Note(1.75, 1)}), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(chains({Note(1, 0), Note(1, 2), Note(1.15, 1), Note(1.3, 2)}), (std::vector<int>{-1, -1, -1, -1}));
  // Holds and notes under a running hold stay as they are.
  EXPECT_EQ(chains({Note(1, 0, 1.0), Note(1.15, 1), Note(1.3, 2), Note(1.45, 1)}), (std::vector<int>{-1, -1, -1, -1}));
  // A long run is cut into chains of even length.
  DifficultyChart run;
  for (int i = 0; i < 9; ++i) run.push_back(Note(1 + i * 0.15, i % 2));
  EXPECT_EQ(chains(run), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
}

TEST(StarMarker, MarksPhraseTapsOrChoosesAFewOfItsOwn) {
  DifficultyChart notes;
  for (int i = 0; i < 40; ++i) notes.push_back(Note(1 + i * 0.5, i % 3, i % 7 == 3 ? 0.4 : 0.0));
  const DifficultyChart marked = StarMarker(4).Apply(notes, {{5.0, 8.0}});
  for (const ChartNote& n : marked) {
    const bool inside = n.time >= 5.0 && n.time < 8.0;
    EXPECT_EQ(n.star, inside && n.duration == 0) << n.time;
  }
  // Without phrases: two phrases of four taps, at a fifth and at half of the chart, nothing held.
  const DifficultyChart chosen = StarMarker(4).Apply(notes, {});
  std::vector<double> stars;
  for (const ChartNote& n : chosen) {
    if (!n.star) continue;
    EXPECT_EQ(n.duration, 0);
    stars.push_back(n.time);
  }
  ASSERT_EQ(stars.size(), 8u);
  EXPECT_GE(stars.front(), 1 + 0.2 * 19.5);
  EXPECT_LT(stars.back(), 1 + 0.75 * 19.5);
}

TEST(AttributeMarker, ChoosesTheStageEffectOfEachNote) {
  DifficultyChart notes = {Note(1, 0),          // first note of the song: Explotion
                           Note(1.5, 1, 1.2),   // long hold: continuous Fire
                           Note(3, 0), Note(3, 2),  // chord: nothing of its own
                           Note(3.5, 1),        // on a kick cue: Drum
                           Note(4, 2),          // on a snare cue: Redoblante
                           Note(4.5, 1),        // nothing
                           Note(8, 0),          // after a rest: Explotion
                           Note(8.5, 1), Note(8.7, 2, 0, 9),  // chain: first follows the rules, the rest none
                           Note(9.0, 0)};
  notes[8].chain = 9;
  notes[10].star = true;  // the first Star note of a run: a burst of Fire
  const std::vector<StageCue> cues = {{3.5, NoteAttribute::Drum}, {4.0, NoteAttribute::Redoblante}, {8.7, NoteAttribute::Splash}};
  const DifficultyChart out = AttributeMarker(1.0, 2.0).Apply(notes, cues);
  const NoteAttribute expected[] = {NoteAttribute::Explotion, NoteAttribute::Fire,  NoteAttribute::None,
                                    NoteAttribute::None,      NoteAttribute::Drum,  NoteAttribute::Redoblante,
                                    NoteAttribute::None,      NoteAttribute::Explotion, NoteAttribute::None,
                                    NoteAttribute::None,      NoteAttribute::Fire};
  ASSERT_EQ(out.size(), std::size(expected));
  for (size_t i = 0; i < out.size(); ++i)
    EXPECT_STREQ(NoteAttributeName(out[i].attribute), NoteAttributeName(expected[i])) << "note " << i;
}

TEST(ChartPipeline, DerivesMissingDifficultiesAndBuildsValidCharts) {
  for (unsigned seed : {1u, 2u, 3u}) {
    ChartSource source;
    source.internalCode = "Random_" + std::to_string(seed);
    source.given[3] = FretFolder().Fold(RandomGems(seed, 500));
    source.given[1] = FretFolder().Fold(RandomGems(seed + 100, 150));
    ChartOrigins origins;
    const auto chart = ChartPipeline().Build(source, &origins);
    ASSERT_TRUE(chart);
    EXPECT_EQ(origins.origin[0], "thinned from Medium");
    EXPECT_EQ(origins.origin[1], "charted");
    EXPECT_EQ(origins.origin[2], "thinned from Legend");
    EXPECT_EQ(origins.origin[3], "charted");
    const ChartCheckReport report = ChartValidator::Check(ChartWriter::Write(*chart));
    EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors.front());
    for (const DifficultyStats& stats : report.difficulties) {
      EXPECT_GT(stats.notes, 0);
      EXPECT_LE(stats.largestChord, 2);
      EXPECT_GT(stats.types.count("Star"), 0u);
    }
    EXPECT_LT(report.difficulties[2].notes, report.difficulties[3].notes);
  }
  // Only an easy chart: the harder difficulties copy it.
  ChartSource easyOnly;
  easyOnly.given[0] = FretFolder().Fold(RandomGems(5, 60));
  ChartOrigins origins;
  ASSERT_TRUE(ChartPipeline().Build(easyOnly, &origins));
  EXPECT_EQ(origins.origin[3], "copied from Easy");
  EXPECT_FALSE(ChartPipeline().Build(ChartSource{}));
}

}  // namespace
}  // namespace Kovo::Tools
