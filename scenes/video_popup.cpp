/*
 * Builds the rewarded-video popup as one tree: a full-canvas root that carries the controller, a
 * dimmer over it, and a centred panel with the picture, the two texts and the close button. The
 * controller receives its words and label pointers here, and the caller gets the controller and
 * the button back.
 */
#include "scenes/video_popup.h"

#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/ui_kit/ui_animations.h"
#include "scenes/ui_kit/ui_kit.h"
#include "screens/results/popup_inter_rewarded_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::TextAnchor;
using Platform::Vector2;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kGold{1.0f, 0.82f, 0.24f};

Kit::TextStyle Style(float size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter,
                     float outline = 4) {
  return Kit::TextStyle::Outlined(size, color, alignment, outline);
}

UiPlace At(Vector2 centre, Vector2 size) { return UiPlace::Centre(centre, size); }

}  // namespace

VideoPopup BuildVideoPopup(Platform::Transform& canvas) {
  VideoPopup out;
  Platform::GameObject& root = Kit::Fill("VideoPopup", canvas);
  Kit::Dimmer(root.transform(), 0.6f);
  auto& popup = root.AddComponent<PopupInterRewardedController>();
  popup._textButton = T::Get(T::kVideoStarting);
  popup._textMessage = T::Get(T::kReceiveCoins);
  popup._textDouble = T::Get(T::kDoubleWord);
  // The centre of the 1080x1920 canvas, so the panel spans x 140 to 940 and y 720 to 1200. The
  // children are placed from the panel's own bottom-left corner, which makes x 400 their middle.
  Platform::Image& body = Kit::Panel("Body", root.transform(), At({540, 960}, {800, 480}));
  body.gameObject().AddComponent<Platform::Animator>(UiAnimations::PopIn());
  Platform::Transform& b = body.transform();
  Kit::Picture("Video", b, "ui/btn_video", At({400, 350}, {130, 130}));
  popup.TxtMessage = &Kit::Text("Message", b, "", At({400, 215}, {720, 90}), Style(56, kGold, TextAnchor::MiddleCenter, 5));
  popup.TxtCountDown = &Kit::Text("CountDown", b, "", At({400, 110}, {720, 70}), Style(44));
  // Capturing the reference binds to the component itself, not to a local, so the callback
  // outlives this function but needs the component alive.
  out.btnClose = &Kit::RoundButton("BtnClose", b, "ui/btn_close", At({745, 425}, {100, 100}), "", [&popup] { popup.Hide(); });
  out.popup = &popup;
  root.SetActive(false);
  return out;
}

}  // namespace Kovo
