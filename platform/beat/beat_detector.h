#pragma once
// The beat detector: a component that analyses a clip and reports each beat it finds, with its kind and its
// time in the clip, through one callback. The analysis reads the clip's samples on a worker thread, many
// times faster than the clip plays, and the beats reach the callback on the main thread, in time order, in
// the frame the analysis ends: the listener meets them exactly as a live analysis of the playing clip would
// report them, only all before the clip could have played.
#include <functional>
#include <memory>
#include <string>

#include "platform/beat/beat_detector_settings.h"
#include "platform/beat/beat_kind.h"
#include "platform/core/component.h"

namespace Platform {

class AudioClip;
class BeatAnalysis;

class BeatDetector : public Component {
 public:
  // Called for every beat: its kind and its time in seconds from the start of the clip.
  using Callback = std::function<void(BeatKind kind, float time)>;

  ~BeatDetector() override;

  void SetCallback(Callback callback) { _callback = std::move(callback); }
  // The tuning; a change takes effect at the next Analyze.
  BeatDetectorSettings& Settings() { return _settings; }

  // Starts analysing `clip`, dropping an analysis still running (its beats are never reported). A null
  // clip just stops.
  void Analyze(std::shared_ptr<const AudioClip> clip);
  // Drops the running analysis.
  void Stop();

  // An analysis is running (its beats are not reported yet).
  bool IsAnalyzing() const { return _analysis != nullptr; }
  // The running analysis's progress 0..1; 1 when none runs.
  float Progress() const;
  // The last analysis ended and its beats were reported (none when it failed).
  bool IsDone() const { return _done; }
  // Why the last analysis found no beats because it could not read the clip; empty otherwise.
  const std::string& Error() const { return _error; }
  // Tempo and wall-clock seconds of the last finished analysis (0 before one).
  float Bpm() const { return _bpm; }
  double AnalysisSeconds() const { return _seconds; }

 protected:
  // Reports the beats of an analysis that has ended.
  void Update() override;
  void OnDestroy() override;

 private:
  Callback _callback;
  BeatDetectorSettings _settings;
  std::shared_ptr<BeatAnalysis> _analysis;
  bool _done = false;
  std::string _error;
  float _bpm = 0;
  double _seconds = 0;
};

}  // namespace Platform
