#pragma once
// Stereo PCM audio in memory, as the content tools mix and encode it.
#include <cstddef>
#include <vector>

namespace Kovo::Tools {

// Interleaved stereo samples (left, right) in [-1, 1].
struct AudioBuffer {
  static constexpr int kSampleRate = 44100;
  std::vector<float> samples;

  // Frames (left-right pairs) held.
  std::size_t Frames() const { return samples.size() / 2; }
  // Length in seconds.
  double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
};

}  // namespace Kovo::Tools
