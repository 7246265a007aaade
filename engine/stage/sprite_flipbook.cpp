/*
 * Turns elapsed game time into whole frame steps and shows the resulting sprite, carrying the
 * remainder into the next update.
 */
#include "engine/stage/sprite_flipbook.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace Kovo {

void SpriteFlipbook::Awake() {
  if (!target) target = GetComponent<Platform::SpriteRenderer>();
  if (target && !frames.empty()) target->sprite = frames.front();
}

void SpriteFlipbook::Update() {
  if (!target || frames.size() < 2 || framesPerSecond <= 0 || target->color.a <= 0) return;
  _elapsed += Platform::Time::DeltaTime();
  const float frameTime = 1.0f / framesPerSecond;
  if (_elapsed < frameTime) return;
  // At 12 frames per second, a 0.2 s update steps two frames and keeps about 0.033 s.
  while (_elapsed >= frameTime) {
    _elapsed -= frameTime;
    _frame = (_frame + 1) % static_cast<int>(frames.size());
  }
  target->sprite = frames[static_cast<size_t>(_frame)];
}

}  // namespace Kovo
