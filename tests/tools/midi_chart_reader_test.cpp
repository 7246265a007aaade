// Reading five-fret MIDI charts with their tempo maps.
#include <gtest/gtest.h>

#include <optional>

#include "tests/tools/song_fixtures.h"
#include "song_import/midi_chart_reader.h"

namespace Kovo::Tools {
namespace {

using Testing::MidiNote;

// The notes sit at 96 pulses a beat. Pulse 768 is therefore beat 8, reached after 8 x 0.5 = 4 s,
// and pulse 864 is one slow beat later, at 5 s. Each difficulty has its own block of keys,
// starting at 60 for easy, 72 for medium, 84 for hard and 96 for expert, and these become indexes
// 0 to 3.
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
  // Four expert notes give three entries, because the two that start at pulse 96 are joined into
  // one chord.
  ASSERT_EQ(expert.size(), 3u);
  EXPECT_NEAR(expert[0].time, 0.0, 1e-6);
  EXPECT_EQ(expert[0].frets, 0b00001u);
  EXPECT_NEAR(expert[1].time, 0.5, 1e-6);
  // frets is a bit mask with bit n for fret n, so frets 1 and 3 give 0b01010.
  EXPECT_EQ(expert[1].frets, 0b01010u);
  EXPECT_NEAR(expert[1].beat, 1.0, 1e-9);
  EXPECT_NEAR(expert[2].time, 4.0, 1e-6);
  // The length in seconds follows the tempo in force while the note is held: 192 pulses are two
  // beats, which last 2 s at 60 bpm and would last 1 s at 120.
  EXPECT_NEAR(expert[2].duration, 2.0, 1e-6);
  EXPECT_NEAR(expert[2].lengthBeats, 2.0, 1e-9);
  EXPECT_EQ(expert[2].frets, 0b10000u);
  ASSERT_EQ(chart.difficulties[0].size(), 1u);
  EXPECT_NEAR(chart.difficulties[0][0].time, 1.0, 1e-6);
  ASSERT_EQ(chart.difficulties[1].size(), 1u);
  EXPECT_NEAR(chart.difficulties[1][0].time, 5.0, 1e-6);
  EXPECT_EQ(chart.difficulties[1][0].frets, 0b00100u);
  // No key from the block at 84 was written. An empty list shows that the reader does not fill in
  // a missing difficulty from the others.
  EXPECT_TRUE(chart.difficulties[2].empty());
  ASSERT_EQ(chart.starPhrases.size(), 1u);
  EXPECT_NEAR(chart.starPhrases[0].first, 0.5, 1e-6);
  EXPECT_NEAR(chart.starPhrases[0].second, 5.0, 1e-6);
  // Beats: every half second, then every second after the change.
  ASSERT_GE(chart.beatTimes.size(), 11u);
  EXPECT_NEAR(chart.beatTimes[4], 2.0, 1e-6);
  EXPECT_NEAR(chart.beatTimes[8], 4.0, 1e-6);
  // Beat 8 falls at 4 s and each later beat takes a full second, so beat 10 is at 4 + 2 = 6 s.
  EXPECT_NEAR(chart.beatTimes[10], 6.0, 1e-6);
  // The file carries no time signature, so these values rest on 4/4 as the default. Beat 0 ranks
  // highest, then the start of a later bar, the middle of a bar, the other beats, half beats, and
  // last anything finer.
  EXPECT_EQ(chart.meter.Strength(0), 5);
  EXPECT_EQ(chart.meter.Strength(4), 4);
  EXPECT_EQ(chart.meter.Strength(2), 3);
  EXPECT_EQ(chart.meter.Strength(1), 2);
  EXPECT_EQ(chart.meter.Strength(1.5), 1);
  EXPECT_EQ(chart.meter.Strength(1.25), 0);
}

TEST(MidiChartReader, ReadsOnlyTheGuitarTrackWhenTracksAreNamed) {
  const auto dir = Testing::FreshFolder("midi_reader_tracks");
  // The drum notes use keys of the expert block, so they would add three entries if that track
  // were read. The guitar note at pulse 384 is beat 4, or 2 s at 120 bpm.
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
  // The same chart object is passed in again. A count of 2 and not 3 shows that a read replaces
  // what the chart held before.
  ASSERT_TRUE(MidiChartReader::Read((dir / "unnamed.mid").string(), chart, error)) << error;
  EXPECT_EQ(chart.difficulties[3].size(), 2u);
}

TEST(MidiChartReader, RefusesFilesThatAreNotMidi) {
  const auto dir = Testing::FreshFolder("midi_reader_bad");
  // The text begins with the right chunk id, so the id alone must not be enough to pass.
  Testing::WriteText(dir / "notes.mid", "MThd but not really a MIDI file");
  MidiChart chart;
  std::string error;
  EXPECT_FALSE(MidiChartReader::Read((dir / "notes.mid").string(), chart, error));
  EXPECT_FALSE(error.empty());
  // error still holds the text of the call before, so only the return value can be judged here.
  EXPECT_FALSE(MidiChartReader::Read((dir / "missing.mid").string(), chart, error));
}

// The end-of-track event finishes with a zero byte. The explicit length of 3 keeps it, where a
// plain C string would stop short of it.
const std::string kEnd = Testing::MidiEvent(0, std::string("\xFF\x2F\x00", 3));
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(MidiChartReader, ReadsRunningStatusSystemExclusiveOtherChunksAndATrackWithoutItsEnd) {
  using Testing::MidiEvent;
  // The tempo bytes 07 A1 20 are 500000 microseconds a beat. In the time signature the second
  // number is a power of two, so 3 and 2 mean 3/4.
  const std::string tempoTrack = MidiEvent(0, Bytes({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})) +  // 120 bpm
                                 MidiEvent(0, Bytes({0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08})) + kEnd;  // 3/4
  // The byte before the name is its length: 0x0B is the 11 characters of "PART GUITAR", and it has
  // to change with the name. Summing the deltas, the first note runs from pulse 0 to 48 and the
  // chord from 96 to 192, which gives the 0.25 s and 0.5 s expected below.
  const std::string guitar = MidiEvent(0, Bytes({0xFF, 0x03, 0x0B})) + "PART GUITAR" +
                             MidiEvent(0, Bytes({0x90, 96, 100})) +
                             MidiEvent(48, Bytes({96, 0})) +                      // running status: note-on at 0 ends it
                             MidiEvent(0, Bytes({0xF0, 0x03, 0x7E, 0x7F, 0xF7})) +  // ends the running status
                             MidiEvent(48, Bytes({0x90, 97, 100})) + MidiEvent(0, Bytes({99, 100})) +  // a chord
                             MidiEvent(96, Bytes({0x80, 97, 0})) + MidiEvent(0, Bytes({99, 0}));      // no end event
  const std::string drums = MidiEvent(0, Bytes({0xFF, 0x03, 0x0A})) + "PART DRUMS" + MidiEvent(0, Bytes({0x90, 98, 100})) +
                            MidiEvent(300, Bytes({0x80, 98, 0})) + kEnd;
  // The header is written alone and declares three tracks, and the chunks are appended by hand.
  // That lets a foreign chunk stand between them without being counted as a track.
  const std::string bytes = Testing::MidiBytes(96, {}, 1, 3) + Testing::MidiChunk("MTrk", tempoTrack) +
                            Testing::MidiChunk("XFIH", "other program's data") + Testing::MidiChunk("MTrk", guitar) +
                            Testing::MidiChunk("MTrk", drums);
  MidiChart chart;
  std::string error;
  ASSERT_TRUE(MidiChartReader::ReadBytes(bytes, chart, error)) << error;
  const auto& expert = chart.difficulties[3];
  ASSERT_EQ(expert.size(), 2u);
  EXPECT_DOUBLE_EQ(expert[0].time, 0.0);
  EXPECT_EQ(expert[0].frets, 0b00001u);
  EXPECT_DOUBLE_EQ(expert[0].duration, 0.25);
  EXPECT_DOUBLE_EQ(expert[1].time, 0.5);
  EXPECT_EQ(expert[1].frets, 0b01010u);
  EXPECT_DOUBLE_EQ(expert[1].lengthBeats, 1.0);
  EXPECT_DOUBLE_EQ(expert[1].duration, 0.5);
  EXPECT_EQ(chart.beatsPerBarAtStart, 3);
  EXPECT_EQ(chart.meter.Strength(3), 4);  // the second bar of 3/4
  // The drum track is not read, but it is the longest: 300 ticks, a little over three beats.
  EXPECT_DOUBLE_EQ(chart.lengthSeconds, 300 / 96.0 * 0.5);
  EXPECT_EQ(chart.beatTimes.size(), 4u);
}

// Files that are broken in their structure, or that describe a song no one could play, are refused with the
// reason; none may end the process, leak or run out of memory.
TEST(MidiChartReader, RefusesDamagedAndAbsurdFilesWithTheReason) {
  using Testing::MidiBytes;
  using Testing::MidiChunk;
  using Testing::MidiEvent;
  // A sound one-beat note with its track end. Cases that put it beside a bad event or header have
  // no other reason to be refused.
  const std::string notes = MidiEvent(0, Bytes({0x90, 96, 100})) + MidiEvent(96, Bytes({0x80, 96, 0})) + kEnd;
  // 0x0FFFFFFF is the largest number four variable-length bytes can hold. Nine such deltas add up
  // to 2415919095 pulses, more than a signed 32-bit integer holds. `first` goes in front of the
  // notes, for instance a tempo change.
  auto hugeDeltas = [&](int count, const std::string& first) {
    std::string body = first;
    for (int i = 0; i < count; ++i) body += MidiEvent(0x0FFFFFFF, Bytes({0x90, 96, 100}));
    return body + kEnd;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> reason;  // none: read, as a chart without notes
  };
  // Some cases need their numbers. Four huge deltas at one pulse a beat make 1073741820 beats; at
  // a tempo of 1 microsecond a beat they last only about 18 minutes, so a limit on seconds alone
  // would let them through and the refusal must name the beats. The length 0xFFFFFFF0 must be
  // reported as 4294967280, which shows it is read as unsigned. The division 0xE728 has its top
  // bit set, and its high byte is -25, the SMPTE form for 25 frames a second.
  const Case cases[] = {
      {"empty track", MidiBytes(96, {""}), std::nullopt},
      {"huge track length", MidiBytes(96, {}, 1, 1) + MidiChunk("MTrk", notes, 0xFFFFFFF0), "claims 4294967280 bytes"},
      {"track length a little past the end", MidiBytes(96, {}, 1, 1) + MidiChunk("MTrk", notes, static_cast<long long>(notes.size()) + 3),
       "claims"},
      {"fewer tracks than declared", MidiBytes(96, {notes}, 1, 2), "the file ends before track 2 of 2"},
      {"deltas past 32 bits", MidiBytes(96, {hugeDeltas(9, "")}), "lasts"},
      {"ppqn 1 with huge deltas", MidiBytes(1, {hugeDeltas(4, "")}), "lasts"},
      {"a quick tempo with huge deltas", MidiBytes(1, {hugeDeltas(4, MidiEvent(0, Bytes({0xFF, 0x51, 0x03, 0x00, 0x00, 0x01})))}),
       "beats"},
      {"short system exclusive", MidiBytes(96, {MidiEvent(0, Bytes({0xF0, 0x7F, 0x01, 0x02}))}), "system-exclusive"},
      {"five-byte number", MidiBytes(96, {Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 96, 100}) + kEnd}), "four bytes"},
      {"number past the track", MidiBytes(96, {MidiEvent(0, Bytes({0x90, 96, 100})) + Bytes({0x81, 0x81})}), "past the end of the track"},
      {"running status with none before", MidiBytes(96, {MidiEvent(0, Bytes({96, 100})) + kEnd}), "without a status"},
      {"status inside an event", MidiBytes(96, {MidiEvent(0, Bytes({0x90, 96, 0xE4})) + kEnd}), "status byte inside"},
      {"event cut by the track end", MidiBytes(96, {MidiEvent(0, Bytes({0x90, 96}))}), "ends inside an event"},
      {"meta event past the track", MidiBytes(96, {MidiEvent(0, Bytes({0xFF, 0x03, 0x7F})) + "abc"}), "meta event"},
      {"short tempo", MidiBytes(96, {MidiEvent(0, Bytes({0xFF, 0x51, 0x02, 0x07, 0xA1})) + notes}), "tempo change of 2 bytes"},
      {"zero tempo", MidiBytes(96, {MidiEvent(0, Bytes({0xFF, 0x51, 0x03, 0, 0, 0})) + notes}), "tempo of 0"},
      {"absurd time signature", MidiBytes(96, {MidiEvent(0, Bytes({0xFF, 0x58, 0x04, 0x04, 40, 24, 8})) + notes}), "time signature"},
      {"SMPTE timing", MidiBytes(0xE728, {notes}), "SMPTE"},
      {"no ticks per beat", MidiBytes(0, {notes}), "0 ticks"},
      {"system common message", MidiBytes(96, {MidiEvent(0, Bytes({0xF2, 0x01, 0x02})) + notes}), "cannot stand"},
  };
  const auto dir = Testing::FreshFolder("midi_reader_damaged");
  for (const Case& c : cases) {
    const auto path = dir / "notes.mid";
    Testing::WriteText(path, c.bytes);
    // The chart and the error are new for each case, so a reason left by an earlier case cannot
    // satisfy the search below.
    MidiChart chart;
    std::string error;
    const bool read = MidiChartReader::Read(path.string(), chart, error);
    if (!c.reason) {
      EXPECT_TRUE(read) << c.name << ": " << error;
      continue;
    }
    EXPECT_FALSE(read) << c.name;
    // The reason is only a part of the message, so the wording around it may change without
    // touching the table.
    EXPECT_NE(error.find(*c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(MeterMap, FollowsTimeSignatureChanges) {
  MeterMap meter;
  // The first argument is the beat where the signature starts and the second is its beats per bar.
  // Two bars of three fill beats 0 to 5, which puts the change at beat 6.
  meter.AddSignature(0, 3);   // 3/4 for two bars
  meter.AddSignature(6, 4);   // then 4/4
  int bar = 0;
  double position = 0;
  double length = 0;
  // Beat 7 lies in the third bar, whose index is 2 because bars count from 0 across the change.
  // The bar starts at beat 6, so the position in it is 1.
  meter.Locate(7, bar, position, length);
  EXPECT_EQ(bar, 2);
  EXPECT_DOUBLE_EQ(position, 1);
  EXPECT_DOUBLE_EQ(length, 4);
  EXPECT_EQ(meter.Strength(3), 4);   // second bar of 3/4
  EXPECT_EQ(meter.Strength(1.5), 1); // no middle beat in 3/4
  // Strength counts from the start of the current bar: beat 8 is position 2 of 4 in the bar that
  // began at beat 6.
  EXPECT_EQ(meter.Strength(8), 3);   // middle of the first 4/4 bar
}

}  // namespace
}  // namespace Kovo::Tools
