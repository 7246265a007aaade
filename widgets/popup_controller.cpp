#include "widgets/popup_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace Kovo {

bool PopupController::IsVisible() const { return gameObject().ActiveInHierarchy(); }

void PopupController::Show() {
  _shownFrame = Platform::Time::FrameCount();
  gameObject().SetActive(true);
  OnShown();
  if (onShow) onShow();
}

void PopupController::Hide() {
  gameObject().SetActive(false);
  if (onHide) {
    // The handler may replace itself (a screen sets the next hide handler from inside it).
    auto handler = onHide;
    handler();
  }
}

void PopupController::Update() {
  // The back key that opened the popup (a screen's back key shows its exit popup) does not close it again.
  if (_shownFrame == Platform::Time::FrameCount()) return;
  if (!_blockBackButton && Platform::Input::BackKeyDown()) Hide();
}

}  // namespace Kovo
