#include "screens/results/popup_inter_rewarded_controller.h"

#include <algorithm>

#include "localization/game_texts.h"
#include "platform/core/time.h"

namespace Kovo {

void PopupInterRewardedController::Awake() { SetBlockBackButton(true); }

void PopupInterRewardedController::OnShown() {
  _showInterRewarded = false;
  if (TxtMessage)
    TxtMessage->SetText(GameTexts::Fill(_textMessage, CantCoins > 0 ? std::to_string(CantCoins) : _textDouble));
  _timeCountDownRemining = kCountdownSeconds;
  _shownSeconds = -1;
  // The number the first frame will show, so the label never flashes a 4 nobody counts down from.
  ShowSeconds(static_cast<int>(kCountdownSeconds) - 1);
}

void PopupInterRewardedController::Update() {
  PopupController::Update();
  if (!IsVisible()) return;
  _timeCountDownRemining -= Platform::Time::DeltaTime();
  const bool runOut = _timeCountDownRemining <= kCloseAtSeconds;
  if (runOut) {
    _timeCountDownRemining = 0;
    _showInterRewarded = true;
  }
  // The last fifth of a second before the close would read 0 when truncated: it still reads 1, so the
  // player sees 3, 2, 1 and then the video.
  ShowSeconds(std::max(1, static_cast<int>(_timeCountDownRemining)));
  if (runOut) Hide();
}

void PopupInterRewardedController::ShowSeconds(int seconds) {
  // The text is only made again when the number changes.
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  if (TxtCountDown) TxtCountDown->SetText(GameTexts::Fill(_textButton, std::to_string(seconds)));
}

}  // namespace Kovo
