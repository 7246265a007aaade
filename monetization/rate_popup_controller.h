#pragma once
// The rating prompt of the results screen. Every few won songs (the tuning's TimesToShowRatePopup, counted
// across runs in the player record) it asks for one to five stars until the player has rated: four or five
// lead to the store page, one to three to a feedback mail, then a thanks page. The back key closes it.
#include <functional>

#include "platform/core/component.h"

namespace Platform {
class GameObject;
class InputField;
}  // namespace Platform

namespace Kovo {

class RatePopupStars;

class RatePopupController : public Platform::Component {
 public:
  // The prompt of the scene being shown, or nullptr when the scene has none. Published when it is made, not
  // when it wakes: the prompt starts hidden, and a hidden object wakes only when first shown.
  static RatePopupController* Instance() { return instance; }

  RatePopupController() { instance = this; }
  ~RatePopupController() override;

  // Set by the scene: the stars row, the four pages, the feedback text and the interface button sound.
  RatePopupStars* stars = nullptr;
  Platform::GameObject* PutStarsPopup = nullptr;
  Platform::GameObject* ThanksPopup = nullptr;
  Platform::GameObject* SendCommentPopup = nullptr;
  Platform::GameObject* RateOnStorePopup = nullptr;
  Platform::InputField* TxtComment = nullptr;
  std::function<void()> buttonSound;

  // Shows the stars page when its turn has come (and starts the count again); else counts one more call.
  void Show();
  // The stars page's accept.
  void EvaluateRate();
  // The store page's button.
  void OnRateNow();
  // The feedback page's send.
  void OnCommentSend();
  void Hide();
  void PlayButtonSound();
  // The prompt is showing.
  bool IsActive() const;
  // The stars given at the last accept.
  int StarsRated() const { return _starsRated; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  static inline RatePopupController* instance = nullptr;
  static void SetActive(Platform::GameObject* page, bool active);
  void MarkRated();

  int _starsRated = 0;
};

}  // namespace Kovo
