#pragma once
// A sound held in memory as interleaved float samples, decoded in full from WAV, Ogg Vorbis or MP3 when
// loaded. Clips are immutable and shared: sources and the mixer hold them by shared_ptr.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_format.h"

namespace Platform {

class AudioClip {
  struct Passkey {};

 public:
  // Reads and decodes a whole file. On failure (missing, unreadable, truncated, damaged, not audio) it
  // returns nullptr, puts the reason in `error` when given, and logs a warning line.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, std::string* error = nullptr);
  // Decodes encoded bytes; the format is recognised from the data, else from the extension of `name`.
  // Failures as for LoadFromFile.
  static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error = nullptr);
  static std::shared_ptr<AudioClip> LoadFromMemory(std::string_view bytes, std::string name, std::string* error = nullptr);
  // A clip from samples made in code (interleaved, a whole number of frames). nullptr when the format is
  // invalid (channels < 1, frequency < 1) or the sample count is not a multiple of the channel count.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels, int frequency);
  // As LoadFromMemory and LoadFromFile, but without logging, so they may run on any thread (see
  // AudioClipLoad for decoding off the main thread). `error` receives the reason on failure.
  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string& error);
  static std::shared_ptr<AudioClip> DecodeFile(const std::string& path, std::string& error);

  AudioClip(Passkey, std::string name, std::vector<float> samples, int channels, int frequency, AudioFormat format);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return _name; }
  // Duration in seconds.
  double length() const { return static_cast<double>(_frames) / _frequency; }
  // Number of sample frames (samples per channel).
  std::int64_t samples() const { return _frames; }
  int channels() const { return _channels; }
  // Sample frames per second.
  int frequency() const { return _frequency; }
  // The format it was decoded from (Unknown for clips made in code).
  AudioFormat format() const { return _format; }
  // All samples, interleaved.
  std::span<const float> Data() const { return _samples; }
  // Sample `channel` of frame `frame`; both must be in range.
  float Sample(std::int64_t frame, int channel) const {
    return _samples[static_cast<size_t>(frame) * static_cast<size_t>(_channels) + static_cast<size_t>(channel)];
  }
  // Copies interleaved samples from frame `offsetSamples` on into `out` (as many whole frames as fit and
  // exist). Returns the number of frames copied; 0 when the offset is outside the clip.
  std::int64_t GetData(std::span<float> out, std::int64_t offsetSamples) const;

 private:
  std::string _name;
  std::vector<float> _samples;
  std::int64_t _frames;
  int _channels;
  int _frequency;
  AudioFormat _format;
};

}  // namespace Platform
