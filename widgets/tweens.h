#pragma once
// Frame-driven tweens owned by note views: a blinking alpha, a one-shot scale pulse, and fade-outs of alpha
// and of scale. The owner calls Tick() once per frame; each uses that frame's scaled duration.
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/alpha_target.h"

namespace Kovo {

// Alpha going back and forth between two values, one leg per `duration`.
class BlinkAction {
 public:
  BlinkAction(Platform::IAlphaTarget* target, float alphaFrom, float alphaTo, float duration);
  void Begin();
  // Deactivates and restores the alpha the target had when the tween was made.
  void Stop();
  void Tick();
  bool Active() const { return _activated; }

 private:
  float _alphaFrom, _alphaTo, _timeToBlink;
  float _timeAcumToBlink = 0;
  bool _isIncreasing = false;  // the first blink starts by going down
  bool _activated = false;
  Platform::IAlphaTarget* _target;
  float _originalAlpha;
};

// One pulse: grows from `from` to `to`, shrinks back, then stops and restores the original scale.
class BlinkScale {
 public:
  BlinkScale(Platform::GameObject* target, Platform::Vector3 from, Platform::Vector3 to, float timeToExpand, float timeToReduce);
  // Starts a pulse unless one is running.
  void Begin();
  void Stop();
  void Tick();
  bool Active() const { return _active; }

 private:
  Platform::Vector3 _from, _to;
  float _timeToExpand, _timeToReduce;
  float _timeAcumToBlink = 0;
  bool _isIncreasing = true;
  bool _active = false;
  Platform::GameObject* _target;
  Platform::Vector3 _originalValue;
};

// Alpha from the target's current value to 0 over `duration`.
class FadeOutAlpha {
 public:
  FadeOutAlpha(Platform::IAlphaTarget* target, float duration);
  void Begin();
  void Stop() { _activated = false; }
  void Tick();
  // Puts back the alpha remembered at construction.
  void Reset();
  bool Active() const { return _activated; }

 private:
  float _from, _to = 0, _time;
  float _timeAcum = 0;
  bool _activated = false;
  Platform::IAlphaTarget* _target;
  float _originalValue;
};

// Scale from the target's current value to zero over `duration` (0: at the first tick).
class FadeOutScale {
 public:
  FadeOutScale(Platform::GameObject* target, float duration);
  void Begin();
  void Stop() { _activated = false; }
  void Tick();
  void Reset();
  bool Active() const { return _activated; }

 private:
  Platform::Vector3 _from, _to{0, 0, 0};
  float _time;
  float _timeAcum = 0;
  bool _activated = false;
  Platform::GameObject* _target;
  Platform::Vector3 _originalValue;
};

}  // namespace Kovo
