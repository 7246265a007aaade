#pragma once
// Analyses a whole clip for beats on a worker thread, much faster than the clip plays, with progress and
// cancellation. The clip is held until the worker ends; the result is read once the analysis is finished.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/beat/beat_detector_settings.h"
#include "platform/beat/beat_finder.h"

namespace Platform {

class AudioClip;

class BeatAnalysis {
  struct Passkey {};

 public:
  // Starts analysing `clip` (not null) with `settings`. Never null.
  static std::shared_ptr<BeatAnalysis> Start(std::shared_ptr<const AudioClip> clip, BeatDetectorSettings settings);

  BeatAnalysis(Passkey, std::shared_ptr<const AudioClip> clip, BeatDetectorSettings settings);
  // Cancels the work and waits for the worker.
  ~BeatAnalysis();
  BeatAnalysis(const BeatAnalysis&) = delete;
  BeatAnalysis& operator=(const BeatAnalysis&) = delete;

  // 0..1 while running; 1 once finished. Any thread.
  float Progress() const { return _progress.load(std::memory_order_relaxed); }
  // The worker is done (with a result, an error, or cancelled). Any thread.
  bool IsFinished() const { return _finished.load(std::memory_order_acquire); }
  // Asks the worker to stop soon; the result then holds no beats. Any thread.
  void Cancel() { _cancel.store(true, std::memory_order_relaxed); }
  bool WasCancelled() const { return IsFinished() && _cancel.load(std::memory_order_relaxed); }

  // Valid once finished: the beats found, the reason when the clip could not be analysed (empty otherwise),
  // and the seconds the analysis took.
  const BeatFinding& Result() const { return _result; }
  const std::string& Error() const { return _error; }
  double Seconds() const { return _seconds; }

 private:
  void Run();

  std::shared_ptr<const AudioClip> _clip;
  BeatDetectorSettings _settings;
  BeatFinding _result;  // written by the worker before _finished, read after
  std::string _error;
  double _seconds = 0;
  std::atomic<float> _progress{0};
  std::atomic<bool> _cancel{false};
  std::atomic<bool> _finished{false};
  std::thread _worker;
};

}  // namespace Platform
