#pragma once
// Encodes PCM samples into Ogg Vorbis bytes with libvorbisenc.
#include <cstddef>
#include <map>
#include <span>
#include <string>

namespace Kovo::Tools {

// Where one channel's samples are: sample `i` is at `data[i * stride]` (stride 1 for a channel of its own,
// the channel count for interleaved audio).
struct VorbisChannel {
  const float* data = nullptr;
  std::size_t stride = 1;
};

// How to encode: variable bit rate at `quality` (-0.1 to 1), the Ogg stream's serial number and the Vorbis
// comments (for example TITLE, ARTIST, ENCODER).
struct VorbisSettings {
  int sampleRate = 44100;
  float quality = 0.4f;
  int serial = 0;
  std::map<std::string, std::string> tags;
};

// Variable-bit-rate Ogg Vorbis encoding in memory. The same samples and settings give the same bytes, so
// content builds are reproducible.
class VorbisEncoder {
 public:
  // Encodes `frames` frames of `channels` into `out` (replacing what it held). Returns false with the reason
  // in `error` when the encoder refuses the settings.
  static bool Encode(std::span<const VorbisChannel> channels, std::size_t frames, const VorbisSettings& settings,
                     std::string& out, std::string& error);
};

}  // namespace Kovo::Tools
