#pragma once
// The popup that announces a rewarded interstitial: it counts down 3, 2, 1 and closes itself, marking that
// the video is to be shown; a close control closes it earlier without the video. The back key does not
// close it.
#include <string>

#include "platform/ui/rich_label.h"
#include "widgets/popup_controller.h"

namespace Kovo {

class PopupInterRewardedController : public PopupController {
 public:
  // Seconds the countdown starts from, and the remaining time at which it closes the popup.
  static constexpr float kCountdownSeconds = 4.0f;
  static constexpr float kCloseAtSeconds = 0.8f;

  // Scene references: the countdown and the message labels.
  Platform::RichLabel* TxtCountDown = nullptr;
  Platform::RichLabel* TxtMessage = nullptr;
  // Patterns of the two labels ("{0}": the seconds left, and the coins promised or the word "double").
  std::string _textButton = "Video starting in {0}..";
  std::string _textMessage = "receive {0} coins";
  std::string _textDouble = "double";

  // The countdown ran out: the video is to be shown.
  bool ShowInterRewarded() const { return _showInterRewarded; }
  // Coins promised; 0 means "double".
  int CantCoins = 0;

  float TimeCountDownRemaining() const { return _timeCountDownRemining; }

 protected:
  void Awake() override;
  void OnShown() override;
  void Update() override;

 private:
  void ShowSeconds(int seconds);

  float _timeCountDownRemining = 0;
  int _shownSeconds = -1;
  bool _showInterRewarded = false;
};

}  // namespace Kovo
