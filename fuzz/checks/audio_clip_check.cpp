// Audio files (platform/audio/audio_clip.h, audio_decoders.h): downloaded song audio and the player's own
// files. Decode recognises WAV, Ogg Vorbis and MP3 and gives a clip or nothing with a reason, never a crash.
// A clip it gives has at least one frame of one channel or more at a positive rate, whole frames, and
// samples that are finite and within [-1, 1], which the mixer relies on.
#include <cmath>
#include <string>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/audio/audio_clip.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "AudioClip";

bool CheckDecode(const std::uint8_t* data, std::size_t size, const char* name) {
  std::string error;
  const auto clip = Platform::AudioClip::Decode({data, size}, name, error);
  if (!clip) {
    if (error.empty()) Broken(kReader, "refused audio without a reason");
    return false;
  }
  if (clip->channels() < 1 || clip->frequency() < 1 || clip->samples() < 1)
    Broken(kReader, "gave a clip without channels, rate or frames");
  const auto samples = clip->Data();
  if (samples.size() != static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels()))
    Broken(kReader, "gave a clip that is not whole frames");
  for (float sample : samples)
    if (!std::isfinite(sample) || sample < -1.0f || sample > 1.0f)
      Broken(kReader, "gave a sample that is not a finite number within [-1, 1]: " + std::to_string(sample));
  return true;
}

}  // namespace

bool CheckAudioClip(const std::uint8_t* data, std::size_t size) {
  // The name only matters for an MP3 with junk before its first frame.
  const bool bySignature = CheckDecode(data, size, "clip");
  return CheckDecode(data, size, "clip.mp3") || bySignature;
}

}  // namespace Kovo::Fuzz
