#pragma once
// A stereo sample buffer at a fixed sample rate: the canvas every synthesised sound is mixed into.
#include <cstddef>
#include <vector>

namespace Kovo::Tools::SoundSynth {

constexpr int kSampleRate = 44100;

struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  // A silent buffer of `frames` frames.
  explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t Frames() const { return left.size(); }
  // Grows (with silence) so that `frames` frames exist.
  void EnsureFrames(size_t frames) {
    if (frames > left.size()) {
      left.resize(frames, 0.0f);
      right.resize(frames, 0.0f);
    }
  }
};

}  // namespace Kovo::Tools::SoundSynth
