/*
 * Builds the settings screen in code: the controls go onto one canvas, the main controllers onto
 * objects of their own, and pointers tie the two together. Clicks and slider moves run small
 * lambdas that call a controller, which gets at its controls through the pointers stored in it
 * here. Pointers to the main parts also go into the returned SettingsScene, for code that calls
 * the builder directly. The popups are built after the main controls, and the keyboard navigation
 * groups list their buttons once those exist.
 */
#include "scenes/settings_scene.h"

#include <string>

#include "localization/game_texts.h"
#include "localization/localized_rich_text.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/audio/audio_source.h"
#include "engine/gameplay/music_player.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/menu_screen.h"
#include "services/gdpr_controller.h"
#include "menus/latency_calibration_controller.h"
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

constexpr Color kTitle = UiPalette::kGold;

// Besides returning the popup's controller, this stores its two buttons in `out`, where the
// navigation group picks them up. Both controllers sit on the popup's root, and the click handlers
// hold references to them, so these components must stay as long as the buttons can be clicked.
PopupController& RevokePopup(Platform::Transform& canvas, SettingsScene& out) {
  Platform::Transform* panel = nullptr;
  GameObject& root = MenuScreen::Popup("RevokePopup", canvas, {900, 760}, UiText::Key(T::kRevokeTitle), &panel);
  auto& popup = root.AddComponent<PopupController>();
  auto& revoke = root.AddComponent<RevokeConsentPopupController>();
  auto message = MenuScreen::Style(46, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  // The message hangs from the panel's top and the buttons stand on its bottom. In a panel 760
  // high the message covers 150 to 370 from the top, so it ends 390 above the bottom, and the
  // upper button reaches up to 300 + 65 = 365. A longer text or a taller button has 25 units to
  // spare.
  Kit::Text("Message", *panel, UiText::Key(T::kRevokeMessage), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {760, 220}),
            message);
  out.btnRevoke = &Kit::WideButton("BtnRevoke", *panel, "ui/btn_wide_red", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {620, 130}),
                                   UiText::Key(T::kWithdraw), [&revoke] { revoke.RevokeConsent_click(); });
  out.btnKeepConsent = &Kit::WideButton("BtnKeep", *panel, "ui/btn_wide_grey", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 140}, {620, 130}),
                                        UiText::Key(T::kBack), [&popup] { popup.Hide(); });
  return popup;
}

// The audio timing popup: the state of the measurement, the TAP button (Start and Retry in its place while no
// track plays), Use it, the offset and its slider, Back.
void LatencyPopup(Platform::Transform& canvas, LatencyCalibrationController& timing, SettingsScene& out) {
  // Filled in by MenuScreen::Popup; the elements below are placed on this panel, not on the root.
  Platform::Transform* panel = nullptr;
  GameObject& root = MenuScreen::Popup("LatencyPopup", canvas, {940, 1240}, UiText::Key(T::kLatencyTitle), &panel);
  out.latencyPopup = &root.AddComponent<PopupController>();
  // The timing controller lives on an object outside the popup, so it is given the popup to work
  // with.
  timing.popup = out.latencyPopup;
  auto message = MenuScreen::Style(48, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  timing.statusText = &Kit::Text("Status", *panel, UiText::Key(T::kLatencyHelp),
                                 UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -160}, {800, 200}), message);
  // TAP and Start share this one place, so their handlers rely on the controller showing one of
  // them at a time. Down from the panel's top the column runs: this place 380 to 550, Use it 560
  // to 690, the offset 700 to 780, its slider 780 to 840 or lower by its pivot, the hint from 915.
  // Back is placed from the bottom edge instead.
  const UiPlace main = UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -380}, {600, 170});
  timing.btnTap = &Kit::WideButton("BtnTap", *panel, "ui/btn_wide_green", main, UiText::Key(T::kLatencyTap),
                                   [&timing] { timing.Tap(); }).gameObject();
  Platform::Button& start = Kit::WideButton("BtnStart", *panel, "ui/btn_wide_blue", main, UiText::Key(T::kLatencyStart),
                                            [&timing] { timing.StartMeasuring(); });
  timing.btnStart = &start.gameObject();
  // WideButton returns the button, not its label, so the caption is looked up among the children.
  // The controller needs it because this button's text changes between Start and Retry.
  timing.startCaption = start.gameObject().GetComponentInChildren<Platform::RichLabel>(true);
  timing.btnUse = &Kit::WideButton("BtnUse", *panel, "ui/btn_wide_green", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -560}, {600, 130}),
                                   UiText::Key(T::kLatencyUse), [&timing] { timing.UseMeasured(); }).gameObject();
  timing.offsetText = &Kit::Text("Offset", *panel, UiText::Key(T::kLatencyOffset),
                                 UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -700}, {800, 80}), MenuScreen::Style(52, kTitle, 3));
  timing.offsetSlider = &Kit::Slider("OffsetSlider", *panel, UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -810}, {720, 60}),
                                     [&timing](float value) { timing.OnSliderMoved(value); });
  auto hint = MenuScreen::Style(36, Color(0.8f, 0.8f, 0.9f), 2);
  hint.bold = false;
  Kit::Text("Hint", *panel, UiText::Key(T::kLatencyHint), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -915}, {800, 90}), hint);
  timing.btnBack = &Kit::WideButton("BtnBack", *panel, "ui/btn_wide_grey", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 120}, {600, 130}),
                                    UiText::Key(T::kBack), [&timing] { timing.Close(); }).gameObject();
  // The controller writes these texts itself (filled in with numbers): their language component only gives
  // them the language's font, instead of putting the bare key's text back when the popup first shows.
  for (Platform::RichLabel* label : {timing.statusText, timing.offsetText, timing.startCaption})
    if (auto* localized = label ? label->gameObject().GetComponent<LocalizedRichText>() : nullptr) localized->key.clear();
  // The click track plays on a music player of its own, as a song would.
  GameObject& player = GameObject::Create("ClickTrackPlayer");
  player.AddComponent<Platform::AudioSource>();
  timing.player = &player.AddComponent<MusicPlayer>();
  timing.clickSound = Kit::Sound("sounds/ui_click");
}

}  // namespace

// Returns plain pointers into the built scene; the struct owns nothing, and the pointers are good
// only while the scene's objects exist.
SettingsScene BuildSettingsScene() {
  // Held until the function returns, so the whole tree, popups included, is put together within
  // one construction scope of the current world.
  Platform::World::ConstructionScope scope(Platform::World::Current());
  SettingsScene out;
  MenuScreen screen = MenuScreen::Build(false);
  Platform::Transform& canvas = *screen.canvas;
  auto& settings = GameObject::Create("SettingsUI").AddComponent<SettingsController>();
  out.controller = &settings;

  Kit::Text("Title", canvas, UiText::Key(T::kSettings), MenuScreen::At({540, 1700}, {940, 150}), MenuScreen::Style(100, kTitle, 7));
  Kit::Panel("Panel", canvas, MenuScreen::At({540, 1150}, {960, 900}));
  out.effects = &Kit::Switch("Effects", canvas, MenuScreen::At({540, 1500}, {820, 110}), UiText::Key(T::kEffects));
  out.vibration = &Kit::Switch("Vibration", canvas, MenuScreen::At({540, 1370}, {820, 110}), UiText::Key(T::kVibration));
  // On/off switches: a click on one that is on switches it off.
  out.effects->Unselectable = true;
  out.vibration->Unselectable = true;
  settings.effectsSwitch = out.effects;
  settings.vibrationSwitch = out.vibration;
  // Created before its popup so that the button below can refer to it. LatencyPopup fills in its
  // labels, buttons, slider and player further down, which has to happen before a click can reach
  // Open().
  auto& timing = GameObject::Create("LatencyCalibration").AddComponent<LatencyCalibrationController>();
  out.latency = &timing;
  out.btnLatency = &Kit::WideButton("BtnLatency", canvas, "ui/btn_wide_blue", MenuScreen::At({540, 620}, {700, 130}),
                                    UiText::Key(T::kLatencyButton), [&timing] { timing.Open(); });

  Kit::Text("SkinTitle", canvas, UiText::Key(T::kSkin), MenuScreen::At({540, 1250}, {820, 80}), MenuScreen::Style(54, kTitle, 3));
  auto& chooser = GameObject::Create("SkinChooser").AddComponent<SkinChooser>();
  out.skinChooser = &chooser;
  Kit::PictureLook previewLook;
  previewLook.keepAspect = true;
  // The first skin's preview stands in until the chooser sets another, so Skins::Names needs at
  // least one entry.
  chooser.skinView = &Kit::Picture("SkinView", canvas, std::string(Skins::Names[0]) + "/preview",
                                   MenuScreen::At({540, 1010}, {300, 380}), previewLook);
  // One picture is pushed for each name, in the order of Skins::Names, so an index into
  // skinPreviews is also an index into the names. Keep the two in step when filtering or sorting
  // either.
  for (std::string_view skin : Skins::Names) chooser.skinPreviews.push_back(Kit::Sprite(std::string(skin) + "/preview"));
  // The buttons call the chooser, which binds them when it starts.
  chooser.leftButton = &Kit::RoundButton("BtnLeft", canvas, "ui/btn_left", MenuScreen::At({270, 1010}, {150, 150}), UiText(""), [] {});
  // The arrows stand 270 to either side of the middle, 540. The preview covers 390 to 690 across,
  // and the 150 wide buttons cover 195 to 345 and 735 to 885, which leaves 45 units on both sides.
  chooser.rightButton = &Kit::RoundButton("BtnRight", canvas, "ui/btn_right", MenuScreen::At({810, 1010}, {150, 150}), UiText(""), [] {});
  chooser.skinName = &Kit::Text("SkinName", canvas, UiText::Key(T::kSkinClassic), MenuScreen::At({540, 770}, {600, 80}),
                                MenuScreen::Style(54));

  out.btnPrivacyPolicy = &Kit::WideButton("BtnPrivacyPolicy", canvas, "ui/btn_wide_blue", MenuScreen::At({540, 470}, {700, 130}),
                                          UiText::Key(T::kPrivacyPolicy), [&settings] { settings.btnPrivacyPolicy_click(); });
  out.btnConsent = &Kit::WideButton("BtnConsent", canvas, "ui/btn_wide_grey", MenuScreen::At({540, 320}, {700, 130}),
                                    UiText::Key(T::kReviewConsent), [&settings] { settings.btnReviewConsent_click(); });
  // The controller gets the consent button's object as well, so it can act on the button as a
  // whole and not just answer its click.
  settings.btnGDPR = &out.btnConsent->gameObject();
  UiKit::CaptionLook caption;
  // The caption is given more width than the 130 unit button, so a longer translation of "Back"
  // has room.
  caption.size = {300, 60};
  out.btnBack = &Kit::RoundButton("BtnBack", canvas, "ui/btn_back", MenuScreen::At({540, 150}, {130, 130}), UiText::Key(T::kBack),
                                  [&settings] { settings.GoToMainMenu(); }, caption);

  // The controls are listed from the top of the screen down, with the skin arrows left before
  // right. The pointers are dereferenced here, so this call must come after the controls and the
  // chooser's buttons are made.
  screen.navigation->AddGroup(canvas.gameObject(),
                              {&out.effects->gameObject(), &out.vibration->gameObject(), &chooser.leftButton->gameObject(),
                               &chooser.rightButton->gameObject(), &out.btnLatency->gameObject(), &out.btnPrivacyPolicy->gameObject(),
                               &out.btnConsent->gameObject(), &out.btnBack->gameObject()});
  // Must run before the group below is added, because it is what sets btnKeepConsent and
  // btnRevoke. The popup gets a group of its own, apart from the canvas's, with the button that
  // keeps the consent listed first.
  out.revokePopup = &RevokePopup(canvas, out);
  settings.popupRevoke = out.revokePopup;
  screen.navigation->AddGroup(out.revokePopup->gameObject(), {&out.btnKeepConsent->gameObject(), &out.btnRevoke->gameObject()});
  LatencyPopup(canvas, timing, out);
  settings.popupLatency = out.latencyPopup;
  // LatencyPopup has set these pointers by now. TAP and Start are both listed although they share
  // a place, since either may be the one showing.
  screen.navigation->AddGroup(out.latencyPopup->gameObject(),
                              {timing.btnTap, timing.btnStart, timing.btnUse, &timing.offsetSlider->gameObject(), timing.btnBack});
  return out;
}

// The builder's result is dropped on purpose: the objects belong to the world, and the controllers
// already hold the pointers they need.
void RegisterSettingsScene() {
  Platform::SceneManager::Register(SettingsScene::kName, [](Platform::Scene&) { (void)BuildSettingsScene(); });
}

}  // namespace Kovo
