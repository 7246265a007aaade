#pragma once
// The pictures of the game stage: a picture of the content set (a built-in resource found by its path),
// or, when the content set has none, a plain picture drawn here that still reads as what it stands for (a
// head in its string's colour, a star, a ring of a button, a hold line, a connector...). Each picture is
// made once and shared.
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace Platform {
class Sprite;
}  // namespace Platform

namespace Kovo {

class GameplayArt {
 public:
  // What a drawn stand-in looks like.
  enum class Shape {
    Head,      // a round note head with a light rim
    Star,      // a five-pointed star
    Button,    // a thick ring, the pressdown button
    Node,      // a small round head of a chain note after the first
    Line,      // a vertical bar with soft sides (hold line, connector, string)
    Glow,      // a soft round glow
    Bar,       // a horizontal bar with soft ends (fret, hit line, hold end, meter)
    Board,     // a dark rectangle with lighter edges (the fretboard, the HUD frame)
    Particle,  // a soft dot
  };
  // Which side of a content picture keeps the stand-in's size in the world (the other follows the
  // picture's proportions): the width for heads, buttons and bars, the length for lines.
  enum class Fit { Width, Height };
  // How the sprite is cut: the stand-in's size in pixels, its pivot and its pixels per world unit.
  struct Layout {
    int width = 128;
    int height = 128;
    Platform::Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    Fit fit = Fit::Width;
  };

  // The picture at a built-in resource path ("classic/note_0", "ui/hold_line"), cut with the layout's
  // pivot and sized in the world as the stand-in along the layout's fitted side; otherwise the stand-in
  // drawn in `color`.
  static std::shared_ptr<Platform::Sprite> Load(const std::string& resourcePath, Shape shape, Platform::Color color,
                                                const Layout& layout);
  // The drawn stand-in alone.
  static std::shared_ptr<Platform::Sprite> Draw(Shape shape, Platform::Color color, const Layout& layout,
                                                const std::string& name);
  // Forgets the shared pictures (they stay valid where they are used).
  static void ClearCache();
};

}  // namespace Kovo
