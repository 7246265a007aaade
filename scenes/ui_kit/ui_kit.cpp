/*
 * Makes the widgets that screens are built from. Composite widgets go through the same few steps:
 * an element is created under its parent and placed, a picture or label component is added, and
 * then the behaviour (button, toggle or slider) goes on the picture's own object. Missing art
 * doesn't stop a widget from being built, because a flat colour stands in for the picture. Texts
 * take either finished words or a key, and a key also brings the component that keeps the label
 * localized. Sounds are separate from the widgets and come from a cache shared by all callers.
 */
#include "scenes/ui_kit/ui_kit.h"

#include <map>
#include <utility>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "localization/localized_rich_text.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/resources.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "widgets/button_toggle.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Transform;
using Platform::Vector2;

// The sounds of one content folder, by path: held by the sources that play them, so that a sound no scene
// uses is released; one that is missing or unreadable is remembered, so that it is reported once.
struct KnownSound {
  bool unavailable = false;
  std::weak_ptr<Platform::AudioClip> clip;
};
struct Sounds {
  std::string root;
  // The transparent comparison lets a string_view be looked up without making a std::string first.
  std::map<std::string, KnownSound, std::less<>> byPath;
};

}  // namespace

// ---- Elements ---------------------------------------------------------------------------------------------

Platform::Canvas& UiKit::Canvas(const std::string& name, int sortingOrder) {
  GameObject& object = GameObject::Create(name);
  object.AddComponent<Platform::RectTransform>();
  auto& canvas = object.AddComponent<Platform::Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  return canvas;
}

Platform::RectTransform& UiKit::Place(GameObject& object, const UiPlace& place) {
  // An existing RectTransform is reused, so this can place a new object or move one already
  // placed; anchors, pivot, size and offset are all overwritten.
  auto* rect = object.GetComponent<Platform::RectTransform>();
  if (!rect) rect = &object.AddComponent<Platform::RectTransform>();
  rect->SetAnchors(place.anchorMin, place.anchorMax);
  rect->SetPivot(place.pivot);
  // With both anchors at one point this is the element's size. With stretched anchors it is added
  // to the parent's size, so negative values inset the element, as Ribbon and Slider use it.
  rect->SetSizeDelta(place.size);
  rect->SetAnchoredPosition(place.offset);
  return *rect;
}

GameObject& UiKit::Element(const std::string& name, Transform& parent, const UiPlace& place) {
  GameObject& object = GameObject::Create(name, &parent);
  Place(object, place);
  return object;
}

GameObject& UiKit::Fill(const std::string& name, Transform& parent) { return Element(name, parent, UiPlace::Fill()); }

// ---- Pictures ---------------------------------------------------------------------------------------------

std::shared_ptr<Platform::Sprite> UiKit::Sprite(std::string_view resourcePath) {
  // One sprite pixel is one canvas unit.
  Platform::PictureCut cut;
  cut.pixelsPerUnit = Platform::Image::kReferencePixelsPerUnit;
  return Platform::Pictures::Load(resourcePath, cut);
}

Platform::Image& UiKit::Picture(const std::string& name, Transform& parent, std::string_view resourcePath,
                                const UiPlace& place, const PictureLook& look) {
  return AddPicture(Element(name, parent, place), resourcePath, look);
}

Platform::Image& UiKit::AddPicture(GameObject& object, std::string_view resourcePath, const PictureLook& look) {
  auto& image = object.AddComponent<Platform::Image>();
  image.SetRaycastTarget(look.catchesPointers);
  if (auto sprite = Sprite(resourcePath)) {
    // Read before the sprite is moved into the image, because the pointer is empty after the move.
    const bool sliced = !sprite->Border().IsZero();
    image.SetSprite(std::move(sprite));
    // A picture with borders is stretched by its slices, and `look.keepAspect` then has no effect;
    // it counts only for pictures without borders.
    if (sliced) image.SetType(Platform::Image::Type::Sliced);
    else image.SetPreserveAspect(look.keepAspect);
    image.SetColor(look.tint);
  } else {
    // No picture: the image stays a flat rectangle, so a button without its art can still be seen
    // and pressed. The tint multiplies each channel, so a fallback alpha of 1 under a tint alpha
    // of 0.5 gives 0.5.
    image.SetColor(Color(look.fallback.r * look.tint.r, look.fallback.g * look.tint.g, look.fallback.b * look.tint.b,
                         look.fallback.a * look.tint.a));
  }
  return image;
}

Platform::Image& UiKit::AddFlat(GameObject& object, Color color, bool catchesPointers) {
  auto& image = object.AddComponent<Platform::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(catchesPointers);
  return image;
}

// ---- Texts ------------------------------------------------------------------------------------------------

Platform::RichLabel& UiKit::Text(const std::string& name, Transform& parent, const UiText& text,
                                 const UiPlace& place, const TextStyle& style) {
  return AddText(Element(name, parent, place), text, style);
}

Platform::RichLabel& UiKit::AddText(GameObject& object, const UiText& text, const TextStyle& style) {
  auto& label = object.AddComponent<Platform::RichLabel>();
  // Labels let pointers through, so a press on a button's text reaches the button below it. A
  // caller that wants the words to react turns this on again, as Switch does.
  label.SetRaycastTarget(false);
  label.SetFont(style.bold ? Platform::Font::DefaultBold() : Platform::Font::Default());
  label.SetFontSize(style.size);
  label.SetAlignment(style.alignment);
  label.SetWrap(style.wrap);
  label.SetFitToRect(style.fit);
  label.SetColor(style.color);
  label.SetMaterial(style.material);
  // Finished text is set once and gets no localizing component, so names and texts already filled
  // with numbers stay as given.
  if (!text.IsKey()) {
    label.SetText(text.Value());
    return label;
  }
  // Shown at once when the language is known, so the screen is laid out with it; the component sets it
  // again at start, with the language's font.
  if (LocalizationManager::Instance()) label.SetText(GameTexts::Get(text.Value()));
  object.AddComponent<LocalizedRichText>().key = text.Value();
  return label;
}

// ---- Buttons ----------------------------------------------------------------------------------------------

Platform::Button& UiKit::PictureButton(const std::string& name, Transform& parent, std::string_view art,
                                       const UiPlace& place, std::function<void()> onClick, const PictureLook& look) {
  // The caller's look is copied so that pointer catching can be forced on: the button sits on the
  // picture's object and needs its presses, whatever the look says.
  PictureLook clickable = look;
  clickable.catchesPointers = true;
  Platform::Image& image = Picture(name, parent, art, place, clickable);
  auto& button = image.gameObject().AddComponent<Platform::Button>();
  button.AddListener(std::move(onClick));
  return button;
}

Platform::RichLabel& UiKit::Caption(Transform& element, const UiText& text, Vector2 size, float gap,
                                    const TextStyle& style) {
  // Hangs below the element: the caption's top centre is `gap` units under the middle of the
  // element's bottom edge. It is a child, so it moves with the element.
  return Text("Caption", element, text, UiPlace::At({0.5f, 0}, {0.5f, 1}, {0, -gap}, size), style);
}

Platform::Button& UiKit::RoundButton(const std::string& name, Transform& parent, std::string_view art,
                                     const UiPlace& place, const UiText& caption, std::function<void()> onClick,
                                     const CaptionLook& look) {
  PictureLook picture;
  picture.fallback = Color(0.2f, 0.5f, 0.9f);
  Platform::Button& button = PictureButton(name, parent, art, place, std::move(onClick), picture);
  if (!caption.Empty()) {
    // A width of zero or less means automatic: the button's width plus 120, so a 150-unit button
    // gets a 270-unit caption. The height has no such default and is taken from the look.
    const Vector2 size{look.size.x > 0 ? look.size.x : place.size.x + 120, look.size.y};
    Caption(button.transform(), caption, size, look.gap, look.style);
  }
  return button;
}

Platform::Button& UiKit::WideButton(const std::string& name, Transform& parent, std::string_view art,
                                    const UiPlace& place, const UiText& text, std::function<void()> onClick) {
  PictureLook look;
  look.fallback = Color(0.2f, 0.7f, 0.3f);
  Platform::Button& button = PictureButton(name, parent, art, place, std::move(onClick), look);
  // The text is sized from the button. For 500 x 160 the box is 460 x 96, centred at (250, 84),
  // and the font size is 160 * 0.36 = 57.6.
  const Vector2 size = place.size;
  // A little above the middle: the art's lower edge is its shadow. The box holds one line, so a longer text
  // shrinks instead of crowding the button with a second one.
  Text("Text", button.transform(), text, UiPlace::Centre({size.x / 2, size.y / 2 + 4}, {size.x - 40, size.y * 0.6f}),
       TextStyle::Outlined(size.y * 0.36f, Color::White(), Platform::TextAnchor::MiddleCenter, 3));
  return button;
}

// ---- Popups -----------------------------------------------------------------------------------------------

Platform::Image& UiKit::Dimmer(Transform& parent, float alpha, Color tone) {
  // Covers the whole parent and catches pointers, so presses beside a popup don't reach what lies
  // under the dimmer. `alpha` replaces the alpha of `tone`.
  return AddFlat(Fill("Dim", parent), tone.WithAlpha(alpha), true);
}

Platform::Image& UiKit::Panel(const std::string& name, Transform& parent, const UiPlace& place, std::string_view art) {
  // The panel's art fills the given place even if its proportions differ, and it catches pointers
  // so that a press on an empty part of the panel doesn't fall through to what is behind.
  PictureLook look;
  look.keepAspect = false;
  look.catchesPointers = true;
  return Picture(name, parent, art, place, look);
}

Platform::RichLabel& UiKit::Ribbon(Transform& panel, const UiText& title, const UiPlace& place,
                                   const TextStyle& style, const std::optional<UiPlace>& titlePlace) {
  PictureLook look;
  look.keepAspect = false;
  Platform::Image& ribbon = Picture("Header", panel, "ui/popup_header", place, look);
  // The ribbon's borders are its folded ends and rims: the title keeps to the band between them (one line;
  // a second would not fit, so a longer title shrinks).
  UiPlace between = UiPlace::Fill();
  // Without the ribbon's picture there are no borders to avoid, and the title gets the whole
  // rectangle. A `titlePlace` from the caller takes precedence over the band in either case.
  if (const auto& sprite = ribbon.GetSprite()) {
    const Platform::SpriteBorder border = sprite->Border();
    // The inset is the sum of two opposite borders, and the shift is half their difference. For
    // example, borders of 60 left and 40 right make the band 100 narrower and move its centre 10
    // to the right.
    between.size = {-(border.left + border.right), -(border.top + border.bottom)};
    between.offset = {(border.left - border.right) / 2, (border.bottom - border.top) / 2};
  }
  return Text("Title", ribbon.transform(), title, titlePlace.value_or(between), style);
}

// ---- Toggles and sliders ----------------------------------------------------------------------------------

ButtonToggle& UiKit::Switch(const std::string& name, Transform& parent, const UiPlace& place, const UiText& label,
                            const ToggleArt& art) {
  GameObject& row = Element(name, parent, place);
  // All the row's parts are sized from its height. In a row of 700 x 90 the picture takes 180 x 90
  // at the right end, and the label gets the remaining 700 - 180 - 24 = 496 at the left.
  const float height = place.size.y;
  PictureLook look;
  look.catchesPointers = true;
  // As wide as the picture is for its height (192x96).
  Platform::Image& picture =
      Picture("Switch", row.transform(), art.off, UiPlace::At({1, 0.5f}, {1, 0.5f}, {0, 0}, {height * 2, height}), look);
  // Made before the label because the label's click handler captures it.
  auto& toggle = picture.gameObject().AddComponent<ButtonToggle>();
  if (!label.Empty()) {
    Platform::RichLabel& text =
        Text("Label", row.transform(), label,
             UiPlace::At({0, 0.5f}, {0, 0.5f}, {0, 0}, {place.size.x - height * 2 - 24, height}),
             TextStyle::Outlined(height * 0.5f, Color::White(), Platform::TextAnchor::MiddleLeft, 3));
    // A click on the words switches too, as players expect of a labelled switch.
    text.SetRaycastTarget(true);
    // The label is a sibling of the picture, not its child, so it needs a button of its own; that
    // button forwards to the same toggle and keeps no state.
    text.gameObject().AddComponent<Platform::Button>().AddListener([&toggle] { toggle.Click(); });
  }
  // The picture was created with the off art. From here the toggle holds the image and both
  // sprites, either of which may be null if its art can't be loaded.
  toggle.image = &picture;
  toggle.onImage = Sprite(art.on);
  toggle.offImage = Sprite(art.off);
  return toggle;
}

ButtonToggle& UiKit::Tab(const std::string& name, Transform& parent, const UiPlace& place, const UiText& label,
                         const ToggleArt& art) {
  // Unlike Switch, the picture is the whole control and is stretched to the given place. The label
  // is its child and lets pointers through, so a press on the words lands on the tab without a
  // second button.
  PictureLook look;
  look.keepAspect = false;
  look.catchesPointers = true;
  Platform::Image& tab = Picture(name, parent, art.off, place, look);
  Text("Label", tab.transform(), label,
       UiPlace::Centre({place.size.x / 2, place.size.y / 2}, {place.size.x - 32, place.size.y}),
       TextStyle::Outlined(place.size.y * 0.42f, Color::White(), Platform::TextAnchor::MiddleCenter, 3));
  auto& toggle = tab.gameObject().AddComponent<ButtonToggle>();
  toggle.image = &tab;
  toggle.onImage = Sprite(art.on);
  toggle.offImage = Sprite(art.off);
  return toggle;
}

Platform::Slider& UiKit::Slider(const std::string& name, Transform& parent, const UiPlace& place,
                                std::function<void(float)> onChange) {
  constexpr std::string_view kTrack = "ui/progress_bg";
  PictureLook look;
  look.keepAspect = false;
  look.catchesPointers = true;  // a press anywhere on the track sets the value
  Platform::Image& track = Picture(name, parent, kTrack, place, look);
  // The fill runs inside the track's listed fill area: the same insets from the picture's edges, which keep
  // their size when the track stretches.
  float left = 8, bottom = 8, right = 8, top = 8;
  if (auto area = Platform::Pictures::Area(kTrack, "fill"); area && track.GetSprite()) {
    // The area is given in picture pixels from the top left corner, so the right and bottom insets
    // are what remains. For example, a picture 200 wide with an area at x 10 and width 170 has
    // insets of 10 left and 20 right.
    const SDL_Rect& picture = track.GetSprite()->Rect();
    left = area->x;
    top = area->y;
    right = static_cast<float>(picture.w) - area->x - area->width;
    bottom = static_cast<float>(picture.h) - area->y - area->height;
  }
  GameObject& fillArea = Fill("FillArea", track.transform());
  auto& fillAreaRect = *fillArea.GetComponent<Platform::RectTransform>();
  // The area stretches with the track, less the insets: 10 left and 20 right make it 30 narrower
  // and shift its centre by (10 - 20) / 2 = -5. Vertically the order is bottom minus top, because
  // canvas y grows upwards.
  fillAreaRect.SetSizeDelta({-(left + right), -(top + bottom)});
  fillAreaRect.SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
  PictureLook fillLook;
  fillLook.keepAspect = false;
  fillLook.fallback = Color(0.3f, 0.8f, 1.0f);
  Platform::Image& fill = Picture("Fill", fillArea.transform(), "ui/progress_fill", UiPlace::Fill(), fillLook);
  // The knob rides on the fill area's right end of the value, standing out above and below the track.
  const float knobSize = place.size.y * 1.6f;
  PictureLook knobLook;
  knobLook.fallback = Color::White();
  knobLook.catchesPointers = true;
  Platform::Image& knob = Picture("Knob", fillArea.transform(), "ui/slider_knob",
                                  UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {knobSize, knobSize}), knobLook);
  // The slider sits on the track's object, the one that catches presses. It is given the fill area
  // as its track rect, the common parent of the fill and the knob, so all three share the same
  // inset range.
  auto& slider = track.gameObject().AddComponent<Platform::Slider>();
  slider.SetFillRect(fill.rectTransform());
  slider.SetHandleRect(knob.rectTransform());
  slider.SetTrackRect(&fillAreaRect);
  // An empty handler is not added, so a slider can be built without a listener.
  if (onChange) slider.AddListener(std::move(onChange));
  return slider;
}

// ---- Sounds -----------------------------------------------------------------------------------------------

std::shared_ptr<Platform::AudioClip> UiKit::Sound(std::string_view resourcePath) {
  static Sounds sounds;
  // A change of content folder drops the whole cache, including the marks for missing sounds, so
  // each path is looked up afresh in the new folder. Clips still held by a source live on, since
  // the cache has only weak pointers.
  if (const std::string root = Platform::Resources::Root(); sounds.root != root) sounds = Sounds{root, {}};
  auto it = sounds.byPath.find(resourcePath);
  // The path is copied into a string only on its first request; later lookups use the view as it
  // is.
  if (it == sounds.byPath.end()) it = sounds.byPath.emplace(std::string(resourcePath), KnownSound{}).first;
  KnownSound& sound = it->second;
  // The order matters: a sound known to be unavailable returns null without a second warning, and
  // a clip still in use is shared. Only a new path, or one whose clip has been released, goes on
  // to the file.
  if (sound.unavailable) return nullptr;
  if (auto clip = sound.clip.lock()) return clip;
  std::shared_ptr<Platform::AudioClip> clip;
  const std::string file = Platform::Resources::Resolve(resourcePath, "audio");
  std::string error;
  if (file.empty())
    Platform::Log::Warning("No sound '", resourcePath, "' in the content set (", sounds.root, ")");
  else if (!(clip = Platform::AudioClip::LoadFromFile(file, &error)))
    Platform::Log::Warning("The sound ", file, " couldn't be read: ", error);
  // Set for a path that doesn't resolve and for a file that fails to load, so neither is tried
  // again until the content folder changes. Callers get null in both cases. A clip that loaded and
  // was later released leaves this false and is loaded again on request.
  sound.unavailable = clip == nullptr;
  sound.clip = clip;
  return clip;
}

}  // namespace Kovo
