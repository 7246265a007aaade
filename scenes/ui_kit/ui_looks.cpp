/*
 * Builds the text styles on top of the UiTextStyle defaults, so whatever is not set here, such as
 * bold and fit, stays as declared there.
 */
#include "scenes/ui_kit/ui_looks.h"

namespace Kovo {

using Platform::Color;
using Platform::TextAnchor;

UiTextStyle UiTextStyle::Outlined(float size, Color color, TextAnchor alignment, float outline) {
  UiTextStyle style;
  style.size = size;
  style.color = color;
  style.alignment = alignment;
  // Without an outline the default material stays, so the shadow goes too.
  if (outline > 0)
    style.material = {"Outline", Color(0.05f, 0.05f, 0.12f, 1), outline, Color(0, 0, 0, 0.45f),
                      {outline * 0.75f, -outline * 0.75f}};
  return style;
}

UiTextStyle UiTextStyle::Counter(float size, TextAnchor alignment, Color color) {
  UiTextStyle style;
  style.size = size;
  style.color = color;
  style.alignment = alignment;
  style.wrap = false;
  // At size 126 the outline is 9 wide and the shadow drops 7.
  style.material = {"HudOutline", Color(0.05f, 0.03f, 0.08f, 1), size / 14, Color(0, 0, 0, 0.55f), {0, -size / 18}};
  return style;
}

}  // namespace Kovo
