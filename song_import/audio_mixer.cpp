/*
 * Sums the tracks in floating point and limits only the finished sum, so passages that exceed 1 on
 * the way are not cut off. Track pointers must not be null.
 */
#include "song_import/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace Kovo::Tools {

AudioBuffer AudioMixer::Mix(const std::vector<const AudioBuffer*>& tracks, const std::vector<float>& gains,
                            float ceiling) {
  AudioBuffer mix;
  size_t length = 0;
  for (const AudioBuffer* track : tracks) length = std::max(length, track->samples.size());
  mix.samples.assign(length, 0.0f);
  for (size_t t = 0; t < tracks.size(); ++t) {
    // A track without a gain of its own is mixed at full level.
    const float gain = t < gains.size() ? gains[t] : 1.0f;
    const std::vector<float>& samples = tracks[t]->samples;
    for (size_t i = 0; i < samples.size(); ++i) mix.samples[i] += samples[i] * gain;
  }
  Limit(mix, ceiling);
  return mix;
}

void AudioMixer::Limit(AudioBuffer& audio, float ceiling) {
  float peak = 0;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  if (peak <= ceiling || peak == 0) return;
  // A peak of 1.84 under a ceiling of 0.92 halves each sample; quieter audio is never raised.
  const float scale = ceiling / peak;
  for (float& s : audio.samples) s *= scale;
}

}  // namespace Kovo::Tools
