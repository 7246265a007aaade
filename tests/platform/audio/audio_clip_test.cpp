// Decoding clips from WAV, Ogg Vorbis and MP3, from files and from memory, and refusing files that are
// missing, cut off, damaged or not audio.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixtures.h"

namespace {

using namespace Platform;
using namespace AudioFixtures;

// Decodes WAV, Ogg Vorbis and MP3 data into AudioClip objects and compares the result with a known
// signal, or a refusal with its expected reason. The WAV and Ogg input is mostly encoded on the
// spot from generated sines, so the right samples are known, while the MP3 input is read from the
// fixture directory. Refusals are checked twice, through the error string the loader fills in and
// through the log lines that LogCapture collects.
const std::string kMp3Dir = std::string(KOVO_FIXTURES_DIR) + "/mp3/";

// Throws when a fixture is absent, so the test fails with the path in its message and not with a
// puzzling decoder error later on.
std::string ReadAll(const std::string& path) {
  auto bytes = ReadFile(path);
  if (!bytes) throw std::runtime_error("missing test file " + path);
  return *bytes;
}

// The largest difference between two sample sequences of equal length.
double MaxDifference(std::span<const float> a, const std::vector<float>& b) {
  // The loop is bounded by b alone, so a must hold at least as many samples as b.
  double worst = 0;
  for (size_t i = 0; i < b.size(); ++i) worst = std::max(worst, std::fabs(static_cast<double>(a[i]) - b[i]));
  return worst;
}

// Root-mean-square difference, for lossy codecs.
double RmsDifference(std::span<const float> a, const std::vector<float>& b) {
  double sum = 0;
  for (size_t i = 0; i < b.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(b.size()));
}

// Takes over the process-wide log listener for as long as it is in scope. The destructor leaves no
// listener and the echo on, whatever was set before, so two captures must not overlap: the end of
// the inner one would silence the outer one. The listener points at this object, which therefore
// has to stay where it was constructed.
class LogCapture {
 public:
  LogCapture() {
    Log::SetEchoToStderr(false);
    Log::SetListener([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~LogCapture() {
    Log::SetListener(nullptr);
    Log::SetEchoToStderr(true);
  }
  std::vector<std::string> lines;
};

struct LosslessCase {
  const char* name;
  std::vector<double> frequencies;  // one per channel
  int rate;
  bool asFloat;
  // A 16-bit sample may be off by one step, 1/32767 or about 0.00003. Float samples are stored
  // without that rounding, hence the much smaller 1e-7.
  double tolerance;                 // quantisation of the stored format
};

TEST(AudioClipTest, DecodesGeneratedWavFilesExactly) {
  const std::vector<LosslessCase> cases = {
      {"mono 16-bit 44.1 kHz", {440}, 44100, false, 1.0 / 32767},
      {"stereo 16-bit 22.05 kHz", {440, 660}, 22050, false, 1.0 / 32767},
      {"stereo float 48 kHz", {440, 660}, 48000, true, 1e-7},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int channels = static_cast<int>(c.frequencies.size());
    const std::vector<float> sine = Sine(c.frequencies, 0.5, 1.25, c.rate);
    const std::string path = dir.File("tone.wav");
    WriteBytes(path, EncodeWav(sine, channels, c.rate, c.asFloat));

    std::string error;
    auto clip = AudioClip::LoadFromFile(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->format(), AudioFormat::Wav);
    EXPECT_EQ(clip->channels(), channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    // The sine is interleaved, with one value per channel for each sample, so 1.25 s of stereo at
    // 48000 Hz is 120000 values but 60000 samples.
    EXPECT_EQ(clip->samples(), static_cast<std::int64_t>(sine.size()) / channels);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->samples()) / c.rate);
    // At 22050 Hz, 1.25 s would be 27562.5 samples. A clip holds a whole number of them, so its
    // length may miss 1.25 s by up to one sample.
    EXPECT_NEAR(clip->length(), 1.25, 1.0 / c.rate);
    EXPECT_LE(MaxDifference(clip->Data(), sine), c.tolerance);
  }
}

TEST(AudioClipTest, DecodesGeneratedOggVorbisToTheSameTone) {
  struct Case {
    const char* name;
    std::vector<double> frequencies;
    int rate;
  };
  const std::vector<Case> cases = {{"mono 44.1 kHz", {440}, 44100}, {"stereo 48 kHz", {440, 660}, 48000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int channels = static_cast<int>(c.frequencies.size());
    const std::vector<float> sine = Sine(c.frequencies, 0.5, 2.0, c.rate);
    const std::string ogg = EncodeOggVorbis(sine, channels, c.rate, 0.6f);

    std::string error;
    auto clip = AudioClip::LoadFromMemory(std::string_view(ogg), "tone.ogg", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->format(), AudioFormat::OggVorbis);
    EXPECT_EQ(clip->channels(), channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    // Vorbis keeps the exact length through the last page's granule position.
    ASSERT_EQ(clip->samples(), static_cast<std::int64_t>(sine.size()) / channels);
    // RmsDifference indexes the clip's data by the length of sine, so the sample count above is
    // asserted first and a short clip stops the test there.
    EXPECT_LT(RmsDifference(clip->Data(), sine), 0.01);
    const std::vector<float> decoded(clip->Data().begin(), clip->Data().end());
    // Measuring each channel against its own frequency also shows up swapped channels, since 440
    // and 660 Hz are far outside the 0.05 tolerance. The first and last 1000 samples are left out
    // of the measurement.
    for (int ch = 0; ch < channels; ++ch)
      EXPECT_NEAR(MeasureFrequency(decoded, channels, ch, c.rate, 1000, static_cast<size_t>(clip->samples()) - 1000),
                  c.frequencies[static_cast<size_t>(ch)], 0.05);
  }
}

TEST(AudioClipTest, DecodesMp3ToTheEncodedSine) {
  // bladeenc.mp3 is a mono 44.1 kHz recording of a steady 440 Hz sine at -3 dBFS, 136 frames of 1152
  // samples, with the encoder's delay as silence at the start.
  std::string error;
  auto clip = AudioClip::LoadFromFile(kMp3Dir + "bladeenc.mp3", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->format(), AudioFormat::Mp3);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->samples(), 136 * 1152);
  // 136 * 1152 is 156672 samples, and divided by 44100 that gives 3.55265 s.
  EXPECT_NEAR(clip->length(), 3.5527, 1e-4);

  const std::vector<float> x(clip->Data().begin(), clip->Data().end());
  // Leaves out the encoder's silence at the start and the last 1024 samples, so that only the
  // steady tone is measured. Silence inside the window would pull the RMS down while the peak
  // stayed the same.
  const size_t from = 2048, to = x.size() - 1024;
  EXPECT_NEAR(MeasureFrequency(x, 1, 0, 44100, from, to), 440.0, 0.05);
  double peak = 0, sumSquares = 0;
  for (size_t i = from; i < to; ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
    sumSquares += static_cast<double>(x[i]) * x[i];
  }
  const double rms = std::sqrt(sumSquares / static_cast<double>(to - from));
  // -3 dBFS is an amplitude of 10^(-3/20), about 0.708 of full scale.
  EXPECT_NEAR(peak, std::pow(10.0, -3.0 / 20), 0.01);
  EXPECT_NEAR(rms / peak, 1 / std::sqrt(2.0), 0.01);  // the shape of a sine, not of noise or clipping
  for (size_t i = 0; i < 256; ++i) ASSERT_LT(std::fabs(x[i]), 1e-3) << "encoder delay at " << i;
}

TEST(AudioClipTest, DecodesStereoMp3AfterTwoId3Tags) {
  std::string error;
  // The string from ReadAll is a temporary that lives until the end of this statement, so the view
  // into it is good for this call only.
  auto clip = AudioClip::LoadFromMemory(std::string_view(ReadAll(kMp3Dir + "duplicate_id3v2.mp3")), "song", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  // Samples are counted per channel, so five stereo frames give 5760 and not 11520.
  EXPECT_EQ(clip->samples(), 5 * 1152);
}

TEST(AudioClipTest, RecognisesTheFormatFromTheDataNotTheName) {
  const std::vector<float> sine = Sine({440}, 0.5, 0.5, 22050);
  const std::string wav = EncodeWav(sine, 1, 22050);
  const std::string ogg = EncodeOggVorbis(sine, 1, 22050);
  std::string error;
  // The extension contradicts the content in both loads, so a decoder chosen by name would fail
  // here. The name itself is kept as given, as the last check shows.
  auto fromWav = AudioClip::LoadFromMemory(std::string_view(wav), "misnamed.ogg", &error);
  ASSERT_TRUE(fromWav) << error;
  EXPECT_EQ(fromWav->format(), AudioFormat::Wav);
  auto fromOgg = AudioClip::LoadFromMemory(std::string_view(ogg), "misnamed.mp3", &error);
  ASSERT_TRUE(fromOgg) << error;
  EXPECT_EQ(fromOgg->format(), AudioFormat::OggVorbis);
  EXPECT_EQ(fromOgg->name(), "misnamed.mp3");
}

TEST(AudioClipTest, RefusesMissingTruncatedDamagedAndNonAudioData) {
  ScratchDir dir;
  const std::vector<float> sine = Sine({440, 660}, 0.5, 1.0, 44100);
  const std::string wav = EncodeWav(sine, 2, 44100);
  const std::string ogg = EncodeOggVorbis(sine, 2, 44100);
  const std::string mp3 = ReadAll(kMp3Dir + "bladeenc.mp3");
  std::string oggDamaged = ogg;
  // XOR with a nonzero value changes each of the 64 bytes and leaves the size alone, so the stream
  // is complete and only a check of its content can refuse it.
  for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 64; ++i) oggDamaged[i] = static_cast<char>(oggDamaged[i] ^ 0x5A);
  // A data chunk that claims almost 4 GB in a file of a few bytes: refused before anything is allocated for it.
  std::string wavClaimingTooMuch = wav.substr(0, 48);
  // The 48 bytes kept are a 44-byte header and 4 bytes of data. Offset 40 holds the data chunk's
  // size, lowest byte first, so these bytes read as 0xFFFFFFF0, the 4294967280 in the expected
  // message.
  wavClaimingTooMuch.replace(40, 4, "\xF0\xFF\xFF\xFF");
  std::string noise(4096, '\0');
  // A fixed formula in place of random numbers gives the same bytes on each run: 13, 151, 38 and
  // so on, all below 251.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);

  struct Case {
    const char* name;
    std::string bytes;  // written to a file; empty name for "no file at all"
    std::string expected;  // a phrase of the reason
  };
  const std::vector<Case> cases = {
      {"empty file", "", "empty"},
      {"text", "This is not a sound, only a note.\n", "not audio"},
      {"noise", noise, "not audio"},
      {"WAV cut in half", wav.substr(0, wav.size() / 2), "WAV"},
      {"WAV header only", wav.substr(0, 44), "WAV"},
      {"WAV chunk longer than the file", wavClaimingTooMuch, "truncated (a chunk claims 4294967280 bytes where 4 are left)"},
      {"float WAV without samples", EncodeWav({}, 2, 8000, true), "holds no samples"},
      {"Ogg cut in half", ogg.substr(0, ogg.size() / 2), "truncated"},
      {"Ogg cut in its last page", ogg.substr(0, ogg.size() - 10), "truncated"},
      {"Ogg damaged in the middle", oggDamaged, "damaged"},
      {"Ogg header only", ogg.substr(0, 58), "truncated"},
      {"MP3 cut inside a frame", mp3.substr(0, mp3.size() - 100), "truncated"},
      {"MP3 with fewer frames than its header announces", ReadAll(kMp3Dir + "lame_vbr.mp3"), "truncated"},
      {"MP3 tag without audio", ReadAll(kMp3Dir + "extended-header.mp3"), "no MPEG audio frames"},
      {"MP3 cut inside its tag", ReadAll(kMp3Dir + "compressed_id3_frame.mp3"), "truncated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("clip.bin");
    WriteBytes(path, c.bytes);
    // A new capture for each case, made after the file is written, so the count of one below
    // covers this load alone.
    LogCapture log;
    std::string error;
    EXPECT_EQ(AudioClip::LoadFromFile(path, &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    // The log line has to carry the same reason the caller gets, next to the path.
    EXPECT_NE(log.lines[0].find(error), std::string::npos) << log.lines[0];
  }
  // The second path is a directory, which exists but cannot be read as a clip. The wording of the
  // reason is left open for both; it only has to be there.
  for (const std::string& path : {dir.File("does-not-exist.ogg"), dir.Path()}) {
    SCOPED_TRACE(path);
    LogCapture log;
    std::string error;
    EXPECT_EQ(AudioClip::LoadFromFile(path, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(AudioClipTest, OddRealWorldMp3FilesNeverCrash) {
  // Tag test files: some hold audio, some only tags or a cut-off stream. Each either loads with a sane
  // format or fails with a reason.
  for (const char* name : {"ape-id3v1.mp3", "ape-id3v2.mp3", "id3v22-tda.mp3", "itunes10.mp3", "lame_cbr.mp3", "xing.mp3"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    std::string error;
    auto clip = AudioClip::LoadFromFile(kMp3Dir + name, &error);
    // Both outcomes pass, so a decoder that starts or stops accepting one of these files does not
    // break the test.
    if (clip) {
      EXPECT_GT(clip->samples(), 0);
      EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2);
      EXPECT_EQ(clip->frequency(), 44100);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// Samples a file holds beyond full scale are clipped and ones that are not numbers are silence: a NaN would
// turn every source mixed with it into noise or silence.
TEST(AudioClipTest, DecodedSamplesAreFiniteAndWithinFullScale) {
  const float inf = std::numeric_limits<float>::infinity();
  // Stored as float because 16-bit samples cannot hold infinities, NaN or values beyond full
  // scale.
  const std::vector<float> held = {std::nanf(""), inf, -inf, 2.0f, -3.5f, 0.25f, -1.0f, 1.0f};
  std::string error;
  auto clip = AudioClip::LoadFromMemory(EncodeWav(held, 2, 8000, true), "odd.wav", &error);
  ASSERT_TRUE(clip) << error;
  const std::vector<float> decoded(clip->Data().begin(), clip->Data().end());
  // In order: NaN becomes 0, the infinities 1 and -1, 2.0 becomes 1 and -3.5 becomes -1, while the
  // three values already in range come through unchanged. A NaN left in would fail the comparison,
  // as it equals nothing.
  EXPECT_EQ(decoded, (std::vector<float>{0, 1, -1, 1, -1, 0.25f, -1, 1}));
  // Lossy codecs overshoot full scale on loud audio.
  const std::vector<float> loud = Sine({440, 660}, 1.0, 0.5, 44100);
  for (const std::string& bytes : {EncodeOggVorbis(loud, 2, 44100, 0.1f), ReadAll(kMp3Dir + "bladeenc.mp3")}) {
    clip = AudioClip::LoadFromMemory(bytes, "loud", &error);
    ASSERT_TRUE(clip) << error;
    // Written as two comparisons that must hold, so a NaN fails as well: both are false for it.
    for (float sample : clip->Data()) ASSERT_TRUE(sample >= -1.0f && sample <= 1.0f) << sample;
  }
}

TEST(AudioClipTest, CreateAndGetData) {
  // Each value equals its own index, so a wrong offset shows at once. Two channels make the
  // samples (0,1), (2,3), (4,5) and (6,7).
  auto clip = AudioClip::Create("ramp", {0, 1, 2, 3, 4, 5, 6, 7}, 2, 8000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 4);
  EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
  // Sample 2 of channel 1 is at 2 * 2 + 1 = 5 in the interleaved data.
  EXPECT_EQ(clip->Sample(2, 1), 5);
  std::vector<float> out(6, -1);
  // Room for six values is three stereo samples. Read from sample 1, that is exactly what the clip
  // has left, and the result counts samples, not values.
  EXPECT_EQ(clip->GetData(out, 1), 3);
  EXPECT_EQ(out, (std::vector<float>{2, 3, 4, 5, 6, 7}));
  // Offset 4 is just past the last sample and -1 lies before the first. Both copy nothing and
  // return 0.
  EXPECT_EQ(clip->GetData(out, 4), 0);
  EXPECT_EQ(clip->GetData(out, -1), 0);

  LogCapture log;
  // Three values cannot be shared evenly between two channels, and with a rate of 0 a clip would
  // have no defined length. Each refusal returns null and logs one line.
  EXPECT_EQ(AudioClip::Create("odd", {0, 1, 2}, 2, 8000), nullptr);
  EXPECT_EQ(AudioClip::Create("no rate", {0, 1}, 1, 0), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
