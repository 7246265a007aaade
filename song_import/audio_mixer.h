#pragma once
// Mixes stereo buffers into one.
#include <vector>

#include "song_import/audio_buffer.h"

namespace Kovo::Tools {

// Sums tracks sample by sample (the result is as long as the longest) and scales the sum down as a whole
// when it would clip, so the mix keeps its dynamics and never distorts. The default ceiling leaves room for
// the overshoot of lossy encoding.
class AudioMixer {
 public:
  // The mix of `tracks`, each scaled by its gain; peaks stay at or below `ceiling`.
  static AudioBuffer Mix(const std::vector<const AudioBuffer*>& tracks, const std::vector<float>& gains,
                         float ceiling = 0.92f);
  // Scales `audio` so that its peak is at most `ceiling`.
  static void Limit(AudioBuffer& audio, float ceiling = 0.92f);
};

}  // namespace Kovo::Tools
