#pragma once
// The analysis frames of a whole clip, and the analyser that makes them from samples fed in pieces.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/beat/beat_features.h"

namespace Platform {

// Every frame of a clip, with the timing that maps a frame to seconds of the clip.
struct BeatFrames {
  std::vector<BeatFrame> frames;
  double frameSeconds = 0;  // between two frames
  double firstFrameTime = 0;  // seconds the first frame stands for (negative: its window starts before 0)

  // Seconds of the clip at a (fractional) frame position.
  double Time(double frame) const { return firstFrameTime + frame * frameSeconds; }
  // The frame position of a time.
  double Frame(double seconds) const { return (seconds - firstFrameTime) / frameSeconds; }
};

// Turns samples into frames as they come, so that a long clip can be analysed in pieces with progress.
class BeatFrameAnalyzer {
 public:
  // Fails (std::invalid_argument) as BeatFeatures does.
  BeatFrameAnalyzer(int sampleRate, float frameSeconds);

  // Expects about `seconds` of input, so the frames need no reallocation.
  void Reserve(double seconds);
  // Adds mono samples. Values that are not finite count as silence and the rest is clamped to +-4, so no
  // input makes the measurements overflow.
  void Feed(std::span<const float> mono);
  // Adds interleaved samples of `channels` channels (a whole number of frames), mixed down to mono.
  void FeedInterleaved(std::span<const float> samples, int channels);
  double SecondsFed() const { return static_cast<double>(_samplesFed) / _features->SampleRate(); }
  // The frames of everything fed (a last partial hop is dropped). Called once, at the end of the input.
  BeatFrames Finish();

 private:
  void Push(float sample);

  std::unique_ptr<BeatFeatures> _features;
  std::vector<float> _hop;
  size_t _filled = 0;
  std::int64_t _samplesFed = 0;
  BeatFrames _result;
};

}  // namespace Platform
