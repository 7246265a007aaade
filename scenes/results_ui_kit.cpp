#include "scenes/results_ui_kit.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "localization/localized_rich_text.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/resources.h"
#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animator_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"

namespace Kovo {
namespace {

using Platform::AnimationClip;
using Platform::AnimatorController;
using Platform::Color;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;

// World units per canvas unit of the backdrop camera: the 1920-unit canvas height is 19.2 units high.
constexpr float kWorldPerCanvas = 0.01f;
// The smallest share of its size a text may shrink to in order to fit its box.
constexpr float kSmallestFitShare = 0.7f;

// Nine-slice borders of the art ("ui/slices.json": left, top, right, bottom in pixels, by picture file).
const nlohmann::json& Slices() {
  // Read on the first call and kept. Each failure ends in an empty object, so the lookups in
  // Sprite find no borders and the pictures are drawn without slicing.
  static const nlohmann::json slices = [] {
    const std::string file = Platform::Resources::Resolve("ui/slices.json", "json");
    const std::optional<std::string> text = file.empty() ? std::nullopt : Platform::ReadFile(file);
    // A missing list is accepted without a warning; one that is there but can't be used is
    // reported below.
    if (!text) return nlohmann::json::object();
    // The last argument turns exceptions off: bad JSON gives a discarded value, which has to be
    // tested before use.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("slices")) {
      Platform::Log::Warning("The art's slice list couldn't be read");
      return nlohmann::json::object();
    }
    return parsed["slices"];
  }();
  return slices;
}

// Kept in a function so that the map is made on first use, whichever caller comes first. The
// shared pointers in it keep the sprites alive until the program ends.
std::map<std::string, std::shared_ptr<Platform::Sprite>>& SpriteCache() {
  static std::map<std::string, std::shared_ptr<Platform::Sprite>> cache;
  return cache;
}

std::map<std::string, std::shared_ptr<Platform::AudioClip>>& SoundCache() {
  static std::map<std::string, std::shared_ptr<Platform::AudioClip>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<Platform::Sprite> ResultsUiKit::Sprite(const std::string& resourcePath) {
  // Pictures are read once per run: a later visit of the screen reads no file.
  auto& cache = SpriteCache();
  // The test is for the entry, not for the sprite in it: a picture that failed before is found
  // here as null and is neither searched for nor warned about again.
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<Platform::Sprite> sprite;
  const std::string file = Platform::Resources::Resolve(resourcePath, "texture");
  if (file.empty()) {
    Platform::Log::Warning("The content set has no picture ", resourcePath);
  } else if (auto texture = Platform::TextureCache::Load(file)) {
    sprite = Platform::Sprite::FromTexture(texture, 100.0f, resourcePath);
    const nlohmann::json& slices = Slices();
    // The slice list names picture files, while callers leave out the ending: "ui/hud_pill" is
    // looked up as "ui/hud_pill.png".
    const std::string key = resourcePath + ".png";
    // An entry that isn't a list of exactly four values is passed over, and the picture stays
    // unsliced.
    if (slices.contains(key) && slices[key].is_array() && slices[key].size() == 4) {
      const auto& b = slices[key];
      // The list runs left, top, right, bottom, but the sprite takes left, bottom, right, top, so
      // the second and fourth values change places: 10, 20, 30, 40 becomes 10, 40, 30, 20.
      sprite->SetBorder({b[0].get<float>(), b[3].get<float>(), b[2].get<float>(), b[1].get<float>()});
    }
  }
  cache[resourcePath] = sprite;
  return sprite;
}

// Works like Sprite: the result is cached even when it is null, so a sound that can't be loaded is
// tried and reported once. Callers have to be ready for null.
std::shared_ptr<Platform::AudioClip> ResultsUiKit::Sound(const std::string& resourcePath) {
  auto& cache = SoundCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<Platform::AudioClip> clip;
  const std::string file = Platform::Resources::Resolve(resourcePath, "audio");
  std::string error;
  // The condition of the second branch also stores the loaded clip, so on success neither warning
  // is written and the clip is already set.
  if (file.empty())
    Platform::Log::Warning("The content set has no sound ", resourcePath);
  else if (!(clip = Platform::AudioClip::LoadFromFile(file, &error)))
    Platform::Log::Warning("The sound ", resourcePath, " couldn't be read: ", error);
  cache[resourcePath] = clip;
  return clip;
}

// Works on new and existing objects, adding a RectTransform only where there is none. With both
// anchors in the parent's lower left corner and the pivot in the middle, the position is the
// object's centre: {100, 50} with a size of {40, 20} covers x from 80 to 120 and y from 40 to 60.
// The size is fixed and doesn't follow the parent's.
Platform::RectTransform& ResultsUiKit::Place(GameObject& object, Vector2 centre, Vector2 size) {
  auto* rect = object.GetComponent<Platform::RectTransform>();
  if (!rect) rect = &object.AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(centre);
  return *rect;
}

GameObject& ResultsUiKit::Element(const std::string& name, Platform::Transform& parent, Vector2 centre, Vector2 size) {
  GameObject& object = GameObject::Create(name, &parent);
  Place(object, centre, size);
  return object;
}

// Unlike Element, the object is stretched over its parent and takes no size of its own.
GameObject& ResultsUiKit::Fill(const std::string& name, Platform::Transform& parent) {
  GameObject& object = GameObject::Create(name, &parent);
  object.AddComponent<Platform::RectTransform>().Stretch();
  return object;
}

Platform::Image& ResultsUiKit::Picture(const std::string& name, Platform::Transform& parent,
                                       const std::string& resourcePath, Vector2 centre, Vector2 size, Color fallback) {
  GameObject& object = Element(name, parent, centre, size);
  auto& image = object.AddComponent<Platform::Image>();
  // Plain pictures let pointers through to what lies behind them; the button functions turn this
  // on again.
  image.SetRaycastTarget(false);
  if (auto sprite = Sprite(resourcePath)) {
    image.SetSprite(sprite);
    // Sliced art may be pulled to any size because its borders keep theirs. Art without borders
    // would be distorted, so it keeps its proportions and may leave part of the box empty.
    if (!sprite->Border().IsZero())
      image.SetType(Platform::Image::Type::Sliced);
    else
      image.SetPreserveAspect(true);
  } else {
    // Without the art the box is filled with a plain colour, so that a button can still be seen
    // and pressed.
    image.SetColor(fallback);
  }
  return image;
}

Platform::RichLabel& ResultsUiKit::Text(const std::string& name, Platform::Transform& parent, const std::string& text,
                                        Vector2 centre, Vector2 size, const TextStyle& style) {
  GameObject& object = Element(name, parent, centre, size);
  auto& label = object.AddComponent<Platform::RichLabel>();
  label.SetRaycastTarget(false);
  label.SetFont(style.bold ? Platform::Font::DefaultBold() : Platform::Font::Default());
  label.SetFontSize(style.size);
  // Texts differ in length between languages: a longer one is drawn smaller rather than past its box.
  label.SetBestFitMinSize(style.size * kSmallestFitShare);
  label.SetAlignment(style.alignment);
  label.SetColor(style.color);
  // A width of zero means no outline material at all, and so no shadow either. The shadow's offset
  // grows with the outline: a width of 4 gives {3, -3}, to the right and down.
  if (style.outline > 0) {
    label.SetMaterial({"Outline",
                       style.outlineColor,
                       style.outline,
                       Color(0, 0, 0, 0.45f),
                       {style.outline * 0.75f, -style.outline * 0.75f}});
  }
  label.SetText(text);
  return label;
}

// The label is made empty and its text is left to the LocalizedRichText component, which gets the
// key. A text set directly on this label could be replaced by that component.
Platform::RichLabel& ResultsUiKit::LocalizedText(const std::string& name, Platform::Transform& parent,
                                                 std::string_view textKey, Vector2 centre, Vector2 size,
                                                 const TextStyle& style) {
  Platform::RichLabel& label = Text(name, parent, "", centre, size, style);
  label.gameObject().AddComponent<Kovo::LocalizedRichText>().key = textKey;
  return label;
}

Platform::Button& ResultsUiKit::RoundButton(const std::string& name, Platform::Transform& parent,
                                            const std::string& art, Vector2 centre, float diameter,
                                            std::string_view captionKey, std::function<void()> onClick) {
  // The colour is the fallback that Picture uses if the art can't be loaded.
  Platform::Image& image = Picture(name, parent, art, centre, {diameter, diameter}, Color(0.2f, 0.5f, 0.9f));
  // Picture has switched this off; without turning it on again the button would get no presses.
  image.SetRaycastTarget(true);
  auto& button = image.gameObject().AddComponent<Platform::Button>();
  button.AddListener(std::move(onClick));
  // An empty key means a button without a caption.
  if (!captionKey.empty()) {
    TextStyle style;
    style.size = 40;
    style.outline = 3;
    // The caption is a child placed in the button's own box, so y = -34 lies below its bottom
    // edge: 60 high, it covers -64 to -4. It may be wider than the button, 300 for a diameter of
    // 180, so neighbours need room for it.
    LocalizedText("Caption", image.transform(), captionKey, {diameter / 2, -34}, {diameter + 120, 60}, style);
  }
  return button;
}

Platform::Button& ResultsUiKit::WideButton(const std::string& name, Platform::Transform& parent, const std::string& art,
                                           Vector2 centre, Vector2 size, std::string_view textKey,
                                           std::function<void()> onClick) {
  Platform::Image& image = Picture(name, parent, art, centre, size, Color(0.2f, 0.7f, 0.3f));
  image.SetRaycastTarget(true);
  auto& button = image.gameObject().AddComponent<Platform::Button>();
  button.AddListener(std::move(onClick));
  TextStyle style;
  // The text size follows the button's height: 140 gives 50.4.
  style.size = size.y * 0.36f;
  style.outline = 3;
  // The text box is 20 narrower than the button on either side and sits 4 above its middle.
  LocalizedText("Text", image.transform(), textKey, {size.x / 2, size.y / 2 + 4}, {size.x - 40, size.y}, style);
  return button;
}

// Covers the whole parent, whatever its size.
Platform::Image& ResultsUiKit::Dimmer(Platform::Transform& parent, float alpha) {
  GameObject& object = Fill("Dim", parent);
  auto& image = object.AddComponent<Platform::Image>();
  image.SetColor(Color(0, 0, 0.03f, alpha));
  image.SetRaycastTarget(true);  // pointers stop here instead of reaching the screen below
  return image;
}

Platform::Camera& ResultsUiKit::Backdrop(const std::string& resourcePath) {
  GameObject& cameraObject = GameObject::Create("BackdropCamera");
  cameraObject.transform().localPosition = {0, 0, -10};
  auto& camera = cameraObject.AddComponent<Platform::Camera>();
  camera.orthographic = true;
  // An orthographic size is half the visible height: 1920 * 0.01 / 2 = 9.6 world units.
  camera.orthographicSize = Platform::Canvas::kReferenceHeight * kWorldPerCanvas / 2;
  camera.backgroundColor = Color(0.04f, 0.03f, 0.1f);
  camera.isMain = true;
  // Without the picture the camera is still made and returned, and its background colour fills the
  // screen.
  if (auto sprite = Sprite(resourcePath)) {
    GameObject& backdrop = GameObject::Create("Backdrop");
    auto& renderer = backdrop.AddComponent<Platform::SpriteRenderer>(sprite);
    // Behind the sparks, which are drawn at order 5.
    renderer.sortingOrder = -10;
    // Drawn over the whole canvas whatever the picture's size.
    const Vector2 size = sprite->WorldSize();
    // Width and height are scaled separately, so a picture with other proportions is stretched
    // rather than cropped. One that is 9.6 units high gets a vertical scale of 19.2 / 9.6 = 2.
    // Neither side of the sprite may be zero.
    backdrop.transform().localScale = {Platform::Canvas::kReferenceWidth * kWorldPerCanvas / size.x,
                                       Platform::Canvas::kReferenceHeight * kWorldPerCanvas / size.y, 1};
  }
  return camera;
}

// The canvas counts from its lower left corner, but the camera looks at the world's origin, so
// half the canvas is taken off first: y = 960 becomes 0 and y = 1920 becomes 9.6. This has to use
// the same scale as Backdrop, or effects would drift away from the pictures they belong to.
Vector3 ResultsUiKit::CanvasToWorld(Vector2 canvasPoint, float z) {
  return {(canvasPoint.x - Platform::Canvas::kReferenceWidth / 2) * kWorldPerCanvas,
          (canvasPoint.y - Platform::Canvas::kReferenceHeight / 2) * kWorldPerCanvas, z};
}

Platform::ParticleSystem& ResultsUiKit::Sparks(const std::string& name, Vector3 worldPosition, Color color, int count) {
  GameObject& object = GameObject::Create(name);
  object.transform().localPosition = worldPosition;
  auto& sparks = object.AddComponent<Platform::ParticleSystem>(count, static_cast<std::uint32_t>(count * 7919));
  // Nothing is emitted until the caller plays the system, and each play gives one burst.
  sparks.playOnAwake = false;
  sparks.loop = false;
  // Longer than the longest lifetime of 1.1 s, so the whole burst fits into one run.
  sparks.duration = 1.2f;
  // No steady stream: all the particles come from the single burst at time 0.
  sparks.rateOverTime = 0;
  sparks.bursts = {{0, count}};
  sparks.startLifetime = {0.5f, 1.1f};
  sparks.startSpeed = {1.5f, 4.5f};
  sparks.startSize = {0.12f, 0.34f};
  sparks.startColor = color;
  // The end colour is the same one at zero alpha, so a spark fades without changing its tint,
  // while it shrinks to 0.3 of its starting size.
  sparks.endColor = color.WithAlpha(0);
  sparks.endSizeMultiplier = 0.3f;
  sparks.gravityModifier = 0.25f;
  sparks.emissionDirection = {0, 0, -1};  // towards the camera: seen from the front the burst spreads all round
  sparks.coneAngle = 90;
  sparks.simulationSpace = Platform::ParticleSystem::SimulationSpace::World;
  // Null if the picture is missing, as Sprite doesn't throw for that.
  sparks.sprite = Sprite("ui/particle_spark");
  sparks.sortingOrder = 5;
  return sparks;
}

// Hidden comes first and holds the star at scale zero until the "Show" trigger. The star then
// grows to 1.35, dips to 0.92 and settles at 1. The "ActivateParticle" event comes at 0.24 s, at
// the star's largest, and whoever plays the sparks has to listen for that exact name.
std::shared_ptr<const AnimatorController> ResultsUiKit::StarAnimation() {
  static const auto controller = [] {
    auto hidden = AnimationClip::Builder("StarHidden", 0.1f).Scale(0, {0, 0, 1}).Build();
    auto show = AnimationClip::Builder("StarShow", 0.5f)
                    .Scale(0, {0, 0, 1})
                    .Scale(0.24f, {1.35f, 1.35f, 1})
                    .Scale(0.36f, {0.92f, 0.92f, 1})
                    .Scale(0.46f, {1, 1, 1})
                    .Event(0.24f, "ActivateParticle")
                    .Build();
    return AnimatorController::Builder()
        .State("Hidden", hidden)
        .State("Show", show)
        .Transition("Hidden", "Show")
        .Trigger("Show")
        .Build();
  }();
  return controller;
}

// Like the star's, but without an event. The hidden state has scale 0 while the show clip starts
// at 0.2, so the panel appears at a fifth of its size instead of growing from nothing.
std::shared_ptr<const AnimatorController> ResultsUiKit::PanelAnimation() {
  static const auto controller = [] {
    auto hidden = AnimationClip::Builder("PanelHidden", 0.1f).Scale(0, {0, 0, 1}).Build();
    auto show = AnimationClip::Builder("PanelShow", 0.35f)
                    .Scale(0, {0.2f, 0.2f, 1})
                    .Scale(0.2f, {1.06f, 1.06f, 1})
                    .Scale(0.35f, {1, 1, 1})
                    .Build();
    return AnimatorController::Builder()
        .State("Hidden", hidden)
        .State("Show", show)
        .Transition("Hidden", "Show")
        .Trigger("Show")
        .Build();
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> ResultsUiKit::CoinAnimation() {
  static const auto controller = [] {
    auto idle = AnimationClip::Builder("CoinIdle", 0.1f).Scale(0, {1, 1, 1}).Build();
    // One repetition per coin: the coin pops and the coin is counted at the top of the pop.
    auto coin = AnimationClip::Builder("Coin", 0.458f)
                    .Scale(0, {1, 1, 1})
                    .Scale(0.12f, {1.3f, 1.3f, 1})
                    .Scale(0.3f, {1, 1, 1})
                    .Event(0.12f, "CountOff")
                    .Build();
    // Starting takes both the trigger and coins above 0. At the end of each pass the clip repeats
    // while coins is above 0 and goes back to Idle at exactly 0. Nothing here lowers the number:
    // the receiver of "CountOff" has to do it before the pass ends, or the coin keeps popping. If
    // it takes off one each time, 3 coins make three passes, about 1.37 s. A negative number
    // matches neither way out of Coin.
    return AnimatorController::Builder()
        .State("Idle", idle)
        .State("Coin", coin)
        .Transition("Idle", "Coin")
        .Trigger("start")
        .IntegerGreater("coins", 0)
        .Transition("Coin", "Coin")
        .ExitTime(1)
        .IntegerGreater("coins", 0)
        .Transition("Coin", "Idle")
        .ExitTime(1)
        .IntegerEquals("coins", 0)
        .Build();
  }();
  return controller;
}

// There is a single state and no trigger, so the pop is what the animator starts with, and no
// hidden state holds the popup back.
std::shared_ptr<const AnimatorController> ResultsUiKit::PopupAnimation() {
  static const auto controller = [] {
    auto pop = AnimationClip::Builder("PopupPop", 0.25f)
                   .Scale(0, {0.7f, 0.7f, 1})
                   .Scale(0.15f, {1.04f, 1.04f, 1})
                   .Scale(0.25f, {1, 1, 1})
                   .Build();
    return AnimatorController::Builder().State("Pop", pop).Build();
  }();
  return controller;
}

}  // namespace Kovo
