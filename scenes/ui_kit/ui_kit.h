#pragma once
// The interface kit every scene builder composes its screens from: elements placed in their parent's
// rectangle, pictures of the content set (nine-sliced where the art lists borders), texts that keep inside
// their boxes in every language, popups, buttons with their labels, toggles and sliders, and the content set's sounds. A screen
// built from these looks and behaves like the others, and a change of style is made in one place.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/text_anchor.h"
#include "scenes/ui_kit/ui_looks.h"
#include "scenes/ui_kit/ui_place.h"
#include "scenes/ui_kit/ui_text.h"

namespace Platform {
class AudioClip;
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class RichLabel;
class Slider;
class Sprite;
class Transform;
}  // namespace Platform

namespace Kovo {

class ButtonToggle;

class UiKit {
 public:
  using PictureLook = UiPictureLook;
  using TextStyle = UiTextStyle;
  using CaptionLook = UiCaptionLook;
  using ToggleArt = UiToggleArt;

  // ---- Elements -------------------------------------------------------------------------------------------

  // A root canvas over the whole portrait screen; higher sorting orders draw over lower ones.
  static Platform::Canvas& Canvas(const std::string& name, int sortingOrder = 0);

  // Gives an object its place (adding the rect it needs).
  static Platform::RectTransform& Place(Platform::GameObject& object, const UiPlace& place);
  // A new empty element at its place: a group to lay out, or a rect to put components on.
  static Platform::GameObject& Element(const std::string& name, Platform::Transform& parent, const UiPlace& place);
  // A new empty element over the whole parent.
  static Platform::GameObject& Fill(const std::string& name, Platform::Transform& parent);

  // ---- Pictures -------------------------------------------------------------------------------------------

  // An interface picture of the content set ("ui/btn_next") at the canvas' scale, with its borders.
  static std::shared_ptr<Platform::Sprite> Sprite(std::string_view resourcePath);
  // A picture element; nine-sliced when the art lists borders for it.
  static Platform::Image& Picture(const std::string& name, Platform::Transform& parent, std::string_view resourcePath,
                                  const UiPlace& place, const PictureLook& look = {});
  // The same picture on an existing element.
  static Platform::Image& AddPicture(Platform::GameObject& object, std::string_view resourcePath,
                                     const PictureLook& look = {});
  // A flat colour over the element: a bar's fill, a clickable area, a picture the screen sets later.
  static Platform::Image& AddFlat(Platform::GameObject& object, Platform::Color color, bool catchesPointers = false);

  // ---- Texts ----------------------------------------------------------------------------------------------

  // A text element; its box is the place's rect. A key's text is shown in the language of the run, in the
  // language's font.
  static Platform::RichLabel& Text(const std::string& name, Platform::Transform& parent, const UiText& text,
                                   const UiPlace& place, const TextStyle& style);
  // The same text on an existing element.
  static Platform::RichLabel& AddText(Platform::GameObject& object, const UiText& text, const TextStyle& style);

  // ---- Buttons --------------------------------------------------------------------------------------------
  // Buttons, switches, tabs and sliders lay out their parts by the place's size: give them a place with a
  // size (one anchor point), not one stretched over the parent.

  // A picture that runs `onClick` when clicked.
  static Platform::Button& PictureButton(const std::string& name, Platform::Transform& parent, std::string_view art,
                                         const UiPlace& place, std::function<void()> onClick,
                                         const PictureLook& look = {});
  // A text tied under an element (a round button's caption): its top edge `gap` below the element's bottom.
  static Platform::RichLabel& Caption(Platform::Transform& element, const UiText& text, Platform::Vector2 size,
                                      float gap, const TextStyle& style);
  // A round picture button ("ui/btn_next"), with `caption` under it when not empty.
  static Platform::Button& RoundButton(const std::string& name, Platform::Transform& parent, std::string_view art,
                                       const UiPlace& place, const UiText& caption, std::function<void()> onClick,
                                       const CaptionLook& look = {});
  // A wide nine-slice button ("ui/btn_wide_green") with its text on it, on one line.
  static Platform::Button& WideButton(const std::string& name, Platform::Transform& parent, std::string_view art,
                                      const UiPlace& place, const UiText& text, std::function<void()> onClick);

  // ---- Popups ---------------------------------------------------------------------------------------------

  // A full-screen shade that catches every pointer under a popup.
  static constexpr Platform::Color kDimTone{0, 0, 0.03f};
  static Platform::Image& Dimmer(Platform::Transform& parent, float alpha, Platform::Color tone = kDimTone);
  // A nine-sliced panel ("ui/popup_panel") that holds a popup's content.
  static Platform::Image& Panel(const std::string& name, Platform::Transform& parent, const UiPlace& place,
                                std::string_view art = "ui/popup_panel");
  // A title on a ribbon ("ui/popup_header") across the top of a panel, on the band between the ribbon's
  // borders or in `titlePlace` of the ribbon; returns the title text.
  static Platform::RichLabel& Ribbon(Platform::Transform& panel, const UiText& title, const UiPlace& place,
                                     const TextStyle& style, const std::optional<UiPlace>& titlePlace = std::nullopt);

  // ---- Toggles and sliders --------------------------------------------------------------------------------

  static constexpr ToggleArt kSwitchArt{"ui/switch_on", "ui/switch_off"};
  static constexpr ToggleArt kTabArt{"ui/toggle_on", "ui/toggle_off"};
  // A settings row: `label` on the left (when not empty) and an on/off switch at the right end, as high as
  // the row. The toggle is the switch; the screen sets its callbacks and state.
  static ButtonToggle& Switch(const std::string& name, Platform::Transform& parent, const UiPlace& place,
                              const UiText& label, const ToggleArt& art = kSwitchArt);
  // A tab (a difficulty, a song list's page) with its label on it, nine-sliced over its rect; put tabs in a
  // ButtonToggleGroup to make one of them the chosen one.
  static ButtonToggle& Tab(const std::string& name, Platform::Transform& parent, const UiPlace& place,
                           const UiText& label, const ToggleArt& art = kTabArt);
  // A horizontal slider: a track ("ui/progress_bg"), a fill that grows with the value inside the track's
  // "fill" area ("ui/progress_fill") and a knob ("ui/slider_knob") that follows it; range 0..1.
  static Platform::Slider& Slider(const std::string& name, Platform::Transform& parent, const UiPlace& place,
                                  std::function<void(float)> onChange);

  // ---- Sounds ---------------------------------------------------------------------------------------------

  // A sound of the content set ("sounds/star_pop"), shared while any source holds it; null (reported once)
  // when missing or unreadable.
  static std::shared_ptr<Platform::AudioClip> Sound(std::string_view resourcePath);
};

}  // namespace Kovo
