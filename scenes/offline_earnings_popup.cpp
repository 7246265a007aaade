/*
 * Builds the popup that pays out coins earned while away, on top of MenuScreen's hidden popup
 * frame. The controller is created before the buttons, whose actions call it, and is then given
 * the coin label and the double button's object. The caller owns the navigation and gets one more
 * group in it, tied to the popup's root. Nothing here shows the popup or fills in the amount.
 */
#include "scenes/offline_earnings_popup.h"

#include "engine/connections/menu_sounds_connection.h"
#include "localization/game_texts.h"
#include "monetization/offline_earnings_popup_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_label.h"
#include "scenes/menu_screen.h"
#include "scenes/ui_kit/ui_animations.h"
#include "widgets/keyboard_navigation.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kGold{1.0f, 0.82f, 0.24f};
constexpr Platform::Vector2 kPanelSize{860, 900};

}  // namespace

OfflineEarningsPopup BuildOfflineEarningsPopup(Platform::Transform& canvas, KeyboardNavigation& navigation) {
  OfflineEarningsPopup out;
  Platform::Transform* panel = nullptr;
  GameObject& root = MenuScreen::Popup("OfflineEarningsPopup", canvas, kPanelSize, UiText::Key(T::kOfflineEarningsTitle), &panel);
  // The animator sits on the panel rather than the root, so the pop-in leaves the dimmer alone.
  panel->gameObject().AddComponent<Platform::Animator>(UiAnimations::PopIn());
  out.popup = &root.AddComponent<PopupController>();
  // Closing must not lose the coins: the controller takes the back key as its collect.
  out.popup->SetBlockBackButton(true);
  auto& controller = root.AddComponent<OfflineEarningsPopupController>();
  // Without a sounds connection the press is silent.
  controller.buttonSound = [] {
    if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  };
  out.controller = &controller;

  auto message = MenuScreen::Style(50, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  Kit::Text("Message", *panel, UiText::Key(T::kOfflineEarningsMessage), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -140}, {740, 150}),
            message);
  GameObject& amount = Kit::Element("Amount", *panel, UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 170}));
  // Places are measured within the 600 by 170 box: the coin covers x from 120 to 260 and the label
  // 280 to 540, 20 apart.
  Kit::Picture("Coin", amount.transform(), "ui/coin", MenuScreen::At({190, 85}, {140, 140}));
  // Aligned left, so that a longer number grows away from the coin. The "0" is a placeholder until
  // the amount is set.
  controller.m_TxtCoins = &Kit::Text("Coins", amount.transform(), "0", MenuScreen::At({410, 85}, {260, 170}),
                                     Kit::TextStyle::Outlined(120, kGold, TextAnchor::MiddleLeft, 6));

  // Both buttons are placed by their centres: this one covers 180 to 320 above the panel's bottom,
  // the collect button 25 to 155.
  out.btnDouble = &Kit::WideButton("BtnDouble", *panel, "ui/btn_wide_orange", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 250}, {560, 140}),
                                   UiText::Key(T::kDoubleCoins), [&controller] { controller.btnDoubleCollect_Click(); });
  // The controller keeps the button's whole object, not the Button component that goes into the
  // returned struct.
  controller.m_BtnDoubleCollect = &out.btnDouble->gameObject();
  out.btnCollect = &Kit::WideButton("BtnCollect", *panel, "ui/btn_wide_green", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 90}, {480, 130}),
                                    UiText::Key(T::kCollect), [&controller] { controller.btnCollect_Click(); });
  navigation.AddGroup(root, {&out.btnDouble->gameObject(), &out.btnCollect->gameObject()});
  return out;
}

}  // namespace Kovo
