/*
 * Counts down in a coroutine that shows a number, starts its effects, waits and steps to the next,
 * while Update separately moves the life bar through the share BeginFill set for that number.
 * StartAnimation launches the coroutine, and OnCountdownEnd is raised after the last number.
 */
#include "screens/ingame/countdown_animation_controller.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Kovo {

namespace {
// Each number stays this many times its animation's length.
constexpr float kStepFactor = 1.2f;
}  // namespace

float CountdownAnimationController::StepLength() const {
  if (!animator || !animator->Controller() || animator->Controller()->AnimationClips().empty()) return 0;
  return animator->Controller()->AnimationClips().front()->Length();
}

void CountdownAnimationController::StartAnimation(int startingNumber) {
  // A count still running is cancelled first; two routines would both decrement m_Counter.
  StopRoutine(_steps);
  m_Counter = startingNumber;
  m_StartCounter = startingNumber;
  _steps = StartRoutine(Steps());
}

Platform::Routine CountdownAnimationController::Steps() {
  while (true) {
    const float length = StepLength();
    if (text) text->SetText(std::to_string(m_Counter));
    if (animator) animator->SetTrigger("play_count");
    if (m_LifeBarImage && m_AnimateSlider) BeginFill(m_Counter, length * m_CounterTimeMod);
    if (m_AudioPerSecond) m_AudioPerSecond->Play();
    co_await Platform::WaitSeconds(length * kStepFactor);
    --m_Counter;
    // The test follows the step, so a start of 3 shows 3, 2 and 1, and a start of 0 still shows
    // one number.
    if (m_Counter < 1) break;
  }
  StopAnimation();
  OnCountdownEnd.Raise();
}

// The routine is not cancelled here: after a call during a wait, the count ends with that wait and
// still raises OnCountdownEnd.
void CountdownAnimationController::StopAnimation() {
  if (text) text->SetEnabled(false);
  m_Counter = 0;
}

void CountdownAnimationController::BeginFill(int number, float seconds) {
  const float start = static_cast<float>(std::max(m_StartCounter, 1));
  // Counting from 3, number 3 covers 0 to 1/3, number 2 covers 1/3 to 2/3, and number 1 ends at 1.
  _fillMin = 1.0f - static_cast<float>(number) / start;
  _fillMax = 1.0f - static_cast<float>(number - 1) / start;
  _fillElapsed = 0;
  _fillDuration = seconds;
  _filling = true;
}

void CountdownAnimationController::Update() {
  if (!_filling || !m_LifeBarImage) return;
  _fillElapsed += Platform::Time::DeltaTime();
  // A zero duration counts as finished, which avoids dividing by zero.
  const float done = _fillDuration > 0 ? _fillElapsed / _fillDuration : 1.0f;
  if (done >= 1.0f) {
    m_LifeBarImage->SetFillAmount(_fillMax);
    _filling = false;
    return;
  }
  m_LifeBarImage->SetFillAmount(std::clamp(done, _fillMin, _fillMax));
}

void CountdownAnimationController::OnDisable() {
  // The steps stop with the object; a fill begun by a cancelled step stops with them.
  StopRoutine(_steps);
  _filling = false;
}

}  // namespace Kovo
