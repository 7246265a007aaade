#pragma once
// Encodes a stereo buffer to an Ogg Vorbis file with libvorbisenc.
#include <string>

#include "tools/sound_synth/stereo_buffer.h"

namespace Kovo::Tools::SoundSynth {

// Writes `buffer` to `path` at the given VBR quality (-0.1 .. 1); throws std::runtime_error on failure.
void EncodeOgg(const StereoBuffer& buffer, const std::string& path, float quality = 0.4f);

}  // namespace Kovo::Tools::SoundSynth
