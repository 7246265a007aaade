#pragma once
// Work that completes over several frames (content loads, downloads, scene loads). Routines can await it.
#include "platform/core/event.h"

namespace Platform {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool IsDone() const { return _done; }
  // 0..1; 1 exactly when done.
  float Progress() const { return _done ? 1.0f : _progress; }
  // Raised once, on the frame the operation completes.
  Event<> Completed;

 protected:
  void SetProgress(float progress) { _progress = progress; }
  void Complete() {
    if (_done) return;
    _done = true;
    _progress = 1;
    Completed.Raise();
  }

 private:
  float _progress = 0;
  bool _done = false;
};

}  // namespace Platform
