/*
 * Runs the analysis of one clip on its own thread: the samples go chunk by chunk to a frame
 * analyser, whose frames then go to the beat finder. Between chunks the worker looks at the cancel
 * flag and updates the progress. Result, error and duration are plain fields that other threads
 * may read only once the finished flag is set.
 */
#include "platform/beat/beat_analysis.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_frames.h"

namespace Platform {
namespace {

// Seconds of audio fed between two looks at the cancel flag and two progress updates.
constexpr double kChunkSeconds = 1.0;
// Share of the progress bar the frame analysis fills; finding the grid and the beats takes the rest.
constexpr float kFramesShare = 0.9f;

}  // namespace

std::shared_ptr<BeatAnalysis> BeatAnalysis::Start(std::shared_ptr<const AudioClip> clip, BeatDetectorSettings settings) {
  auto analysis = std::make_shared<BeatAnalysis>(Passkey{}, std::move(clip), settings);
  // The worker gets a raw pointer: a shared one would keep the object alive, so dropping the last
  // outside reference would no longer cancel the work.
  analysis->_worker = std::thread([self = analysis.get()] { self->Run(); });
  return analysis;
}

BeatAnalysis::BeatAnalysis(Passkey, std::shared_ptr<const AudioClip> clip, BeatDetectorSettings settings)
    : _clip(std::move(clip)), _settings(settings) {}

BeatAnalysis::~BeatAnalysis() {
  Cancel();
  // The worker uses the members until Run returns, so they must not go before it does.
  if (_worker.joinable()) _worker.join();
}

void BeatAnalysis::Run() {
  const auto started = std::chrono::steady_clock::now();
  try {
    if (!_clip) throw std::invalid_argument("no clip to analyse");
    BeatFrameAnalyzer analyzer(_clip->frequency(), _settings.frameSeconds);
    analyzer.Reserve(_clip->length());
    const std::span<const float> samples = _clip->Data();
    const auto channels = static_cast<size_t>(_clip->channels());
    const size_t total = samples.size() / channels;
    // At least one frame, or the loop would never advance.
    const size_t chunk = std::max<size_t>(1, static_cast<size_t>(kChunkSeconds * _clip->frequency()));
    for (size_t from = 0; from < total && !_cancel.load(std::memory_order_relaxed); from += chunk) {
      const size_t count = std::min(chunk, total - from);
      analyzer.FeedInterleaved(samples.subspan(from * channels, count * channels), _clip->channels());
      // A 2.5 second clip reports 0.36, 0.72 and 0.9.
      _progress.store(kFramesShare * static_cast<float>(from + count) / static_cast<float>(total), std::memory_order_relaxed);
    }
    if (!_cancel.load(std::memory_order_relaxed)) _result = FindBeats(analyzer.Finish(), _settings);
  } catch (const std::exception& e) {
    _error = e.what();
    _result = {};
  }
  _seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  _progress.store(1.0f, std::memory_order_relaxed);
  // Stays the last write: its release pairs with the acquire in IsFinished and makes the fields
  // above visible.
  _finished.store(true, std::memory_order_release);
}

}  // namespace Platform
