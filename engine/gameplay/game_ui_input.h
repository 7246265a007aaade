#pragma once
// Receives the touch events of the three pressdown buttons with their lane and forwards them to the input
// judge and to the buttons' looks. The scene binds the four handlers of each button (its touch area) to
// its lane; the autoplay driver uses the same handlers.
#include <array>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo {

class ButtonControllerScript;
class GameEngine;
class GameInputChecker;

class GameUIInput : public Platform::Component {
 public:
  static constexpr int kLanes = 3;

  // A finger goes down on the button of lane `index`; notes are judged only while the engine is playing.
  void ButtonPressDown(int index);
  // A lane key goes down: a press that also slides into the next note of a chain being followed.
  void ButtonKeyDown(int index);
  // The finger is lifted.
  void ButtonPressUp(int index);
  // A finger already on the screen slides onto the button (judged in every engine state).
  void ButtonPressEnter(int index);
  // A finger slides off the button: the same as lifting it.
  void ButtonPressLeave(int index) { ButtonPressUp(index); }

  // The buttons by lane (found when the component starts).
  const std::array<ButtonControllerScript*, kLanes>& buttonControllers() const { return _buttonControllers; }

 protected:
  void Start() override;

 private:
  bool Ready();
  ButtonControllerScript* Button(int index) const;
  bool Playing() const;
  void Down(int index, bool fromKey);

  GameEngine* m_GameEngine = nullptr;
  GameInputChecker* m_GameInputChecker = nullptr;
  std::array<ButtonControllerScript*, kLanes> _buttonControllers{};
  bool _started = false;
  Platform::Subscription _largeReleased;
  Platform::Subscription _releasedOnResume;
};

}  // namespace Kovo
