#pragma once
// Encodes stereo buffers into Ogg Vorbis files.
#include <map>
#include <string>

#include "song_import/audio_buffer.h"

namespace Kovo::Tools {

// Encodes with libvorbisenc in variable-bit-rate mode. The same audio, quality and serial number give the
// same file, so content builds are reproducible.
class OggWriter {
 public:
  // Encodes `audio` at `quality` (-0.1 to 1) into `path`, written atomically, with `tags` (for example
  // TITLE, ARTIST, COPYRIGHT) as Vorbis comments. On failure returns false with the reason in `error`.
  static bool Write(const AudioBuffer& audio, const std::string& path, float quality, int serial,
                    const std::map<std::string, std::string>& tags, std::string& error);
  // The same encoding into `out` in memory.
  static bool Encode(const AudioBuffer& audio, float quality, int serial, const std::map<std::string, std::string>& tags,
                     std::string& out, std::string& error);
};

}  // namespace Kovo::Tools
