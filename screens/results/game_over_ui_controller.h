#pragma once
// The lost-song screen: back to the song list, or the same song again. The back key (Escape or Backspace),
// honoured 0.5 s after the screen starts, leads to the song list.
#include "platform/core/component.h"

namespace Kovo {

class GameOverUIController : public Platform::Component {
 public:
  static constexpr float kBackKeyDelay = 0.5f;
  static constexpr const char* kGameScene = "GameScene";
  static constexpr const char* kClassicMusicSelection = "ClassicMusicSelection";

  // Button handlers.
  void OnMenuButtonPressed();
  void OnRestartButtonPressed();

  // A scene change has been asked for; the screen takes no more requests.
  bool Leaving() const { return _leaving; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Leave(const char* scene);

  bool _backKeyEnabled = false;
  bool _leaving = false;
};

}  // namespace Kovo
