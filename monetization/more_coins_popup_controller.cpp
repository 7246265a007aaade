/*
 * Offers coins for a rewarded video and turns the video's outcome into a payment and a closing
 * popup. Show fills the message and starts the animation, OnAccept hands two callbacks to
 * AdsImplementation, and each way of closing ends in Hide, which tells the opener through OnHide.
 * While a video is awaited, _waitingForVideo keeps the back key from closing the popup.
 */
#include "monetization/more_coins_popup_controller.h"

#include "data/save_data.h"
#include "engine/config/configurator.h"
#include "monetization/ads_implementation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_label.h"

namespace Kovo {

void MoreCoinsPopupController::Awake() {
  // No OnDestroy resets this token: it ends with the member itself, and later outcomes then fail
  // to lock it.
  _alive = std::make_shared<MoreCoinsPopupController*>(this);
  _animator = GetComponent<Platform::Animator>();
  ReadMessagePattern();
}

// Must run before the first Show with that label: Show overwrites the text, and a pattern read
// afterwards would hold a number instead of "{0}".
void MoreCoinsPopupController::ReadMessagePattern() {
  if (txtMessage) _messagePattern = txtMessage->Text();
}

void MoreCoinsPopupController::Show() {
  const Engine::Config::Configurator* config = Engine::Config::Configurator::Instance();
  const int coins = config ? config->CoinsEarneadPerVideoWatched() : 0;
  if (txtMessage) {
    std::string text = _messagePattern;
    // Replaces the three characters of the first "{0}": "Watch a video and get {0} coins" with 20
    // becomes "Watch a video and get 20 coins". A pattern without the mark is shown unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(coins));
    txtMessage->SetText(text);
  }
  // The message is already refreshed by now, so a repeated Show updates the amount and only draws
  // attention to the open popup.
  if (_isVisible) {
    Focus();
    return;
  }
  if (fadePanel) fadePanel->SetEnabled(true);
  if (fadePanelButton) fadePanelButton->SetEnabled(true);
  if (_animator) _animator->SetTrigger("show");
  _isVisible = true;
}

void MoreCoinsPopupController::Focus() {
  if (_animator) _animator->SetTrigger("focus");
}

void MoreCoinsPopupController::Hide(bool canceled) {
  // A call on a closed popup stops here, so a video outcome arriving after a cancel raises no
  // second OnHide.
  if (!_isVisible) return;
  if (_animator) _animator->SetTrigger("hide");
  if (fadePanel) fadePanel->SetEnabled(false);
  if (fadePanelButton) fadePanelButton->SetEnabled(false);
  OnHide.Raise(canceled);
  _isVisible = false;
}

void MoreCoinsPopupController::OnAccept() {
  AdsImplementation* ads = AdsImplementation::Instance();
  if (!ads) {
    // Without the ads component no video can come: the offer closes as declined rather than hanging open.
    Platform::Log::Warning("MoreCoinsPopupController: no ads component; the offer closes");
    Hide(true);
    return;
  }
  // The answer comes frames later, perhaps after this popup's scene went: it holds only the token.
  _waitingForVideo = true;
  std::weak_ptr<MoreCoinsPopupController*> alive = _alive;
  ads->ShowRewarded(
      [alive] {
        // Paid before the token is tested, so an earned reward counts even when the popup has
        // gone; only the closing depends on it.
        if (SaveData* save = SaveData::Instance()) save->AddCoinsRewardedVideo();
        if (auto self = alive.lock()) {
          (*self)->_waitingForVideo = false;
          (*self)->Hide(false);
        }
      },
      [alive] {
        if (auto self = alive.lock()) {
          (*self)->_waitingForVideo = false;
          (*self)->Hide(true);
        }
      });
}

void MoreCoinsPopupController::OnCancel() { Hide(true); }

void MoreCoinsPopupController::PlaySoundButton() {
  if (buttonSound) buttonSound();
}

void MoreCoinsPopupController::Update() {
  // While the video runs the back key belongs to it; the outcome closes the popup.
  if (!_waitingForVideo && Platform::Input::BackKeyDown() && gameObject().ActiveInHierarchy()) Hide(true);
}

}  // namespace Kovo
