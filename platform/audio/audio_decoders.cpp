#include "platform/audio/audio_decoders.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void KeepSamplesInRange(std::vector<float>& samples) {
  for (float& sample : samples) sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace Platform
