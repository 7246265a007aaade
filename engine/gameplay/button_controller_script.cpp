/*
 * Shows on one lane's button what the player does there: a smaller scale while pressed, a flash
 * and particles for a played note, and colours that follow special mode. Start caches the button's
 * parts and subscribes to the engine's special mode events, which then drive ChangeSkinParticles.
 * PlayEffect records in _particlesInUse the list it started, and the stop methods act on that list
 * alone.
 */
#include "engine/gameplay/button_controller_script.h"

#include <string>

#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace Kovo {

namespace {
const std::string kPressedTrigger = "BtnPressed";
}  // namespace

void ButtonControllerScript::Start() {
  if (button) {
    // Pressed multiplies this resting scale, not the current one, so repeated presses do not
    // shrink the button further.
    _normalScale = button->transform().localScale;
    _animatorPressedEffect = button->GetComponent<Platform::Animator>();
    _buttonRenderer = button->GetComponent<Platform::SpriteRenderer>();
  }
  ChangeSkinParticles(LaneColor());
  if (GameEngine* engine = GameEngine::instance()) {
    // The special colour is read from the session when the mode starts, and LaneColor is asked
    // again when it ends.
    _specialStart = engine->specialModeController().OnSpecialModeActivated.Subscribe([this] {
      if (const SessionData* session = SessionData::Instance()) ChangeSkinParticles(session->colorParticleSpecialNote);
    });
    _specialEnd = engine->specialModeController().OnSpecialModeEnd.Subscribe([this] { ChangeSkinParticles(LaneColor()); });
  }
  SetSpecialModeSkin(false);
}

Platform::Color ButtonControllerScript::LaneColor() const {
  const SessionData* session = SessionData::Instance();
  if (!session || stringIndex < 0 || stringIndex >= 3) return Platform::Color::White();
  return session->colorParticlesInButtons[static_cast<size_t>(stringIndex)];
}

void ButtonControllerScript::Pressed() {
  _pressed = true;
  if (button) button->transform().localScale = _normalScale * pressedScale;
}

void ButtonControllerScript::Released() {
  _pressed = false;
  if (button) button->transform().localScale = _normalScale;
}

void ButtonControllerScript::PlayEffect(const Engine::SongsData::NoteInfo& noteInfo) {
  const bool shortEffect = noteInfo.isNormalNote() || noteInfo.isStarNote() || noteInfo.isFinishConnectedNote() ||
                           noteInfo.IsChildInOtherString();
  if (shortEffect) {
    if (_animatorPressedEffect) _animatorPressedEffect->SetTrigger(kPressedTrigger);
    if (noteInfo.isStarNote()) {
      for (auto* particles : particlesSpecialNote)
        if (particles) particles->Play();
      _particlesInUse = &particlesSpecialNote;
    } else {
      // A plain flash starts no particles, so a later stop has nothing to act on.
      _particlesInUse = nullptr;
    }
    return;
  }
  _particlesInUse = &PressedParticles;
  if (_animatorPressedEffect) _animatorPressedEffect->SetTrigger(kPressedTrigger);
  for (auto* particles : PressedParticles)
    if (particles) particles->Play();
}

void ButtonControllerScript::StopParticlesInUse() {
  if (!_particlesInUse) return;
  for (auto* particles : *_particlesInUse)
    if (particles) particles->Stop();
}

void ButtonControllerScript::StopEffectsOnString(const Engine::SongsData::NoteInfo& noteInfo) {
  // A star note's burst is left to play out after the finger lifts.
  if (!noteInfo.isStarNote()) StopParticlesInUse();
}

void ButtonControllerScript::SetSpecialModeSkin(bool inSpecialMode) {
  const SessionData* session = SessionData::Instance();
  if (!_buttonRenderer || !session) return;
  std::shared_ptr<Platform::Sprite> sprite;
  if (inSpecialMode) sprite = session->sprBtnStringSpecial;
  else if (stringIndex >= 0 && static_cast<size_t>(stringIndex) < session->sprBtnStrings.size())
    sprite = session->sprBtnStrings[static_cast<size_t>(stringIndex)];
  // Without a picture for the lane or the mode, the current sprite stays.
  if (sprite) _buttonRenderer->sprite = sprite;
}

void ButtonControllerScript::Reset() {
  StopParticlesInUse();
  SetSpecialModeSkin(false);
  ChangeSkinParticles(LaneColor());
}

void ButtonControllerScript::ChangeSkinParticles(Platform::Color color) {
  // _lastColor starts as Clear, so _hasColor is what lets the first call through even for that
  // colour.
  if (_hasColor && color == _lastColor) return;
  _hasColor = true;
  _lastColor = color;
  const SessionData* session = SessionData::Instance();
  if (particlesDuringSpecialMode && session) particlesDuringSpecialMode->sprite = session->sprSpecialModeBarPick;
  // Each renderer keeps its own alpha, while the particles below take the colour whole.
  for (auto* renderer : sprToChangeColor)
    if (renderer) renderer->color = color.WithAlpha(renderer->color.a);
  for (auto* particles : particlesToChangeColor)
    if (particles) particles->startColor = color;
}

}  // namespace Kovo
