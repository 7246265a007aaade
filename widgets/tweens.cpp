/*
 * Animates alpha or scale in steps driven by the caller: Begin arms a tween, and Tick adds the
 * frame time, turns it into progress 0..1 and writes the blended value. BlinkAction swings back
 * and forth until stopped, BlinkScale goes out and back once, and the fades run one way.
 * Constructors read the target's value so that Stop or Reset can restore it; with a null target
 * Tick does nothing.
 */
#include "widgets/tweens.h"

#include "platform/core/time.h"

namespace Kovo {
namespace {

// Progress of a leg; a zero duration completes at once.
float Progress(float elapsed, float duration) { return duration > 0 ? Platform::Clamp01(elapsed / duration) : 1.0f; }

Platform::Vector3 LerpVector(Platform::Vector3 a, Platform::Vector3 b, float t) {
  return {Platform::Lerp(a.x, b.x, t), Platform::Lerp(a.y, b.y, t), Platform::Lerp(a.z, b.z, t)};
}

}  // namespace

BlinkAction::BlinkAction(Platform::IAlphaTarget* target, float alphaFrom, float alphaTo, float duration)
    : _alphaFrom(alphaFrom), _alphaTo(alphaTo), _timeToBlink(duration), _target(target),
      _originalAlpha(target ? target->GetAlpha() : 1.0f) {}

// The direction is left as it was, so a restart repeats the interrupted leg from its beginning.
void BlinkAction::Begin() {
  _activated = true;
  _timeAcumToBlink = 0;
}

void BlinkAction::Stop() {
  _activated = false;
  if (_target) _target->SetAlpha(_originalAlpha);
}

void BlinkAction::Tick() {
  if (!_activated || !_target) return;
  _timeAcumToBlink += Platform::Time::DeltaTime();
  float t = Progress(_timeAcumToBlink, _timeToBlink);
  // Only the end points swap between legs: falling from 1 to 0.2 over 2 s, 0.5 s gives t = 0.25
  // and alpha 0.8.
  float alpha = _isIncreasing ? Platform::Lerp(_alphaFrom, _alphaTo, t) : Platform::Lerp(_alphaTo, _alphaFrom, t);
  _target->SetAlpha(Platform::Clamp01(alpha));
  if (t >= 1) {
    _isIncreasing = !_isIncreasing;
    _timeAcumToBlink = 0;
  }
}

BlinkScale::BlinkScale(Platform::GameObject* target, Platform::Vector3 from, Platform::Vector3 to, float timeToExpand,
                       float timeToReduce)
    : _from(from), _to(to), _timeToExpand(timeToExpand), _timeToReduce(timeToReduce), _target(target),
      _originalValue(target ? target->transform().localScale : Platform::Vector3::One()) {}

void BlinkScale::Begin() {
  // A repeated call is ignored, as restarting would make the scale jump back to _from.
  if (_active) return;
  _isIncreasing = true;
  _active = true;
  _timeAcumToBlink = 0;
}

void BlinkScale::Stop() {
  _active = false;
  if (_target) _target->transform().localScale = _originalValue;
}

void BlinkScale::Tick() {
  if (!_active || !_target) return;
  _timeAcumToBlink += Platform::Time::DeltaTime();
  if (_isIncreasing) {
    float t = Progress(_timeAcumToBlink, _timeToExpand);
    _target->transform().localScale = LerpVector(_from, _to, t);
    if (t >= 1) {
      _isIncreasing = false;
      _timeAcumToBlink = 0;
    }
  } else {
    float t = Progress(_timeAcumToBlink, _timeToReduce);
    _target->transform().localScale = LerpVector(_to, _from, t);
    // Ending through Stop leaves the scale read at construction, even if _from differs from it.
    if (t >= 1) Stop();
  }
}

// Members initialise in declaration order, so _from must stay declared before _originalValue,
// which copies it.
FadeOutAlpha::FadeOutAlpha(Platform::IAlphaTarget* target, float duration)
    : _from(target ? target->GetAlpha() : 1.0f), _time(duration), _target(target), _originalValue(_from) {}

void FadeOutAlpha::Begin() {
  if (_activated) return;
  _activated = true;
  _timeAcum = 0;
}

void FadeOutAlpha::Tick() {
  if (!_activated || !_target) return;
  _timeAcum += Platform::Time::DeltaTime();
  float t = Progress(_timeAcum, _time);
  _target->SetAlpha(Platform::Lerp(_from, _to, t));
  if (t >= 1) _activated = false;
}

// Does not end a running fade: the next Tick writes the alpha again.
void FadeOutAlpha::Reset() {
  if (_target) _target->SetAlpha(_originalValue);
}

FadeOutScale::FadeOutScale(Platform::GameObject* target, float duration)
    : _from(target ? target->transform().localScale : Platform::Vector3::One()), _time(duration), _target(target),
      _originalValue(_from) {}

void FadeOutScale::Begin() {
  if (_activated) return;
  _activated = true;
  _timeAcum = 0;
}

void FadeOutScale::Tick() {
  if (!_activated || !_target) return;
  _timeAcum += Platform::Time::DeltaTime();
  float t = Progress(_timeAcum, _time);
  _target->transform().localScale = LerpVector(_from, _to, t);
  if (t >= 1) _activated = false;
}

// A finished fade stays at _to until this brings back the scale read at construction.
void FadeOutScale::Reset() {
  if (_target) _target->transform().localScale = _originalValue;
}

}  // namespace Kovo
