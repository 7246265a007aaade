#pragma once
// The object templates of the stage: the three note views and the fret bar, registered as builders under
// the template keys the tuning names (noteNormalTemplate, noteLargeTemplate, noteConnectedTemplate,
// fretTemplate). Sizes are in world units of the fretboard.
#include <memory>

namespace Platform {
class Sprite;
}  // namespace Platform

namespace Kovo {

class NoteTemplates {
 public:
  // Diameter of a note head.
  static constexpr float kHeadSize = 1.2f;
  // Width of a fret bar (the fretboard's width).
  static constexpr float kFretWidth = 5.4f;
  // Draw order of the stage's renderers, back to front.
  static constexpr int kOrderBoard = 0, kOrderStrings = 1, kOrderFrets = 2, kOrderLines = 3, kOrderButtons = 4,
                       kOrderHeads = 5, kOrderEffects = 6;

  // Registers the four builders under the keys of the tuning in force (the built-in keys without a
  // configurator). Registering again replaces them.
  static void Register();

  // Pictures the templates use (content set or drawn stand-ins), shared.
  static std::shared_ptr<Platform::Sprite> HeadSprite();
  static std::shared_ptr<Platform::Sprite> NodeSprite();
  static std::shared_ptr<Platform::Sprite> HoldLineSprite();
  static std::shared_ptr<Platform::Sprite> HoldGlowSprite();
  static std::shared_ptr<Platform::Sprite> HoldEndSprite();
  static std::shared_ptr<Platform::Sprite> ConnectorSprite();
  static std::shared_ptr<Platform::Sprite> FretSprite();
};

}  // namespace Kovo
