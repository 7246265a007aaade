/*
 * Builds the popup that offers more coins and returns a link of callbacks that drive it. The root
 * stays active and carries the animator and the controller; what gets switched off is the panel
 * and the dimmer's image and button. Showing turns the panel on and then tells the controller,
 * while hiding ends in the clip's "Hidden" event, which turns the panel off again. Buttons, event
 * handler and link all refer to the controller and the panel by reference, so they are valid only
 * as long as the popup exists.
 */
#include "scenes/more_coins_popup.h"

#include "localization/game_texts.h"
#include "monetization/more_coins_popup_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_label.h"
#include "scenes/ui_kit/ui_kit.h"
#include "engine/connections/menu_sounds_connection.h"

namespace Kovo {
namespace {

using Kit = UiKit;
using Platform::AnimationClip;
using Platform::AnimatorController;
using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Platform::Vector2;
using T = GameTexts;

constexpr float kDimAlpha = 0.72f;

UiPlace Centred(Vector2 offset, Vector2 size) { return UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, offset, size); }

// The panel pops in and out over a fading dimmer; "focus" nudges it when it is asked for again.
std::shared_ptr<const AnimatorController> Animations() {
  // Built on the first call and shared by later popups, which is possible because the controller
  // is const.
  static const auto controller = [] {
    // The panel grows from 0.6 past its full size to 1.05 at 0.22 s and settles at 1 by 0.3 s,
    // while the dimmer has reached its full alpha at 0.2 s.
    auto show = AnimationClip::Builder("MoreCoinsShow", 0.3f)
                    .On("Panel").Scale(0, {0.6f, 0.6f, 1}).Scale(0.22f, {1.05f, 1.05f, 1}).Scale(0.3f, {1, 1, 1})
                    .On("Dim").Alpha(0, 0).Alpha(0.2f, kDimAlpha)
                    .Build();
    // The event sits at the very end of the clip, so that the panel is switched off after it has
    // shrunk. Its name has to match the one given to SetEventHandler below.
    auto hide = AnimationClip::Builder("MoreCoinsHide", 0.2f)
                    .On("Panel").Scale(0, {1, 1, 1}).Scale(0.2f, {0.6f, 0.6f, 1})
                    .On("Dim").Alpha(0, kDimAlpha).Alpha(0.2f, 0)
                    .Event(0.2f, "Hidden")
                    .Build();
    auto focus = AnimationClip::Builder("MoreCoinsFocus", 0.25f)
                     .On("Panel").Scale(0, {1, 1, 1}).Scale(0.12f, {1.08f, 1.08f, 1}).Scale(0.25f, {1, 1, 1})
                     .Build();
    // Idle has no clip and so moves nothing. The triggers work from any state, so a popup can be
    // shown again while its way out is still playing.
    return AnimatorController::Builder()
        .State("Idle")
        .State("Show", show)
        .State("Hide", hide)
        .State("Focus", focus)
        .FromAnyState("Show").Trigger("show")
        .FromAnyState("Hide").Trigger("hide")
        .FromAnyState("Focus").Trigger("focus")
        .Build();
  }();
  return controller;
}

}  // namespace

MoreCoinsPopupLink BuildMoreCoinsPopup(Platform::Transform& canvas, MoreCoinsPopupController** built) {
  GameObject& root = Kit::Fill("MoreCoinsPopup", canvas);
  // Uses the same alpha as the clips' fade; a different value here would make the dimmer jump when
  // a clip starts or ends.
  Platform::Image& dim = Kit::Dimmer(root.transform(), kDimAlpha, Color(0.02f, 0.01f, 0.05f));
  GameObject& panel = Kit::Panel("Panel", root.transform(), Centred({0, 0}, {860, 820})).gameObject();
  Kit::Ribbon(panel.transform(), T::Get(T::kMoreCoinsTitle), UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {640, 140}),
              Kit::TextStyle::Counter(72, TextAnchor::MiddleCenter, UiPalette::kGold));
  Platform::RichLabel& message =
      Kit::Text("Message", panel.transform(), T::Get(T::kMoreCoinsMessage), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {740, 170}),
                Kit::TextStyle::Counter(48, TextAnchor::MiddleCenter, Color(0.92f, 0.92f, 1)));
  Kit::Picture("Coin", panel.transform(), "ui/coin", Centred({0, 30}, {170, 170}));

  // The root carries the controller (and its animator) before the buttons that call it exist.
  root.AddComponent<Platform::Animator>(Animations());
  auto& popup = root.AddComponent<MoreCoinsPopupController>();
  popup.txtMessage = &message;
  popup.fadePanel = &dim;
  auto& dimButton = dim.gameObject().AddComponent<Platform::Button>();
  dimButton.AddListener([&popup] { popup.OnCancel(); });
  popup.fadePanelButton = &dimButton;
  // Without a sounds connection the press is silent and the button still works.
  popup.buttonSound = [] {
    if (auto* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  };
  // Awake ran when the controller was added, before the message was set: it reads the pattern now.
  popup.ReadMessagePattern();

  // Both buttons are placed by their bottom edge: this one covers 210 to 350 above the panel's
  // bottom, the next one 60 to 180, which leaves 30 between them.
  Kit::WideButton("Watch", panel.transform(), "ui/btn_wide_green", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 210}, {560, 140}),
                  T::Get(T::kWatchVideo), [&popup] {
                    popup.PlaySoundButton();
                    popup.OnAccept();
                  });
  Kit::WideButton("NoThanks", panel.transform(), "ui/btn_wide_orange", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 60}, {440, 120}),
                  T::Get(T::kNoThanks), [&popup] {
                    popup.PlaySoundButton();
                    popup.OnCancel();
                  });

  // Hidden until shown: the panel leaves once its way out has played.
  dim.SetEnabled(false);
  dimButton.SetEnabled(false);
  panel.SetActive(false);
  root.GetComponent<Platform::Animator>()->SetEventHandler("Hidden", [&panel, &popup] {
    // If the popup was shown again before the event arrived, it counts as visible and the panel
    // has to stay.
    if (!popup.IsVisible()) panel.SetActive(false);
  });
  if (built) *built = &popup;
  return MoreCoinsPopupLink{
      [&popup, &panel] {
        // The panel is activated before Show, because hiding left it inactive and the controller
        // isn't seen here to turn it on.
        panel.SetActive(true);
        popup.Show();
      },
      [&popup] { return popup.IsVisible(); },
      &popup.OnHide,
  };
}

}  // namespace Kovo
