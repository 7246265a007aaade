#pragma once
// Small generated audio for the audio tests and benchmarks: sine tones and constant levels, written as
// WAV or Ogg Vorbis bytes, and a scratch folder for files.
#include <string>
#include <vector>

namespace AudioFixtures {

// `seconds` of interleaved samples at `rate`: channel c holds a sine of frequencies[c] at `amplitude`.
std::vector<float> Sine(const std::vector<double>& frequencies, double amplitude, double seconds, int rate);
// A constant level on every channel, `frames` long.
std::vector<float> Constant(float level, int channels, int frames);

// RIFF WAVE bytes: 16-bit PCM, or 32-bit float when `asFloat`.
std::string EncodeWav(const std::vector<float>& interleaved, int channels, int rate, bool asFloat = false);
// Ogg Vorbis bytes from libvorbisenc at a quality of -0.1 .. 1.
std::string EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality = 0.5f);

// Writes `bytes` to `path`; throws on failure.
void WriteBytes(const std::string& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string File(const std::string& name) const { return _path + "/" + name; }
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

// Frequency in Hz of a steady tone on `channel`, from its rising zero crossings (with sub-sample
// interpolation), between frames `from` and `to`.
double MeasureFrequency(const std::vector<float>& interleaved, int channels, int channel, int rate, size_t from, size_t to);

}  // namespace AudioFixtures
