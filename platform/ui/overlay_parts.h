#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/ui/text_anchor.h"

namespace Platform {

class GameObject;
class Image;
class Label;
class RectTransform;
class Transform;

// The few pieces the platform's own overlays (toasts, the ad network's video, the game services' screens) are
// built from. They draw above every scene with their own looks, so they cannot use the game's interface kit,
// which sits far above the platform.
namespace OverlayParts {

// Gives the object a rect (adding one if it has none) placed by anchors, pivot, position and size.
RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size);
// A flat colour over the object's rect; `catchesTaps` stops taps from reaching what lies below.
Image& Fill(GameObject& object, Color color, bool catchesTaps);

struct TextLook {
  float fontSize = 40;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color color{1, 1, 1, 1};
};
// A wrapping label on the object in the default font, which never takes a tap.
Label& AddText(GameObject& object, const std::string& text, const TextLook& look);
// Makes the label's font smaller, step by step, until its text fits `box` or the font reaches `smallest`.
void ShrinkToFit(Label& label, Vector2 box, float smallest);
// The same for a text kept on one line, within its rect's width (a long name in some language).
void FitOneLine(Label& label, float smallest);

}  // namespace OverlayParts
}  // namespace Platform
