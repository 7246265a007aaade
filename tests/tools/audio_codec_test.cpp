// Ogg Vorbis encoding and decoding, and mixing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/file_util.h"
#include "tests/tools/song_fixtures.h"
#include "song_import/audio_mixer.h"
#include "song_import/ogg_reader.h"
#include "tools/song_import/ogg_writer.h"

namespace Kovo::Tools {
namespace {

// Upward zero crossings per second of the left channel: the frequency of a pure tone.
double Frequency(const AudioBuffer& audio) {
  // Samples alternate between left and right, so index f * 2 is the left one. A pure tone rises
  // through zero once per period: 1320 crossings in 3 s make 440 Hz.
  int crossings = 0;
  for (size_t f = 1; f < audio.Frames(); ++f) crossings += audio.samples[(f - 1) * 2] < 0 && audio.samples[f * 2] >= 0;
  return crossings / audio.Seconds();
}

TEST(OggCodec, RoundTripsLengthPitchAndTagsDeterministically) {
  const auto dir = Testing::FreshFolder("ogg_round_trip");
  const AudioBuffer tone = Testing::Tone(3.0, 440, 0.6f);
  std::string error;
  const std::string a = (dir / "a.ogg").string();
  const std::string b = (dir / "b.ogg").string();
  ASSERT_TRUE(OggWriter::Write(tone, a, 0.4f, 7, {{"TITLE", "A"}}, error)) << error;
  // Same input, different path: the files must match byte for byte, so neither the path nor the
  // time of writing may end up in them.
  ASSERT_TRUE(OggWriter::Write(tone, b, 0.4f, 7, {{"TITLE", "A"}}, error)) << error;
  EXPECT_EQ(*Platform::ReadFile(a), *Platform::ReadFile(b));
  AudioBuffer decoded;
  ASSERT_TRUE(OggReader::Read(a, decoded, error)) << error;
  // Vorbis is lossy, so length and pitch are compared within a margin instead of sample by sample.
  EXPECT_NEAR(decoded.Seconds(), 3.0, 0.01);
  EXPECT_NEAR(Frequency(decoded), 440.0, 3.0);
  double seconds = 0;
  ASSERT_TRUE(OggReader::Probe(a, seconds, error));
  EXPECT_NEAR(seconds, 3.0, 0.01);
  // Vorbis keeps its tags as plain NAME=value text, which can be found in the raw bytes.
  EXPECT_NE(Platform::ReadFile(a)->find("TITLE=A"), std::string::npos);

  EXPECT_FALSE(OggWriter::Write(AudioBuffer{}, (dir / "empty.ogg").string(), 0.4f, 1, {}, error));
  // The writer does not create missing folders; it reports failure.
  EXPECT_FALSE(OggWriter::Write(tone, (dir / "no" / "such" / "folder.ogg").string(), 0.4f, 1, {}, error));
  // Begins like an Ogg page but ends after the four marker bytes, so reading and probing must both
  // fail.
  Testing::WriteText(dir / "bad.ogg", "OggS");
  EXPECT_FALSE(OggReader::Read((dir / "bad.ogg").string(), decoded, error));
  EXPECT_FALSE(OggReader::Probe((dir / "bad.ogg").string(), seconds, error));
}

TEST(AudioMixer, SumsTracksToTheLongestAndNeverClips) {
  const AudioBuffer longer = Testing::Tone(2.0, 100, 0.8f);
  const AudioBuffer shorter = Testing::Tone(1.0, 100, 0.8f);
  // The tones share one frequency and their crests add up to 1.6. Scaling by 0.9 / 1.6 = 0.5625
  // leaves the second half, where one tone remains, at 0.8 * 0.5625 = 0.45.
  const AudioBuffer mix = AudioMixer::Mix({&longer, &shorter}, {1.0f, 1.0f}, 0.9f);
  EXPECT_EQ(mix.Frames(), longer.Frames());
  float peakFirst = 0;
  float peakSecond = 0;
  // Peaks are kept apart for the frames where both tracks sound and for those where the longer one
  // plays alone.
  for (size_t f = 0; f < mix.Frames(); ++f) {
    const float v = std::fabs(mix.samples[f * 2]);
    (f < shorter.Frames() ? peakFirst : peakSecond) = std::max(f < shorter.Frames() ? peakFirst : peakSecond, v);
  }
  // 1.6 at the peak is scaled to 0.9; the whole mix keeps its balance (the tail is half as loud).
  EXPECT_NEAR(peakFirst, 0.9f, 0.01f);
  EXPECT_NEAR(peakSecond, 0.45f, 0.01f);
  const AudioBuffer quiet = AudioMixer::Mix({&shorter}, {0.5f});
  float peak = 0;
  for (float s : quiet.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.4f, 0.01f);  // below the ceiling nothing changes
}

}  // namespace
}  // namespace Kovo::Tools
