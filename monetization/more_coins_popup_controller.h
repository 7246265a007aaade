#pragma once
// The popup that offers a rewarded video for coins (the in-game coins button opens it). Accepting shows the
// video; an earned one adds the video's coins and closes the popup, a declined one closes it with nothing.
// Whoever opened it hears OnHide: true when it closed without a reward.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class Animator;
class Button;
class Image;
class RichLabel;
}  // namespace Platform

namespace Kovo {

class MoreCoinsPopupController : public Platform::Component {
 public:
  // Set by the scene: the dimming image and its button, the message (a pattern with "{0}" for the coins),
  // and the interface button sound.
  Platform::Image* fadePanel = nullptr;
  Platform::Button* fadePanelButton = nullptr;
  Platform::RichLabel* txtMessage = nullptr;
  std::function<void()> buttonSound;

  Platform::Event<bool> OnHide;
  bool IsVisible() const { return _isVisible; }

  void Show();
  void Hide(bool canceled);
  void OnAccept();
  void OnCancel();
  void Focus();
  void PlaySoundButton();
  // Takes the message's current text as its pattern (the scene calls it once the message is set).
  void ReadMessagePattern();

 protected:
  void Awake() override;
  void Update() override;

 private:
  Platform::Animator* _animator = nullptr;
  // The message as the scene wrote it: each Show formats this, so a second Show still finds "{0}".
  std::string _messagePattern;
  bool _isVisible = false;
  bool _waitingForVideo = false;
  std::shared_ptr<MoreCoinsPopupController*> _alive;
};

}  // namespace Kovo
