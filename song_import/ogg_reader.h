#pragma once
// Decodes Ogg Vorbis files into stereo 44.1 kHz buffers.
#include <string>

#include "song_import/audio_buffer.h"

namespace Kovo::Tools {

// Reads Ogg Vorbis audio with libvorbisfile; mono becomes stereo, more channels keep the first two, other
// sample rates are resampled.
class OggReader {
 public:
  // Decodes `path` into `audio`; on failure returns false with the reason in `error`.
  static bool Read(const std::string& path, AudioBuffer& audio, std::string& error);
  // Opens `path` without decoding it and tells its length in seconds; false with the reason in `error` when
  // it is not a readable Ogg Vorbis stream.
  static bool Probe(const std::string& path, double& seconds, std::string& error);
};

}  // namespace Kovo::Tools
