#pragma once
// The coins screen ("Store"): a rewarded video for free coins and the way back to the screen that opened it.
// While a video is asked for, the button waits and the back key is left to the video; an earned video pays
// its coins once, whether or not the screen is still there when the answer comes. The back key works 0.5
// seconds after the screen starts, like on its sister screens.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Platform {
class Button;
class RichLabel;
}  // namespace Platform

namespace Kovo {

class StoreController : public Platform::Component {
 public:
  static constexpr const char* kSceneName = "Store";

  // Set by the scene: the video button and the line under the offer that tells how the last video went.
  Platform::Button* btnWatchVideo = nullptr;
  Platform::RichLabel* txtStatus = nullptr;
  // The video button: plays a rewarded video; earned, it adds the video's coins.
  void ShowReward();
  // The back button (and the back key): the screen shown before this one, or the menu when there is none.
  void GoToLastMenu();

  bool WaitingForVideo() const { return _waitingForVideo; }
  // Where GoToLastMenu leads from a scene flow whose last change came from `previous`.
  static std::string LastMenu(const std::string& previous);
  // The coins one video gives (the tuning's), 0 without a tuning.
  static int VideoCoins();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowState(const std::string& status, bool canWatch);
  Platform::Routine EnableCancelButton();

  bool _waitingForVideo = false;
  bool _isEnableCancelButton = false;
  std::shared_ptr<StoreController*> _alive;
};

}  // namespace Kovo
