// Reading five-fret MIDI charts with their tempo maps.
#include <gtest/gtest.h>

#include "tests/tools/song_fixtures.h"
#include "tools/song_import/midi_chart_reader.h"

namespace Kovo::Tools {
namespace {

using Testing::MidiNote;

TEST(MidiChartReader, ReadsDifficultiesChordsSustainsAndStarPowerAgainstTheTempoMap) {
  const auto dir = Testing::FreshFolder("midi_reader");
  // 120 bpm for two bars, then 60 bpm: a beat lasts 0.5 s, then 1 s.
  const std::vector<MidiNote> notes = {
      {96, 0, 24},          // expert fret 0 at 0 s
      {97, 96, 24},         // expert fret 1 at 0.5 s
      {99, 96, 24},         // with fret 3: a chord
      {100, 768, 192},      // expert fret 4 at 4 s (after the tempo change), held two beats: 2 s
      {60, 192, 24},        // easy fret 0 at 1 s
      {72 + 2, 864, 24},    // medium fret 2 at 5 s
      {116, 96, 768},       // star power from 0.5 s to 5 s (its last beat at 60 bpm)
      {50, 0, 24},          // outside every range: ignored
  };
  Testing::WriteMidi(dir / "notes.mid", notes, {{0, 120}, {768, 60}});
  MidiChart chart;
  std::string error;
  ASSERT_TRUE(MidiChartReader::Read((dir / "notes.mid").string(), chart, error)) << error;

  const auto& expert = chart.difficulties[3];
  ASSERT_EQ(expert.size(), 3u);
  EXPECT_NEAR(expert[0].time, 0.0, 1e-6);
  EXPECT_EQ(expert[0].frets, 0b00001u);
  EXPECT_NEAR(expert[1].time, 0.5, 1e-6);
  EXPECT_EQ(expert[1].frets, 0b01010u);
  EXPECT_NEAR(expert[1].beat, 1.0, 1e-9);
  EXPECT_NEAR(expert[2].time, 4.0, 1e-6);
  EXPECT_NEAR(expert[2].duration, 2.0, 1e-6);
  EXPECT_NEAR(expert[2].lengthBeats, 2.0, 1e-9);
  EXPECT_EQ(expert[2].frets, 0b10000u);
  ASSERT_EQ(chart.difficulties[0].size(), 1u);
  EXPECT_NEAR(chart.difficulties[0][0].time, 1.0, 1e-6);
  ASSERT_EQ(chart.difficulties[1].size(), 1u);
  EXPECT_NEAR(chart.difficulties[1][0].time, 5.0, 1e-6);
  EXPECT_EQ(chart.difficulties[1][0].frets, 0b00100u);
  EXPECT_TRUE(chart.difficulties[2].empty());
  ASSERT_EQ(chart.starPhrases.size(), 1u);
  EXPECT_NEAR(chart.starPhrases[0].first, 0.5, 1e-6);
  EXPECT_NEAR(chart.starPhrases[0].second, 5.0, 1e-6);
  // Beats: every half second, then every second after the change.
  ASSERT_GE(chart.beatTimes.size(), 11u);
  EXPECT_NEAR(chart.beatTimes[4], 2.0, 1e-6);
  EXPECT_NEAR(chart.beatTimes[8], 4.0, 1e-6);
  EXPECT_NEAR(chart.beatTimes[10], 6.0, 1e-6);
  EXPECT_EQ(chart.meter.Strength(0), 5);
  EXPECT_EQ(chart.meter.Strength(4), 4);
  EXPECT_EQ(chart.meter.Strength(2), 3);
  EXPECT_EQ(chart.meter.Strength(1), 2);
  EXPECT_EQ(chart.meter.Strength(1.5), 1);
  EXPECT_EQ(chart.meter.Strength(1.25), 0);
}

TEST(MidiChartReader, ReadsOnlyTheGuitarTrackWhenTracksAreNamed) {
  const auto dir = Testing::FreshFolder("midi_reader_tracks");
  Testing::WriteMidiTracks(dir / "notes.mid",
                           {{"PART DRUMS", {{96, 0, 24}, {97, 96, 24}, {98, 192, 24}}},
                            {"PART GUITAR", {{100, 384, 24}}},
                            {"EVENTS", {{116, 0, 960}}}},
                           {{0, 120}});
  MidiChart chart;
  std::string error;
  ASSERT_TRUE(MidiChartReader::Read((dir / "notes.mid").string(), chart, error)) << error;
  ASSERT_EQ(chart.difficulties[3].size(), 1u);
  EXPECT_EQ(chart.difficulties[3][0].frets, 0b10000u);
  EXPECT_NEAR(chart.difficulties[3][0].time, 2.0, 1e-6);
  EXPECT_TRUE(chart.starPhrases.empty()) << "star power of other tracks is not the guitar's";
  // Without names every track counts.
  Testing::WriteMidiTracks(dir / "unnamed.mid", {{"", {{96, 0, 24}}}, {"", {{97, 96, 24}}}}, {{0, 120}});
  ASSERT_TRUE(MidiChartReader::Read((dir / "unnamed.mid").string(), chart, error)) << error;
  EXPECT_EQ(chart.difficulties[3].size(), 2u);
}

TEST(MidiChartReader, RefusesFilesThatAreNotMidi) {
  const auto dir = Testing::FreshFolder("midi_reader_bad");
  Testing::WriteText(dir / "notes.mid", "MThd but not really a MIDI file");
  MidiChart chart;
  std::string error;
  EXPECT_FALSE(MidiChartReader::Read((dir / "notes.mid").string(), chart, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(MidiChartReader::Read((dir / "missing.mid").string(), chart, error));
}

TEST(MeterMap, FollowsTimeSignatureChanges) {
  MeterMap meter;
  meter.AddSignature(0, 3);   // 3/4 for two bars
  meter.AddSignature(6, 4);   // then 4/4
  int bar = 0;
  double position = 0;
  double length = 0;
  meter.Locate(7, bar, position, length);
  EXPECT_EQ(bar, 2);
  EXPECT_DOUBLE_EQ(position, 1);
  EXPECT_DOUBLE_EQ(length, 4);
  EXPECT_EQ(meter.Strength(3), 4);   // second bar of 3/4
  EXPECT_EQ(meter.Strength(1.5), 1); // no middle beat in 3/4
  EXPECT_EQ(meter.Strength(8), 3);   // middle of the first 4/4 bar
}

}  // namespace
}  // namespace Kovo::Tools
