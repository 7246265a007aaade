#include "scenes/settings_scene.h"

#include <string>

#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/menu_screen.h"
#include "services/gdpr_controller.h"
#include "menus/settings_controller.h"
#include "menus/skin_chooser.h"
#include "skins/skins.h"
#include "widgets/button_toggle.h"
#include "widgets/keyboard_navigation.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kTitle{1, 0.92f, 0.6f};

PopupController& RevokePopup(Platform::Transform& canvas, SettingsScene& out) {
  Platform::Transform* panel = nullptr;
  GameObject& root = MenuScreen::Popup("RevokePopup", canvas, {900, 760}, UiText::Key(T::kRevokeTitle), &panel);
  auto& popup = root.AddComponent<PopupController>();
  auto& revoke = root.AddComponent<RevokeConsentPopupController>();
  auto message = MenuScreen::Style(46, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  Kit::Text("Message", *panel, UiText::Key(T::kRevokeMessage), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {760, 220}),
            message);
  out.btnRevoke = &Kit::WideButton("BtnRevoke", *panel, "ui/btn_wide_red", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {620, 130}),
                                   UiText::Key(T::kWithdraw), [&revoke] { revoke.RevokeConsent_click(); });
  out.btnKeepConsent = &Kit::WideButton("BtnKeep", *panel, "ui/btn_wide_grey", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 140}, {620, 130}),
                                        UiText::Key(T::kBack), [&popup] { popup.Hide(); });
  return popup;
}

}  // namespace

SettingsScene BuildSettingsScene() {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  SettingsScene out;
  MenuScreen screen = MenuScreen::Build(false);
  Platform::Transform& canvas = *screen.canvas;
  auto& settings = GameObject::Create("SettingsUI").AddComponent<SettingsController>();
  out.controller = &settings;

  Kit::Text("Title", canvas, UiText::Key(T::kSettings), MenuScreen::At({540, 1700}, {940, 150}), MenuScreen::Style(100, kTitle, 7));
  Kit::Panel("Panel", canvas, MenuScreen::At({540, 1110}, {960, 1000}));
  out.effects = &Kit::Switch("Effects", canvas, MenuScreen::At({540, 1480}, {820, 110}), UiText::Key(T::kEffects));
  out.vibration = &Kit::Switch("Vibration", canvas, MenuScreen::At({540, 1340}, {820, 110}), UiText::Key(T::kVibration));
  // On/off switches: a click on one that is on switches it off.
  out.effects->Unselectable = true;
  out.vibration->Unselectable = true;
  settings.effectsSwitch = out.effects;
  settings.vibrationSwitch = out.vibration;

  Kit::Text("SkinTitle", canvas, UiText::Key(T::kSkin), MenuScreen::At({540, 1210}, {820, 80}), MenuScreen::Style(54, kTitle, 3));
  auto& chooser = GameObject::Create("SkinChooser").AddComponent<SkinChooser>();
  out.skinChooser = &chooser;
  Kit::PictureLook previewLook;
  previewLook.keepAspect = true;
  chooser.skinView = &Kit::Picture("SkinView", canvas, std::string(Skins::Names[0]) + "/preview",
                                   MenuScreen::At({540, 930}, {300, 450}), previewLook);
  for (std::string_view skin : Skins::Names) chooser.skinPreviews.push_back(Kit::Sprite(std::string(skin) + "/preview"));
  // The buttons call the chooser, which binds them when it starts.
  chooser.leftButton = &Kit::RoundButton("BtnLeft", canvas, "ui/btn_left", MenuScreen::At({270, 930}, {150, 150}), UiText(""), [] {});
  chooser.rightButton = &Kit::RoundButton("BtnRight", canvas, "ui/btn_right", MenuScreen::At({810, 930}, {150, 150}), UiText(""), [] {});
  chooser.skinName = &Kit::Text("SkinName", canvas, UiText::Key(T::kSkinClassic), MenuScreen::At({540, 665}, {600, 80}),
                                MenuScreen::Style(54));

  out.btnPrivacyPolicy = &Kit::WideButton("BtnPrivacyPolicy", canvas, "ui/btn_wide_blue", MenuScreen::At({540, 470}, {700, 130}),
                                          UiText::Key(T::kPrivacyPolicy), [&settings] { settings.btnPrivacyPolicy_click(); });
  out.btnConsent = &Kit::WideButton("BtnConsent", canvas, "ui/btn_wide_grey", MenuScreen::At({540, 320}, {700, 130}),
                                    UiText::Key(T::kReviewConsent), [&settings] { settings.btnReviewConsent_click(); });
  settings.btnGDPR = &out.btnConsent->gameObject();
  UiKit::CaptionLook caption;
  caption.size = {300, 60};
  out.btnBack = &Kit::RoundButton("BtnBack", canvas, "ui/btn_back", MenuScreen::At({540, 150}, {130, 130}), UiText::Key(T::kBack),
                                  [&settings] { settings.GoToMainMenu(); }, caption);

  screen.navigation->AddGroup(canvas.gameObject(),
                              {&out.effects->gameObject(), &out.vibration->gameObject(), &chooser.leftButton->gameObject(),
                               &chooser.rightButton->gameObject(), &out.btnPrivacyPolicy->gameObject(),
                               &out.btnConsent->gameObject(), &out.btnBack->gameObject()});
  out.revokePopup = &RevokePopup(canvas, out);
  settings.popupRevoke = out.revokePopup;
  screen.navigation->AddGroup(out.revokePopup->gameObject(), {&out.btnKeepConsent->gameObject(), &out.btnRevoke->gameObject()});
  return out;
}

void RegisterSettingsScene() {
  Platform::SceneManager::Register(SettingsScene::kName, [](Platform::Scene&) { (void)BuildSettingsScene(); });
}

}  // namespace Kovo
