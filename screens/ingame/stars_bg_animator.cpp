#include "screens/ingame/stars_bg_animator.h"

#include "platform/render/animator.h"

namespace Kovo {

void StarsBgAnimator::Start() {
  if (!m_Animator) m_Animator = GetComponent<Platform::Animator>();
}

void StarsBgAnimator::Update() {
  const GameEngine* engine = GameEngine::instance();
  if (!engine || !m_Animator) return;
  const GameEngine::GameState state = engine->ActualState();
  if (state == m_LastGameState) return;
  // Counting in and the won state leave the animation as it is.
  if (state == GameEngine::GameState::PLAYING) m_Animator->speed = 1;
  else if (state == GameEngine::GameState::PAUSED) m_Animator->speed = 0;
  m_LastGameState = state;
}

}  // namespace Kovo
