#include "scenes/game_scene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/connections/ads_connection.h"
#include "engine/stage/camera_center.h"
#include "engine/stage/effects_controller.h"
#include "engine/gameplay/gameplay_art.h"
#include "engine/gameplay/note_templates.h"
#include "engine/stage/random_sound_player.h"
#include "engine/stage/sprite_flipbook.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/camera.h"
#include "platform/render/pictures.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "scenes/ui_kit/ui_kit.h"
#include "screens/ingame/combo_controller.h"
#include "screens/ingame/continue_popup_controller.h"
#include "screens/ingame/countdown_animation_controller.h"
#include "screens/ingame/custom_slider.h"
#include "screens/ingame/special_mode_bar_controller.h"
#include "screens/ingame/stars_bg_animator.h"
#include "screens/ingame/ui_controller.h"

namespace Kovo {
namespace {

using Platform::AnimationClip;
using Platform::AnimatorController;
using Platform::Color;
using Platform::GameObject;
using Platform::Image;
using Platform::RectTransform;
using Platform::RichLabel;
using Platform::Sprite;
using Platform::TextAnchor;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;
using Kit = UiKit;

// ---- Layout, canvas units (1080 x 1920, origin bottom-left) and world units -------------------------------

// Canvas orders: the side lights under the HUD.
constexpr int kLightsCanvasOrder = 0;
constexpr int kHudCanvasOrder = 10;
// The HUD frame across the top, as tall as its picture.
constexpr float kHudHeight = 300;
// Rects inside the HUD picture (x, y from its top-left, width, height); the art's own list wins.
constexpr float kScoreSlot[4] = {28, 34, 352, 96};
constexpr float kProgressSlot[4] = {424, 34, 232, 96};
constexpr float kCoinsSlot[4] = {790, 34, 262, 96};
constexpr float kCoinIconSlot[4] = {720, 52, 60, 60};
constexpr float kManiaBarSlot[4] = {220, 190, 640, 48};
// The pause button and the multiplier badge sit in the frame's free lower corners.
constexpr float kPauseButtonSize = 124;
constexpr float kBadgeWidth = 150, kBadgeHeight = 88;
// The special-mode bar at the right edge, its picture's five segment slots bottom first.
constexpr float kSpecialBarWidth = 96, kSpecialBarHeight = 600, kSpecialBarScale = 0.8f;
// Neighbouring slots are 104 apart, a segment's height of 96 plus a gap of 8. The first entry is
// the lowest one: y counts down from the top, so it covers 448 to 544 of the bar's 600.
// BuildSpecialBar keeps this order in the controller's lists.
constexpr float kSpecialBarSegments[5][4] = {{24, 448, 48, 96}, {24, 344, 48, 96}, {24, 240, 48, 96}, {24, 136, 48, 96}, {24, 32, 48, 96}};
// Combo pop-up and countdown, offsets from the canvas centre.
constexpr float kComboY = 330, kComboScale = 0.6f;
constexpr float kCountdownY = 60, kCountdownSize = 360;
// Popups.
constexpr float kPanelWidth = 860;
constexpr float kRoundButton = 192;
// The side lights' width.
constexpr float kLightWidth = 320;
// Bounds the camera frames: the fretboard's edges, this far below the hit line (world units), so the
// buttons stand clear of the screen's bottom edge.
constexpr float kBoundsBelowHitLine = 2.6f;
// The fire, in the camera's own space: rising at the screen's lower corners from below its edge (so the
// picture's flat base never shows), behind the buttons.
constexpr float kFireDistance = 10, kFireX = 2.85f, kFireY = -6.4f, kFireHeight = 3.6f;

// The background stars lie in the fretboard's plane on both sides of it, so they show in the dark beside
// the board and can never cover it: from just past its edge out to kStarsSpread, from kStarsNear to
// kStarsFar ahead of the hit line (world units). Twinkles repeat every kTwinkleLength seconds.
constexpr int kStarsPerSide = 32;
constexpr float kStarsEdgeGap = 0.5f, kStarsSpread = 30, kStarsNear = 4, kStarsFar = 90;
constexpr float kTwinkleLength = 7;

// ---- Interface looks --------------------------------------------------------------------------------------

// The HUD frame's picture, whose slots the art lists.
constexpr const char* kHudPicture = "skins/*/gameHud";

// The HUD's pictures fill their rects: the art is drawn for them.
Kit::PictureLook Stretched(Color tint = Color::White(), bool catchesPointers = false) {
  Kit::PictureLook look;
  look.tint = tint;
  look.keepAspect = false;
  look.catchesPointers = catchesPointers;
  return look;
}

// Counters and titles: bold text on one line with a dark outline and a soft shadow.
Kit::TextStyle Hud(float size, TextAnchor alignment, Color color = Color::White()) {
  return Kit::TextStyle::Counter(size, alignment, color);
}

// A rect of a picture: the art's own list wins over the built-in one.
Platform::PictureArea Area(const char* picture, const char* area, const float (&fallback)[4]) {
  return Platform::Pictures::Area(picture, area)
      .value_or(Platform::PictureArea{fallback[0], fallback[1], fallback[2], fallback[3]});
}

// The special-mode bar's segment slots, bottom first.
std::vector<Platform::PictureArea> SpecialBarSegments() {
  std::vector<Platform::PictureArea> segments = Platform::Pictures::Areas("ui/special_bar_frame", "segments");
  if (segments.size() == std::size(kSpecialBarSegments)) return segments;
  segments.clear();
  for (const auto& slot : kSpecialBarSegments) segments.push_back({slot[0], slot[1], slot[2], slot[3]});
  return segments;
}

UiPlace Centred(Vector2 offset, Vector2 size) { return UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size); }

// A round button in a panel, with a caption under it when a text key is given.
Platform::Button& RoundButton(const std::string& name, Transform& parent, Vector2 position, std::string_view picture,
                              std::string_view textKey, std::function<void()> handler) {
  Kit::CaptionLook caption;
  caption.size = {280, 64};
  caption.gap = 8;
  caption.style = Hud(44, TextAnchor::UpperCenter);
  return Kit::RoundButton(name, parent, picture, Centred(position, {kRoundButton, kRoundButton}),
                          UiText::Key(textKey), std::move(handler), caption);
}

// A full-screen dimmer and a nine-sliced panel in the middle with a title ribbon at its top.
GameObject& PopupPanel(GameObject& root, float height, float dimAlpha, std::string_view titleKey) {
  Kit::Dimmer(root.transform(), dimAlpha, Color(0.02f, 0.01f, 0.05f));
  GameObject& panel = Kit::Panel("Panel", root.transform(), Centred({0, 0}, {kPanelWidth, height})).gameObject();
  Kit::Ribbon(panel.transform(), UiText::Key(titleKey), UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {640, 140}),
              Hud(72, TextAnchor::MiddleCenter, UiPalette::kGold));
  return panel;
}

// ---- Animations -------------------------------------------------------------------------------------------

// Countdown: each number pops in and fades, 1 / 1.2 seconds long so the three numbers take three seconds.
std::shared_ptr<const AnimatorController> CountdownAnimations() {
  // The controller is built at the first call and the same const object is returned from then on,
  // so several animators can share it. The other animation functions below work the same way.
  static const auto controller = [] {
    const float length = 1.0f / 1.2f;
    // The "ShowNumber" event at time 0 calls the handler set in BuildCountdown, which enables the
    // label again before it fades in. "Number" and "Ring" are children of the object that carries
    // the animator.
    auto count = AnimationClip::Builder("Count", length)
                     .Event(0, "ShowNumber")
                     .On("Number").Scale(0, {1.7f, 1.7f, 1}).Scale(0.16f, {1, 1, 1}).Scale(length, {0.9f, 0.9f, 1})
                     .Alpha(0, 0).Alpha(0.08f, 1).Alpha(0.62f, 1).Alpha(length, 0)
                     .On("Ring").Scale(0, {0.8f, 0.8f, 1}).Scale(0.16f, {1, 1, 1}).Alpha(0, 0.4f).Alpha(0.1f, 1)
                     .Alpha(length, 0.85f)
                     .Build();
    return AnimatorController::Builder()
        .State("Idle")
        .State("Count", count)
        .FromAnyState("Count").Trigger("play_count")
        .Build();
  }();
  return controller;
}

// Combo pop-up: the word and count pop in, stay a moment and fade.
std::shared_ptr<const AnimatorController> ComboAnimations() {
  static const auto controller = [] {
    // The empty path means the animated object itself. Scale keys are absolute and replace the
    // object's own scale, so they have to include kComboScale: the pop-up starts at 0.6 x 1.3 =
    // 0.78 and settles at 0.6.
    auto show = AnimationClip::Builder("ComboShow", 0.95f)
                    .On("").Scale(0, {kComboScale * 1.3f, kComboScale * 1.3f, 1}).Scale(0.1f, {kComboScale, kComboScale, 1})
                    .On("Word").Alpha(0, 1).Alpha(0.65f, 1).Alpha(0.95f, 0)
                    .On("Count").Alpha(0, 1).Alpha(0.65f, 1).Alpha(0.95f, 0)
                    .Build();
    // "Show" goes back to "Hidden" by itself at the end of its clip, and the "Hide" trigger cuts
    // it short. "Hidden" has no clip and changes nothing itself, so the fade to alpha 0 at 0.95 s
    // is what makes the word and count disappear.
    return AnimatorController::Builder()
        .State("Hidden")
        .State("Show", show)
        .FromAnyState("Show").Trigger("Show")
        .FromAnyState("Hidden").Trigger("Hide")
        .Transition("Show", "Hidden").ExitTime(1)
        .Build();
  }();
  return controller;
}

// Special-mode bar: grows in, shrinks away.
std::shared_ptr<const AnimatorController> SpecialBarAnimations() {
  static const auto controller = [] {
    // The bar's resting scale, shared by both clips so that hiding starts where showing ended. The
    // show clip overshoots to 0.8 x 1.12 = 0.896 and then settles at 0.8.
    const Vector3 full{kSpecialBarScale, kSpecialBarScale, 1};
    auto show = AnimationClip::Builder("BarShow", 0.3f)
                    .Scale(0, {0, 0, 1}).Scale(0.2f, full * 1.12f).Scale(0.3f, full)
                    .Build();
    auto hide = AnimationClip::Builder("BarHide", 0.25f).Scale(0, full).Scale(0.25f, {0, 0, 1}).Build();
    // There is no timed way out of "Show": the bar stays up until the "Hide" trigger comes, unlike
    // the combo pop-up.
    return AnimatorController::Builder()
        .State("Hidden")
        .State("Show", show)
        .State("Hide", hide)
        .FromAnyState("Show").Trigger("Show")
        .FromAnyState("Hide").Trigger("Hide")
        .Build();
  }();
  return controller;
}

// Continue offer: the panel pops in over a fading dimmer; the ends of both clips tell the popup.
std::shared_ptr<const AnimatorController> PopupAnimations() {
  static const auto controller = [] {
    // The "Shown" event stands at the clip's very end, so its handler runs when the panel has
    // reached full size and not while it is still popping in.
    auto show = AnimationClip::Builder("PopupShow", 0.3f)
                    .On("Panel").Scale(0, {0.6f, 0.6f, 1}).Scale(0.22f, {1.05f, 1.05f, 1}).Scale(0.3f, {1, 1, 1})
                    .On("Dim").Alpha(0, 0).Alpha(0.2f, 0.72f)
                    .Event(0.3f, "Shown")
                    .Build();
    // Begins with the values the show clip ends on (panel scale 1, dimmer 0.72), so closing a
    // popup that is fully open makes no jump. Change the two clips together.
    auto hide = AnimationClip::Builder("PopupHide", 0.2f)
                    .On("Panel").Scale(0, {1, 1, 1}).Scale(0.2f, {0.6f, 0.6f, 1})
                    .On("Dim").Alpha(0, 0.72f).Alpha(0.2f, 0)
                    .Event(0.2f, "Hidden")
                    .Build();
    return AnimatorController::Builder()
        .State("Idle")
        .State("Show", show)
        .State("Hide", hide)
        .FromAnyState("Show").Trigger("Show")
        .FromAnyState("Hide").Trigger("Hide")
        .Build();
  }();
  return controller;
}

// A side light: a flash on "Anim", out on "Reset".
std::shared_ptr<const AnimatorController> LightAnimations() {
  static const auto controller = [] {
    auto flash = AnimationClip::Builder("LightFlash", 0.45f).Alpha(0, 0.3f).Alpha(0.05f, 1).Alpha(0.45f, 0).Build();
    // After a flash the light returns to "Idle" by itself, and a "Reset" can end it sooner. The
    // clip has no path, so it moves the alpha of the Image on the animator's own object.
    return AnimatorController::Builder()
        .State("Idle")
        .State("Flash", flash)
        .FromAnyState("Flash").Trigger("Anim")
        .FromAnyState("Idle").Trigger("Reset")
        .Transition("Flash", "Idle").ExitTime(1)
        .Build();
  }();
  return controller;
}

// The fire: a burst, or burning from "ActivateContinuous" until "DeactivateContinuous"; out on "Reset".
std::shared_ptr<const AnimatorController> FireAnimations() {
  static const auto controller = [] {
    auto shot = AnimationClip::Builder("FireShot", 0.9f)
                    .On("Left").Alpha(0, 0).Alpha(0.08f, 1).Alpha(0.55f, 1).Alpha(0.9f, 0)
                    .Scale(0, {0.6f, 0.4f, 1}).Scale(0.15f, {1, 1.1f, 1}).Scale(0.9f, {0.9f, 0.7f, 1})
                    .On("Right").Alpha(0, 0).Alpha(0.08f, 1).Alpha(0.55f, 1).Alpha(0.9f, 0)
                    .Scale(0, {0.6f, 0.4f, 1}).Scale(0.15f, {1, 1.1f, 1}).Scale(0.9f, {0.9f, 0.7f, 1})
                    .Build();
    // The lead-in to a continuous burn. It ends at alpha 1 and scale 1, which is where the left
    // flame's loop begins.
    auto start = AnimationClip::Builder("FireStart", 0.2f)
                     .On("Left").Alpha(0, 0).Alpha(0.2f, 1).Scale(0, {0.6f, 0.4f, 1}).Scale(0.2f, {1, 1, 1})
                     .On("Right").Alpha(0, 0).Alpha(0.2f, 1).Scale(0, {0.6f, 0.4f, 1}).Scale(0.2f, {1, 1, 1})
                     .Build();
    // The first and last keys are equal, so the loop closes without a jump. The two flames run
    // half a loop apart: at 0.3 s the left one is at its tallest (1.12) while the right one is at
    // its lowest (1), so they don't pulse in step.
    auto burn = AnimationClip::Builder("FireBurn", 0.6f)
                    .Loop()
                    .On("Left").Alpha(0, 1).Alpha(0.3f, 0.85f).Alpha(0.6f, 1)
                    .Scale(0, {1, 1, 1}).Scale(0.3f, {1.04f, 1.12f, 1}).Scale(0.6f, {1, 1, 1})
                    .On("Right").Alpha(0, 0.9f).Alpha(0.3f, 1).Alpha(0.6f, 0.9f)
                    .Scale(0, {1.04f, 1.12f, 1}).Scale(0.3f, {1, 1, 1}).Scale(0.6f, {1.04f, 1.12f, 1})
                    .Build();
    auto end = AnimationClip::Builder("FireEnd", 0.3f)
                   .On("Left").Alpha(0, 1).Alpha(0.3f, 0).Scale(0, {1, 1, 1}).Scale(0.3f, {0.8f, 0.5f, 1})
                   .On("Right").Alpha(0, 1).Alpha(0.3f, 0).Scale(0, {1, 1, 1}).Scale(0.3f, {0.8f, 0.5f, 1})
                   .Build();
    // A stop is accepted in "Start" as well as in "Burning", so a burn that is stopped within its
    // first 0.2 s goes straight to "End" and never enters the loop. "OneShot" and "End" lead back
    // to "Off" by time.
    return AnimatorController::Builder()
        .State("Off")
        .State("OneShot", shot)
        .State("Start", start)
        .State("Burning", burn)
        .State("End", end)
        .FromAnyState("OneShot").Trigger("OneShot")
        .FromAnyState("Start").Trigger("ActivateContinuous")
        .FromAnyState("Off").Trigger("Reset")
        .Transition("Start", "Burning").ExitTime(1)
        .Transition("Burning", "End").Trigger("DeactivateContinuous")
        .Transition("Start", "End").Trigger("DeactivateContinuous")
        // A stop that comes when nothing burns is used up, so it cannot end the next burn at once.
        .Transition("Off", "Off").Trigger("DeactivateContinuous")
        .Transition("OneShot", "Off").ExitTime(1)
        .Transition("End", "Off").ExitTime(1)
        .Build();
  }();
  return controller;
}

// ---- Stage effects ----------------------------------------------------------------------------------------

void BuildCameraFraming(GameSceneParts& parts) {
  // Needs the stage to be built already. The two bounds are children of the rig, so they move with
  // it. They lie half a fretboard to either side of its centre and 2.6 units below it, and
  // CameraCenter gets them as the edges to frame.
  GameObject& rig = *parts.stage.camToMove;
  const float halfWidth = NoteTemplates::kFretWidth / 2;
  parts.leftBound = &GameObject::Create("LeftBound", &rig.transform());
  parts.leftBound->transform().localPosition = {-halfWidth, -kBoundsBelowHitLine, 0};
  parts.rightBound = &GameObject::Create("RightBound", &rig.transform());
  parts.rightBound->transform().localPosition = {halfWidth, -kBoundsBelowHitLine, 0};
  auto& center = parts.stage.camera->gameObject().AddComponent<CameraCenter>();
  center.LeftBound = parts.leftBound;
  center.RightBound = parts.rightBound;
  parts.cameraCenter = &center;
}

// The fire rides on the camera: GameCamera/UI/FretBoardBg/Flames, where the effects look for it.
void BuildFire(GameSceneParts& parts) {
  // These object names form the path by which the effects find the fire, so neither the names nor
  // the nesting can change alone. Nothing here hands the fire to EffectsController.
  GameObject& ui = GameObject::Create("UI", &parts.stage.camera->transform());
  GameObject& background = GameObject::Create("FretBoardBg", &ui.transform());
  GameObject& flames = GameObject::Create("Flames", &background.transform());
  flames.transform().localPosition = {0, 0, kFireDistance};
  std::vector<std::shared_ptr<Sprite>> frames;
  // Pixels per unit are chosen so that the 512-pixel picture stands 3.6 units high: 512 / 3.6 is
  // about 142.2. The pivot is at the bottom centre, so kFireY gives the flame's base and the
  // clips' scaling makes it grow upward.
  const GameplayArt::Layout layout{512, 512, {0.5f, 0.0f}, 512 / kFireHeight};
  for (int i = 0; i < 6; ++i)
    frames.push_back(GameplayArt::Load("ui/flame_" + std::to_string(i), GameplayArt::Shape::Glow, Color(1, 0.5f, 0.1f), layout));
  for (int side = 0; side < 2; ++side) {
    GameObject& flame = GameObject::Create(side == 0 ? "Left" : "Right", &flames.transform());
    flame.transform().localPosition = {side == 0 ? -kFireX : kFireX, kFireY, 0};
    // Starts with alpha 0 because the "Off" state has no clip to hide the flame. Both sides share
    // the same six frames, and front() is valid since the loop above has filled the list.
    auto& renderer = flame.AddComponent<Platform::SpriteRenderer>(frames.front(), Color(1, 1, 1, 0));
    renderer.sortingOrder = NoteTemplates::kOrderFrets;
    // One set of pictures serves both corners, and the right flame is its mirror image.
    renderer.flipX = side == 1;
    auto& flipbook = flame.AddComponent<SpriteFlipbook>();
    flipbook.frames = frames;
    // Six frames at 14 per second repeat about every 0.43 s, independently of the animator, which
    // changes scale and alpha alone.
    flipbook.framesPerSecond = 14;
  }
  // The animator belongs on "Flames", the parent of "Left" and "Right", because the clips name
  // these two as its children.
  parts.fire = &flames.AddComponent<Platform::Animator>(FireAnimations());
}

void BuildLights(GameSceneParts& parts, EffectsController& effects) {
  GameObject& canvasObject = Kit::Canvas("StageLights", kLightsCanvasOrder).gameObject();
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    GameObject& light = Kit::Element(left ? "LightLeft" : "LightRight", canvasObject.transform(),
                                     UiPlace::Edge({left ? 0.0f : 1.0f, 0.5f}, kLightWidth));
    Image& image = Kit::AddPicture(light, left ? "ui/light_left" : "ui/light_right", Stretched(Color(1, 1, 1, 0)));
    auto& animator = light.AddComponent<Platform::Animator>(LightAnimations());
    if (left) {
      effects.animLeftLight = &animator;
      effects.imgLightLeft = &image;
      parts.leftLight = &animator;
    } else {
      effects.animRightLight = &animator;
      effects.imgLightRight = &image;
      parts.rightLight = &animator;
    }
  }
}

// ---- Background -----------------------------------------------------------------------------------------

// The stars beside the fretboard: each one twinkles (dims and comes back, the bright ones also swell) at its
// own moment of one looping clip, which StarsBgAnimator holds still while the game is paused. Stars far
// ahead are fewer and larger in the world, so the field looks even on screen; the same seed every time, so
// every play shows the same sky.
void BuildStarsBackground(GameSceneParts& parts) {
  GameObject& field = GameObject::Create("StarsBg", &parts.stage.camToMove->transform());
  const auto dot = GameplayArt::Load("ui/particle_dot", GameplayArt::Shape::Particle, Color::White(),
                                     GameplayArt::Layout{32, 32, {0.5f, 0.5f}, 100});
  const auto spark = GameplayArt::Load("ui/particle_spark", GameplayArt::Shape::Glow, Color::White(),
                                       GameplayArt::Layout{32, 32, {0.5f, 0.5f}, 100});
  std::minstd_rand random(20240611u);
  const auto uniform = [&random](float from, float to) {
    return from + (to - from) * static_cast<float>(random() - random.min()) / static_cast<float>(random.max() - random.min());
  };
  auto twinkle = AnimationClip::Builder("StarsTwinkle", kTwinkleLength).Loop();
  const float edge = NoteTemplates::kFretWidth / 2 + kStarsEdgeGap;
  for (int i = 0; i < 2 * kStarsPerSide; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Distance ahead spread by its logarithm: as many stars per doubling of the distance.
    const float ahead = kStarsNear * std::pow(kStarsFar / kStarsNear, uniform(0, 1));
    const bool bright = i % 5 == 0;
    // Screen size roughly even: the world size grows with the distance from the camera.
    const float size = (bright ? 0.45f : 0.24f) * uniform(0.7f, 1.3f) * (1 + ahead / 12);
    // The dark beside the board widens with the distance; nearer than the board's width it is narrow. Half
    // the star's size more, so no star reaches over the board's edge.
    const float across = edge + size / 2 + uniform(0, 1) * std::min(kStarsSpread, 0.55f * ahead);
    const std::string name = "Star" + std::to_string(i);
    GameObject& star = GameObject::Create(name, &field.transform());
    star.transform().localPosition = {side * across, ahead, 0.01f};
    // Upright to the camera: a round dot, and a quad the drawer need not cut up as it would one lying in
    // the board's steep perspective.
    star.transform().localEulerAngles = {GameplayStageLayout::kCameraPitch, 0, 0};
    star.transform().localScale = {size, size, 1};
    const float alpha = bright ? uniform(0.8f, 1) : uniform(0.35f, 0.8f);
    const float warmth = uniform(0, 1);
    const Color tint = warmth < 0.2f ? Color(1, 0.9f, 0.75f, alpha) : Color(0.8f, 0.88f, 1, alpha);
    auto& renderer = star.AddComponent<Platform::SpriteRenderer>(bright ? spark : dot, tint);
    // After the board and strings: the picture they make stays the same from frame to frame.
    renderer.sortingOrder = NoteTemplates::kOrderFrets;
    const float dip = uniform(0.5f, 1.6f), at = uniform(0, kTwinkleLength - dip);
    twinkle.On(name).Alpha(0, alpha).Alpha(at, alpha).Alpha(at + dip / 2, alpha * 0.15f).Alpha(at + dip, alpha)
        .Alpha(kTwinkleLength, alpha);
    if (bright)
      twinkle.Scale(0, {size, size, 1}).Scale(at, {size, size, 1}).Scale(at + dip / 2, {size * 1.6f, size * 1.6f, 1})
          .Scale(at + dip, {size, size, 1}).Scale(kTwinkleLength, {size, size, 1});
  }
  auto controller = AnimatorController::Builder().State("Twinkle", twinkle.Build()).Build();
  parts.starsAnimator = &field.AddComponent<Platform::Animator>(std::move(controller));
  parts.starsBg = &field.AddComponent<StarsBgAnimator>();
  parts.starsBg->m_Animator = parts.starsAnimator;
}

// ---- HUD --------------------------------------------------------------------------------------------------

void BuildFrame(GameSceneParts& parts, GameObject& canvas, UIController& hud) {
  GameObject& frame = Kit::Element("Frame", canvas.transform(), UiPlace::Edge({0.5f, 1}, kHudHeight));
  hud.m_ImgGameHud = &Kit::AddFlat(frame, Color::White(), true);  // the skin's frame, set at start

  parts.scoreLabel = hud.txtScoreCounter = &Kit::Text("Score", frame.transform(), "0", UiPlace::Slot(Area(kHudPicture, "score", kScoreSlot)),
                                                      Hud(66, TextAnchor::MiddleCenter));
  parts.progressLabel = hud.txtProgressCounter =
      &Kit::Text("Progress", frame.transform(), "0%", UiPlace::Slot(Area(kHudPicture, "progress", kProgressSlot)),
                 Hud(66, TextAnchor::MiddleCenter, Color(0.75f, 0.95f, 1)));

  // The coin counter is a button: it offers coins for a video.
  const Platform::PictureArea coinsSlot = Area(kHudPicture, "coins", kCoinsSlot);
  const Platform::PictureArea iconSlot = Area(kHudPicture, "coinIcon", kCoinIconSlot);
  const float left = iconSlot.x - 8, right = coinsSlot.x + coinsSlot.width;
  GameObject& coins =
      Kit::Element("Coins", frame.transform(), UiPlace::Slot({left, coinsSlot.y, right - left, coinsSlot.height}));
  Kit::AddFlat(coins, Color::Clear(), true);
  parts.coinsButton = &coins.AddComponent<Platform::Button>();
  parts.coinsButton->AddListener([&hud] { hud.btnCoins_click(); });
  parts.coinsLabel = hud.txtCoinsCounter =
      &Kit::Text("Count", coins.transform(), "0",
                 UiPlace::Slot({coinsSlot.x - left, 0, coinsSlot.width, coinsSlot.height}),
                 Hud(66, TextAnchor::MiddleCenter, Color(1, 0.86f, 0.3f)));

  GameObject& bar = Kit::Element("ManiaBar", frame.transform(), UiPlace::Slot(Area(kHudPicture, "maniaBar", kManiaBarSlot)));
  Image& fill = Kit::AddFlat(bar, Color::White());
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Horizontal);
  fill.SetFillOrigin(0);
  fill.SetFillAmount(0);
  hud.m_ImgBarMania = &fill;
  auto& slider = bar.AddComponent<CustomSlider>();
  slider.fill = &fill;
  slider.total = 100;
  slider.speed = 6;
  parts.maniaSlider = hud.maniaSlider = &slider;

  parts.pauseButton = &Kit::PictureButton("PauseButton", frame.transform(), "ui/btn_pause",
                                          UiPlace::At({0, 0}, {0, 0}, {24, 8}, {kPauseButtonSize, kPauseButtonSize}),
                                          [&hud] { hud.Pause(); }, Stretched());

  GameObject& badge = Kit::Picture("CoinMultiplier", frame.transform(), "ui/badge_x2",
                                   UiPlace::At({1, 0}, {1, 0}, {-24, 24}, {kBadgeWidth, kBadgeHeight}), Stretched())
                          .gameObject();
  badge.SetActive(false);
  hud.coinMultiplier = &badge;
}

void BuildSpecialBar(GameSceneParts& parts, GameObject& canvas, UIController& hud) {
  GameObject& bar = Kit::Picture("SpecialModeBar", canvas.transform(), "ui/special_bar_frame",
                                 UiPlace::At({1, 0.5f}, {1, 0.5f}, {-14, 130}, {kSpecialBarWidth, kSpecialBarHeight}),
                                 Stretched())
                        .gameObject();
  bar.transform().localScale = {0, 0, 1};  // hidden until the first charge
  auto& controller = bar.AddComponent<SpecialModeBarController>();
  int index = 0;
  for (const Platform::PictureArea& slot : SpecialBarSegments()) {
    // Bottom-anchored: the segment grows upward from the bottom of its slot.
    GameObject& segment = Kit::Element("Segment" + std::to_string(index++), bar.transform(),
                                       UiPlace::At({0, 1}, {0.5f, 0}, {slot.x + slot.width / 2, -(slot.y + slot.height)},
                                                   {slot.width, slot.height}));
    controller.recPicks.push_back(segment.GetComponent<RectTransform>());
    controller.imgPicks.push_back(&Kit::AddFlat(segment, Color::White()));
  }
  bar.AddComponent<Platform::Animator>(SpecialBarAnimations());
  parts.specialBar = hud.SpecialModeBarController = &controller;
}

void BuildCombo(GameSceneParts& parts, GameObject& canvas, UIController& hud) {
  GameObject& combo = Kit::Element("Combo", canvas.transform(), Centred({0, kComboY}, {640, 200}));
  combo.transform().localScale = {kComboScale, kComboScale, 1};
  Image& image = Kit::AddFlat(Kit::Element("Word", combo.transform(), Centred({0, 40}, {640, 200})), Color(1, 1, 1, 0));
  RichLabel& label = Kit::Text("Count", combo.transform(), "", UiPlace::At({0.5f, 0.5f}, {0.5f, 1}, {0, -50}, {640, 190}),
                               Hud(170, TextAnchor::UpperCenter));
  label.SetColor(Color(1, 1, 1, 0));
  auto& controller = combo.AddComponent<ComboController>();
  controller.imgCombo = &image;
  controller.txtComboCount = &label;
  controller.langCombos = {"ui/lang/{lang}/combo_perfect", "ui/lang/{lang}/combo_good", "ui/lang/{lang}/combo_bad"};
  controller.missLangCombo = "ui/lang/{lang}/combo_miss";
  controller.comboAnimator = &combo.AddComponent<Platform::Animator>(ComboAnimations());
  parts.combo = hud.comboController = &controller;
}

void BuildCountdown(GameSceneParts& parts, GameObject& canvas, UIController& hud) {
  GameObject& root = Kit::Element("Countdown", canvas.transform(), Centred({0, kCountdownY}, {kCountdownSize, kCountdownSize}));
  Kit::Picture("Ring", root.transform(), "ui/countdown_ring", UiPlace::Fill(), Stretched());
  RichLabel& label = Kit::Text("Number", root.transform(), "3", UiPlace::Fill(),
                               Hud(220, TextAnchor::MiddleCenter, Color(1, 0.9f, 0.45f)));
  auto& controller = root.AddComponent<CountdownAnimationController>();
  controller.animator = &root.AddComponent<Platform::Animator>(CountdownAnimations());
  // The count's animation shows the number again: a finished count hides it.
  controller.animator->SetEventHandler("ShowNumber", [&label] { label.SetEnabled(true); });
  controller.text = &label;
  controller.m_LifeBarImage = hud.m_ImgBarMania;
  auto& tick = root.AddComponent<Platform::AudioSource>();
  tick.SetPlayOnAwake(false);
  tick.SetClip(Kit::Sound("sounds/countdown_beep"));
  if (tick.clip()) controller.m_AudioPerSecond = &tick;
  root.SetActive(false);
  parts.countdown = hud.countdownAnimation = &controller;
}

void BuildPausePanel(GameSceneParts& parts, GameObject& canvas, UIController& hud) {
  GameObject& root = Kit::Fill("PausePanel", canvas.transform());
  GameObject& panel = PopupPanel(root, 620, 0.68f, GameTexts::kPaused);
  parts.resumeButton = &RoundButton("Resume", panel.transform(), {-250, 10}, "ui/btn_play", GameTexts::kResume,
                                        [&hud] { hud.Pause(); });
  parts.restartButton = &RoundButton("Restart", panel.transform(), {0, 10}, "ui/btn_restart", GameTexts::kRestart,
                                         [&hud] { hud.Restart(); });
  parts.menuButton = &RoundButton("Menu", panel.transform(), {250, 10}, "ui/btn_menu", GameTexts::kSongs,
                                      [&hud] { hud.GoToMenu(); });
  root.SetActive(false);
  parts.pausePanel = hud.pausePanel = &root;
}

void BuildContinuePopup(GameSceneParts& parts, GameObject& canvas, UIController& hud) {
  GameObject& root = Kit::Fill("ContinuePopup", canvas.transform());
  GameObject& panel = PopupPanel(root, 900, 0.72f, GameTexts::kContinueTitle);
  auto& popup = root.AddComponent<ContinuePopupController>();

  Kit::Text("Message", panel.transform(), UiText::Key(GameTexts::kContinueMessage),
            UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -130}, {740, 70}), Hud(42, TextAnchor::MiddleCenter, Color(0.9f, 0.9f, 1)));

  GameObject& price = Kit::Element("Price", panel.transform(), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -220}, {360, 96}));
  Kit::Picture("Coin", price.transform(), "ui/coin", UiPlace::At({0, 0.5f}, {0, 0.5f}, {20, 0}, {84, 84}), Stretched());
  popup.m_TxtCoins = &Kit::Text("Amount", price.transform(), "", UiPlace::At({0, 0.5f}, {0, 0.5f}, {120, 0}, {230, 96}),
                                Hud(76, TextAnchor::MiddleLeft, Color(1, 0.86f, 0.3f)));

  Platform::Image& counter =
      Kit::Picture("Counter", panel.transform(), "ui/countdown_ring", Centred({0, 10}, {220, 220}), Stretched());
  popup.m_TxtCounter = &Kit::Text("Seconds", counter.transform(), "", UiPlace::Fill(), Hud(120, TextAnchor::MiddleCenter));

  parts.yesButton = &RoundButton("Yes", panel.transform(), {-170, -270}, "ui/btn_yes", {}, [&popup] { popup.btnYes_Click(); });
  parts.noButton = &RoundButton("No", panel.transform(), {170, -270}, "ui/btn_no", {}, [&popup] { popup.btnNo_Click(); });

  popup.animatorController = &root.AddComponent<Platform::Animator>(PopupAnimations());
  // The decision clock starts once the popup is in; the popup goes once it is out.
  popup.animatorController->SetEventHandler("Shown", [&popup] { popup.StartCounting(); });
  popup.animatorController->SetEventHandler("Hidden", [&popup] { popup.CompletedHidded(); });
  root.SetActive(false);
  parts.continuePopup = hud.continuePanel = &popup;
}

void BuildHud(GameSceneParts& parts) {
  parts.hudCanvas = &Kit::Canvas("HUD", kHudCanvasOrder);
  parts.hudCanvas->SetWorldCamera(parts.stage.camera);
  GameObject& canvas = parts.hudCanvas->gameObject();
  auto& hud = canvas.AddComponent<UIController>();
  parts.hud = &hud;
  // The effects find the fire themselves, under the camera.
  parts.effects = &canvas.AddComponent<EffectsController>();

  BuildFrame(parts, canvas, hud);
  BuildSpecialBar(parts, canvas, hud);
  BuildCombo(parts, canvas, hud);
  BuildCountdown(parts, canvas, hud);
  BuildPausePanel(parts, canvas, hud);
  BuildContinuePopup(parts, canvas, hud);
  if (AdsConnection* ads = AdsConnection::Get()) hud.moreCoinsPopupController = ads->BuildMoreCoinsPopup(canvas.transform());

  GameObject& sounds = GameObject::Create("Sounds", &canvas.transform());
  auto& miss = sounds.AddComponent<RandomSoundPlayer>();
  for (int i = 1; i <= 4; ++i)
    if (auto clip = Kit::Sound("sounds/miss_" + std::to_string(i))) miss.audioClips.push_back(std::move(clip));
  parts.missSounds = hud.missSounds = &miss;
  auto& sfx = sounds.AddComponent<Platform::AudioSource>();
  sfx.SetPlayOnAwake(false);
  hud.sfxSource = &sfx;
  hud.sndSpecialModeActivated = Kit::Sound("sounds/special_start");
  hud.sndSpecialmModeEnd = Kit::Sound("sounds/special_end");
}

// A single copy of the latest build's pointers, overwritten by the next Build and not cleared in
// between. Read it only while the scene it describes is alive.
GameSceneParts& LastParts() {
  static GameSceneParts parts;
  return parts;
}

}  // namespace

// One shared, changeable object. Set it before the scene is loaded, because the registered builder
// reads it when it runs, not when it is registered.
GameSceneOptions& GameScene::Options() {
  static GameSceneOptions options;
  return options;
}

const GameSceneParts& GameScene::Last() { return LastParts(); }

void GameScene::Register() {
  // The result can be dropped because Build also stores a copy, which Last() returns.
  Platform::SceneManager::Register(kName, [](Platform::Scene&) { (void)Build(Options()); });
}

GameSceneParts GameScene::Build(const GameSceneOptions& options) {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  GameSceneParts parts;
  GameplayStageOptions stageOptions;
  stageOptions.autoplay = options.autoplay;
  stageOptions.autoplayInput = options.autoplayInput;
  parts.stage = BuildGameplayStage(stageOptions);
  BuildCameraFraming(parts);
  BuildStarsBackground(parts);
  BuildFire(parts);
  BuildHud(parts);
  BuildLights(parts, *parts.effects);
  GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
  LastParts() = parts;
  return parts;
}

}  // namespace Kovo
