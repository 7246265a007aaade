/*
 * Passes interleaved stereo samples to VorbisEncoder; Write encodes fully in memory first, so a
 * failed encode never reaches the file at `path`.
 */
#include "tools/song_import/ogg_writer.h"

#include "platform/core/file_util.h"
#include "tools/common/vorbis_encoder.h"

namespace Kovo::Tools {

bool OggWriter::Encode(const AudioBuffer& audio, float quality, int serial, const std::map<std::string, std::string>& tags,
                       std::string& out, std::string& error) {
  out.clear();
  if (audio.Frames() == 0) {
    error = "no audio to encode";
    return false;
  }
  // Both channels view the same buffer, the second starting one sample later: frame 3 is
  // samples[6] and samples[7].
  const VorbisChannel channels[] = {{audio.samples.data(), 2}, {audio.samples.data() + 1, 2}};
  const VorbisSettings settings{AudioBuffer::kSampleRate, quality, serial, tags};
  // Only a starting capacity to save regrowth; it does not limit the output.
  out.reserve(audio.Frames() / 3);
  return VorbisEncoder::Encode(channels, audio.Frames(), settings, out, error);
}

bool OggWriter::Write(const AudioBuffer& audio, const std::string& path, float quality, int serial,
                      const std::map<std::string, std::string>& tags, std::string& error) {
  std::string out;
  if (!Encode(audio, quality, serial, tags, out, error)) {
    error += " for " + path;
    return false;
  }
  return Platform::WriteFileAtomic(path, out, false, &error);
}

}  // namespace Kovo::Tools
