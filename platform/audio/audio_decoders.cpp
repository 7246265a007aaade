#include "platform/audio/audio_decoders.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void KeepSamplesInRange(std::vector<float>& samples) {
  for (float& sample : samples) sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

std::size_t SamplesToReserve(std::int64_t claimedFrames, int channels, std::size_t encodedBytes) {
  // Lossy codecs give a few dozen frames a byte at their lowest rates (MP3: 1152 frames in 24 bytes).
  constexpr std::size_t kFramesPerByte = 64;
  if (claimedFrames <= 0 || channels <= 0) return 0;
  const std::size_t plausible = std::min(static_cast<std::size_t>(claimedFrames), encodedBytes * kFramesPerByte);
  return plausible * static_cast<std::size_t>(channels);
}

}  // namespace Platform
