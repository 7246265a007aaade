#pragma once
// The continue offer shown when the meter empties and the player can pay for more: the price, a
// ten-second decision clock, and Yes / No. The scene starts the clock once the popup is shown and
// deactivates the popup once it is hidden.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class Animator;
class Label;
}  // namespace Platform

namespace Kovo {

class ContinuePopupController : public Platform::Component {
 public:
  // Seconds the player has to decide.
  static constexpr float kDecisionSeconds = 10.0f;

  // Triggers "Show" and "Hide".
  Platform::Animator* animatorController = nullptr;
  // The continue price.
  Platform::Label* m_TxtCoins = nullptr;
  // Seconds left to decide.
  Platform::Label* m_TxtCounter = nullptr;

  // The player accepted the continue.
  Platform::Event<> OnContinueBuyed;
  // The offer ended without a continue (declined or timed out).
  Platform::Event<> OnContinueEnded;

  // Activates the popup and plays its show animation.
  void Show();
  // Stops the clock and plays the hide animation.
  void Hide();
  // Starts the decision clock.
  void StartCounting();
  // The hide animation has finished: the popup goes away.
  void CompletedHidded();
  // A decline control of the layout.
  void ContinueDeclined();
  // The Yes and No buttons.
  void btnYes_Click();
  void btnNo_Click();
  void SetCoins(const std::string& text);
  void SetCounter(const std::string& text);

  bool Counting() const { return _counting; }
  float TimeLeft() const { return _timeLeft; }

 protected:
  // Shows the price; the popup wakes when it is first shown, so the price is there from its first frame.
  void Awake() override;
  void Update() override;

 private:
  float _timeLeft = 0;
  bool _counting = false;
  int _shownSeconds = -1;
};

}  // namespace Kovo
