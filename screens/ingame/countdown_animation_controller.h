#pragma once
// The three-two-one count before play and after every pause: shows each number with its animation, plays a
// tick per number, optionally fills the life bar a share per number, and tells when the count has run out.
// Deactivating its object cancels the steps still pending.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Platform {
class Animator;
class AudioSource;
class Image;
class Label;
}  // namespace Platform

namespace Kovo {

class CountdownAnimationController : public Platform::Component {
 public:
  // Plays the number animation (trigger "play_count"); its first clip's length paces the count.
  Platform::Animator* animator = nullptr;
  // Shows the current number.
  Platform::Label* text = nullptr;
  // Optional: the life bar's fill image, filled during a count that animates the slider.
  Platform::Image* m_LifeBarImage = nullptr;
  // Optional: played once per number.
  Platform::AudioSource* m_AudioPerSecond = nullptr;
  // Scales the bar-fill time of one step.
  float m_CounterTimeMod = 1.0f;

  // Raised when the count has run out.
  Platform::Event<> OnCountdownEnd;

  // Starts counting down from `startingNumber`.
  void StartAnimation(int startingNumber);
  // Whether the next steps fill the life bar.
  void SetAnimateSlider(bool animate) { m_AnimateSlider = animate; }
  // Hides the number and sets the counter to 0.
  void StopAnimation();

  int Counter() const { return m_Counter; }
  int StartCounter() const { return m_StartCounter; }
  bool AnimateSlider() const { return m_AnimateSlider; }
  // Seconds one number stays: the first clip's length (0 without an animator).
  float StepLength() const;
  // True while a count runs.
  bool Counting() const { return _steps.Running(); }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  Platform::Routine Steps();
  void BeginFill(int number, float seconds);

  int m_Counter = 3;
  int m_StartCounter = 3;
  bool m_AnimateSlider = false;
  Platform::RoutineHandle _steps;
  // The bar fill of the current number.
  bool _filling = false;
  float _fillMin = 0, _fillMax = 0, _fillElapsed = 0, _fillDuration = 0;
};

}  // namespace Kovo
