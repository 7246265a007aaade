/*
 * Cuts incoming samples into hops and measures each full hop as one frame. Both feeding methods go
 * through Push, which keeps a partly filled hop between calls, so the size of the pieces does not
 * change the frames.
 */
#include "platform/beat/beat_frames.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

BeatFrameAnalyzer::BeatFrameAnalyzer(int sampleRate, float frameSeconds)
    : _features(std::make_unique<BeatFeatures>(sampleRate, frameSeconds)),
      _hop(static_cast<size_t>(_features->HopSize())) {
  _result.frameSeconds = _features->FrameSeconds();
  // The window is four hops, so this is (1 - 2) hops: one hop before zero.
  _result.firstFrameTime = _features->FrameTime(0);
}

void BeatFrameAnalyzer::Reserve(double seconds) {
  if (!(seconds > 0)) return;
  // The cap of four hours bounds the memory an infinite or huge estimate can claim.
  const double frames = std::min(seconds, 4.0 * 3600.0) / _result.frameSeconds + 1;
  _result.frames.reserve(static_cast<size_t>(frames));
}

void BeatFrameAnalyzer::Push(float sample) {
  _hop[_filled++] = std::isfinite(sample) ? std::clamp(sample, -4.0f, 4.0f) : 0.0f;
  if (_filled == _hop.size()) {
    _result.frames.push_back(_features->Step(_hop.data()));
    _filled = 0;
  }
}

void BeatFrameAnalyzer::Feed(std::span<const float> mono) {
  for (float sample : mono) Push(sample);
  _samplesFed += static_cast<std::int64_t>(mono.size());
}

void BeatFrameAnalyzer::FeedInterleaved(std::span<const float> samples, int channels) {
  if (channels < 1) throw std::invalid_argument("beat detector: a clip needs at least one channel");
  const auto step = static_cast<size_t>(channels);
  const float scale = 1.0f / static_cast<float>(channels);
  const size_t frames = samples.size() / step;
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (size_t c = 0; c < step; ++c) {
      const float value = samples[i * step + c];
      // Cleaned per channel, before the sum: a NaN on one side of a stereo pair leaves the other
      // side at half level.
      sum += std::isfinite(value) ? std::clamp(value, -4.0f, 4.0f) : 0.0f;
    }
    Push(sum * scale);
  }
  _samplesFed += static_cast<std::int64_t>(frames);
}

BeatFrames BeatFrameAnalyzer::Finish() {
  BeatFrames result = std::move(_result);
  _result = BeatFrames{};
  // The timing carries over because Reserve divides by it.
  _result.frameSeconds = result.frameSeconds;
  _result.firstFrameTime = result.firstFrameTime;
  _filled = 0;
  return result;
}

}  // namespace Platform
