/*
 * Turns presses, releases and slides on a lane into calls to the input judge and to that lane's
 * button. Every handler passes through Ready, which runs the setup on demand, and records the lane
 * as held or free before it asks the judge about a note. A note returned by the judge makes the
 * button play or stop its effect; null leaves the effects alone. Two judge events subscribed
 * during setup also stop effects, picking the button by the note's string.
 */
#include "engine/gameplay/game_ui_input.h"

#include <vector>

#include "engine/gameplay/button_controller_script.h"
#include "engine/gameplay/game_engine.h"
#include "engine/gameplay/game_input_checker.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace Kovo {

void GameUIInput::Start() {
  // Ready may already have run this before the component's own first frame; a second pass would
  // subscribe the effect handlers again.
  if (_started) return;
  std::vector<ButtonControllerScript*> buttons;
  Platform::World::Current().ForEachLoadedScene([&](Platform::Scene& scene) {
    for (Platform::GameObject* root : scene.Roots()) root->GetComponentsInChildren(buttons, true);
  });
  // The first button found for a lane keeps it, and later ones with the same stringIndex are
  // ignored. An index outside 0 to 2 is skipped, which keeps the array access in range.
  for (ButtonControllerScript* button : buttons)
    if (button->stringIndex >= 0 && button->stringIndex < kLanes && !_buttonControllers[static_cast<size_t>(button->stringIndex)])
      _buttonControllers[static_cast<size_t>(button->stringIndex)] = button;
  m_GameEngine = GameEngine::instance();
  m_GameInputChecker = GameInputChecker::Instance();
  if (m_GameInputChecker) {
    auto stopEffects = [this](const Engine::SongsData::NoteInfo& note) {
      if (ButtonControllerScript* button = Button(note.stringPos)) button->StopEffectsOnString(note);
    };
    _largeReleased = m_GameInputChecker->OnLargeReleased.Subscribe(stopEffects);
    _releasedOnResume = m_GameInputChecker->OnReleasedOnResume.Subscribe(stopEffects);
  }
  _started = true;
}

bool GameUIInput::Ready() {
  // Presses may come before this component's first frame (a test, the autoplay driver).
  if (!_started) Start();
  // Both pointers are required, since the handlers and Playing dereference them without a further
  // check.
  return m_GameEngine && m_GameInputChecker;
}

ButtonControllerScript* GameUIInput::Button(int index) const {
  return index >= 0 && index < kLanes ? _buttonControllers[static_cast<size_t>(index)] : nullptr;
}

bool GameUIInput::Playing() const { return m_GameEngine->ActualState() == GameEngine::GameState::PLAYING; }

void GameUIInput::ButtonPressDown(int index) { Down(index, false); }

void GameUIInput::ButtonKeyDown(int index) { Down(index, true); }

void GameUIInput::Down(int index, bool fromKey) {
  if (!Ready()) return;
  // The held state and the pressed look are set before the Playing test, so they follow the finger
  // even while no notes are judged.
  m_GameInputChecker->SetLaneHeld(index, true);
  ButtonControllerScript* button = Button(index);
  if (button) button->Pressed();
  if (!Playing()) return;
  const auto* note = fromKey ? m_GameInputChecker->InputKeyDown(index) : m_GameInputChecker->InputPressDown(index);
  if (note && button) button->PlayEffect(*note);
}

void GameUIInput::ButtonPressUp(int index) {
  if (!Ready()) return;
  m_GameInputChecker->SetLaneHeld(index, false);
  ButtonControllerScript* button = Button(index);
  if (button) button->Released();
  if (!Playing()) return;
  if (const auto* note = m_GameInputChecker->InputPressReleased(index)) {
    if (button) button->StopEffectsOnString(*note);
  }
}

void GameUIInput::ButtonPressEnter(int index) {
  if (!Ready()) return;
  m_GameInputChecker->SetLaneHeld(index, true);
  // Unlike Down, the button takes its pressed look only when the slide yields a note; the lane
  // counts as held either way.
  if (const auto* note = m_GameInputChecker->InputSlideIn(index)) {
    if (ButtonControllerScript* button = Button(index)) {
      button->Pressed();
      button->PlayEffect(*note);
    }
  }
}

}  // namespace Kovo
