#pragma once
// Holds the game scene's background animation (the drifting, twinkling stars behind the fretboard) still
// while the game is paused and lets it run again when play resumes. The pause keeps the time scale at 1,
// so the animator's own speed is what stops it.
#include "engine/gameplay/game_engine.h"
#include "platform/core/component.h"

namespace Platform {
class Animator;
}  // namespace Platform

namespace Kovo {

class StarsBgAnimator : public Platform::Component {
 public:
  // The background's animator; the one on this object when the scene gives none.
  Platform::Animator* m_Animator = nullptr;

  // The engine state seen last (INIT_COUNTING before any).
  GameEngine::GameState LastGameState() const { return m_LastGameState; }

 protected:
  void Start() override;
  void Update() override;

 private:
  GameEngine::GameState m_LastGameState = GameEngine::GameState::INIT_COUNTING;
};

}  // namespace Kovo
