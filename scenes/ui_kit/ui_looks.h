#pragma once
// How the interface kit's pieces look: pictures, texts, captions and toggles.
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/font_material.h"
#include "platform/ui/text_anchor.h"

namespace Kovo {

// The game's text colours beside white: gold for titles and counts, sky blue for captions and messages.
namespace UiPalette {
inline constexpr Platform::Color kGold{1, 0.92f, 0.6f};
inline constexpr Platform::Color kSky{0.66f, 0.87f, 1.0f};
}  // namespace UiPalette

// How a picture is shown.
struct UiPictureLook {
  Platform::Color tint = Platform::Color::White();
  // Drawn instead when the content set lacks the picture, so the screen still shows where it belongs.
  Platform::Color fallback{0.2f, 0.2f, 0.3f};
  // A picture without borders keeps its proportions, centred in its rect; otherwise it fills the rect.
  bool keepAspect = true;
  // The picture takes the pointers that reach it (buttons; a popup's dimmer stops them reaching below).
  bool catchesPointers = false;
};

// How a text looks.
struct UiTextStyle {
  float size = 48;
  Platform::Color color = Platform::Color::White();
  Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter;
  bool bold = true;
  // Lines break at the box's width.
  bool wrap = true;
  // The text shrinks to keep inside its box (see Label::SetFitToRect).
  bool fit = true;
  // Outline and shadow; the default material has neither.
  Platform::FontMaterial material;

  // An outline `outline` canvas units wide in a dark ink with a soft shadow down and to the right: titles,
  // captions and values of the menus and results screens.
  static UiTextStyle Outlined(float size, Platform::Color color = Platform::Color::White(),
                              Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter, float outline = 4);
  // The HUD's counters and titles over the moving stage: one line, an outline and a shadow straight down
  // that grow with the size.
  static UiTextStyle Counter(float size, Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter,
                             Platform::Color color = Platform::Color::White());
};

// How a round button's caption looks: its box (a width of 0 is the button's plus 120), its gap below the
// button and its style.
struct UiCaptionLook {
  Platform::Vector2 size{0, 60};
  float gap = 4;
  UiTextStyle style = UiTextStyle::Outlined(40, Platform::Color::White(), Platform::TextAnchor::MiddleCenter, 3);
};

// The pictures of a toggle's two states.
struct UiToggleArt {
  std::string_view on;
  std::string_view off;
};

}  // namespace Kovo
