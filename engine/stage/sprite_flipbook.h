#pragma once
// Cycles a sprite renderer through a list of frames at a fixed rate (the stage fire's loop). Frames only
// advance while the renderer can be seen, so a hidden fire costs nothing.
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class Sprite;
class SpriteRenderer;
}  // namespace Platform

namespace Kovo {

class SpriteFlipbook : public Platform::Component {
 public:
  // The frames in playing order, and how many are shown per second of game time.
  std::vector<std::shared_ptr<Platform::Sprite>> frames;
  float framesPerSecond = 12;
  // The renderer to drive; the object's own when not set.
  Platform::SpriteRenderer* target = nullptr;

  int CurrentFrame() const { return _frame; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _elapsed = 0;
  int _frame = 0;
};

}  // namespace Kovo
