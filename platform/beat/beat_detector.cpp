#include "platform/beat/beat_detector.h"

#include "platform/beat/beat_analysis.h"
#include "platform/core/log.h"

namespace Platform {

BeatDetector::~BeatDetector() = default;

void BeatDetector::Analyze(std::shared_ptr<const AudioClip> clip) {
  Stop();
  if (!clip) return;
  _done = false;
  _error.clear();
  _analysis = BeatAnalysis::Start(std::move(clip), _settings);
}

void BeatDetector::Stop() {
  // The worker finishes on its own; dropping the analysis cancels it and waits for it, which takes at most
  // one chunk of work.
  _analysis.reset();
}

float BeatDetector::Progress() const { return _analysis ? _analysis->Progress() : 1.0f; }

void BeatDetector::Update() {
  if (!_analysis || !_analysis->IsFinished()) return;
  // The analysis leaves before the callback runs, so a callback that starts a new one keeps it.
  const std::shared_ptr<BeatAnalysis> finished = std::move(_analysis);
  _analysis.reset();
  _error = finished->Error();
  _bpm = finished->Result().bpm;
  _seconds = finished->Seconds();
  _done = true;
  if (!_error.empty()) Log::Warning("Beat detector: the clip could not be analysed: ", _error);
  if (!_callback) return;
  for (const Beat& beat : finished->Result().beats) {
    _callback(beat.kind, static_cast<float>(beat.time));
    if (_analysis) return;  // the callback started another analysis; the rest of these beats are stale
  }
}

void BeatDetector::OnDestroy() { Stop(); }

}  // namespace Platform
