/*
 * Makes the sound data the audio tests decode and measures what comes back. Sine and Constant
 * produce interleaved floats, the two encoders turn such floats into file bytes in memory, and
 * WriteBytes stores bytes, typically inside a ScratchDir that deletes itself. MeasureFrequency
 * works on decoded samples. Encoding or writing errors are thrown, so a broken fixture isn't
 * mistaken for a decoder fault.
 */
#include "tests/platform/audio/audio_fixtures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

#include "tools/common/vorbis_encoder.h"

namespace AudioFixtures {
namespace {

// Low byte first on any host, as WAV requires: 0x1234 becomes 34 12.
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::vector<float> Sine(const std::vector<double>& frequencies, double amplitude, double seconds, int rate) {
  const size_t channels = frequencies.size();
  const auto frames = static_cast<size_t>(std::llround(seconds * rate));
  std::vector<float> out(frames * channels);
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < channels; ++c)
      out[i * channels + c] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequencies[c] * static_cast<double>(i) / rate));
  return out;
}

std::vector<float> Constant(float level, int channels, int frames) {
  return std::vector<float>(static_cast<size_t>(channels) * static_cast<size_t>(frames), level);
}

std::string EncodeWav(const std::vector<float>& interleaved, int channels, int rate, bool asFloat) {
  const std::uint16_t bits = asFloat ? 32 : 16;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * bits / 8);
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  // Format tag 3 means IEEE float and 1 means integer PCM.
  Put16(s, asFloat ? 3 : 1);
  Put16(s, static_cast<std::uint16_t>(channels));
  Put32(s, static_cast<std::uint32_t>(rate));
  Put32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(s, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(s, bits);
  s += "data";
  Put32(s, dataBytes);
  for (float v : interleaved) {
    if (asFloat) {
      std::uint32_t u;
      std::memcpy(&u, &v, 4);
      Put32(s, u);
    } else {
      // Clamping comes first, so 1.5 is stored as 32767 instead of wrapping to a negative value.
      const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
      Put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
  }
  return s;
}

std::string EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality) {
  std::vector<Kovo::Tools::VorbisChannel> layout;
  // Each channel is a pointer to its first sample plus a stride, so nothing is copied and the
  // input must stay alive during encoding.
  for (int c = 0; c < channels; ++c) layout.push_back({interleaved.data() + c, static_cast<size_t>(channels)});
  const Kovo::Tools::VorbisSettings settings{rate, quality, 12345, {}};
  std::string out;
  std::string error;
  if (!Kovo::Tools::VorbisEncoder::Encode(layout, interleaved.size() / static_cast<size_t>(channels), settings, out, error))
    throw std::runtime_error(error);
  return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

ScratchDir::ScratchDir() {
  // The process id separates test programs running at once, and the counter separates folders
  // within one.
  static std::atomic<int> counter{0};
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("kovo-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(p);
  _path = p.string();
}

ScratchDir::~ScratchDir() {
  // The error-code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

double MeasureFrequency(const std::vector<float>& x, int channels, int channel, int rate, size_t from, size_t to) {
  const auto ch = static_cast<size_t>(channels);
  const auto c = static_cast<size_t>(channel);
  double first = -1, last = -1;
  long crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    const double a = x[(i - 1) * ch + c], b = x[i * ch + c];
    if (a < 0 && b >= 0) {
      // Interpolates the rising zero crossing between two frames: a = -1 and b = 3 put it a
      // quarter of the way along.
      const double t = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  // n crossings span n - 1 periods, so at least two are needed. Three crossings over 200 frames at
  // 44100 Hz give 2 * 44100 / 200 = 441 Hz.
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * rate / (last - first);
}

}  // namespace AudioFixtures
