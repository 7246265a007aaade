/*
 * Encodes a stereo buffer to Ogg Vorbis in memory and only then opens the file, so a failed encode
 * leaves an existing file untouched; failures are thrown.
 */
#include "tools/sound_synth/ogg_encoder.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "tools/common/vorbis_encoder.h"

namespace Kovo::Tools::SoundSynth {

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void EncodeOgg(const StereoBuffer& buffer, const std::string& path, float quality) {
  const VorbisChannel channels[] = {{buffer.left.data(), 1}, {buffer.right.data(), 1}};
  const VorbisSettings settings{kSampleRate, quality, 0x4B6F766F, {{"ENCODER", "kovo_sound_synth"}}};
  std::string bytes;
  std::string error;
  if (!VorbisEncoder::Encode(channels, buffer.Frames(), settings, bytes, error)) throw std::runtime_error(error);
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) throw std::runtime_error("cannot create " + path);
  // The flush brings out late write errors here, where they can still be thrown; the closer
  // ignores what fclose returns.
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0)
    throw std::runtime_error("cannot write " + path);
}

}  // namespace Kovo::Tools::SoundSynth
