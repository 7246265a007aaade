/*
 * Encodes a stereo buffer in memory first and writes the file only once that has succeeded, so a
 * failed encode leaves the target path untouched.
 */
#include "tools/song_import/ogg_writer.h"

#include "platform/core/file_util.h"
#include "tools/common/vorbis_encoder.h"

namespace Kovo::Tools {

bool OggWriter::Write(const AudioBuffer& audio, const std::string& path, float quality, int serial,
                      const std::map<std::string, std::string>& tags, std::string& error) {
  if (audio.Frames() == 0) {
    error = "no audio to encode for " + path;
    return false;
  }
  // Both channels point into the same interleaved array with a step of 2: frame 3 is samples 6 and
  // 7.
  const VorbisChannel channels[] = {{audio.samples.data(), 2}, {audio.samples.data() + 1, 2}};
  const VorbisSettings settings{AudioBuffer::kSampleRate, quality, serial, tags};
  std::string out;
  out.reserve(audio.Frames() / 3);
  if (!VorbisEncoder::Encode(channels, audio.Frames(), settings, out, error)) return false;
  return Platform::WriteFileAtomic(path, out, false, &error);
}

}  // namespace Kovo::Tools
