/*
 * Builds the main menu and decides which of its buttons exist in this run. The presence of each
 * service is read once, the two button rows are laid out from the entries that pass, and the
 * clicks are sent to the menu controller. The popups come after the rows, and their pointers are
 * stored in the controller before the build ends. Every set of controls is also handed to the
 * keyboard navigation, in the order the vectors hold.
 */
#include "scenes/menu_scene.h"

#include <functional>
#include <string_view>

#include "localization/game_texts.h"
#include "monetization/ads_implementation.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/menu_screen.h"
#include "scenes/ui_kit/ui_animations.h"
#include "services/facebook_manager.h"
#include "services/native_bridge.h"
#include "services/popup_global_scores_ui.h"
#include "services/social_manager.h"
#include "menus/menu_ui_controller.h"
#include "widgets/keyboard_navigation.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector2;
using Kit = UiKit;
using T = GameTexts;

// One possible button of a row. An entry with `shown` false takes no space and creates no object,
// so its handler can never run.
struct RoundButtonSpec {
  const char* name;
  std::string_view art;
  std::string_view caption;
  std::function<void()> onClick;
  bool shown;
};

constexpr float kRoundSize = 180;
constexpr float kRowSpacing = 250;

UiKit::CaptionLook Caption() {
  UiKit::CaptionLook look;
  // 16 units narrower than the distance between buttons: captions are 234 wide at a spacing of
  // 250, so neighbours never touch.
  look.size = {kRowSpacing - 16, 64};
  look.gap = 6;
  return look;
}

// The shown buttons of a row, evenly spread around the screen's centre line.
void Row(Platform::Transform& canvas, float y, const std::vector<RoundButtonSpec>& specs, MenuScene& out) {
  // Holds pointers into `specs`, which is enough because the list outlives the call; the button is
  // given the handler itself.
  std::vector<const RoundButtonSpec*> shown;
  for (const RoundButtonSpec& spec : specs)
    if (spec.shown) shown.push_back(&spec);
  // Half the row's length is taken off the centre at 540. Four buttons start at 165 and go on to
  // 415, 665 and 915; three start at 290; a single one sits at 540. Four is the most that fits:
  // with five the first would be centred at 40 and its 180-wide art would cross the left edge.
  // With none shown the loop does not run and this value is not used.
  const float first = 540 - kRowSpacing * static_cast<float>(shown.size() - 1) / 2;
  for (size_t i = 0; i < shown.size(); ++i) {
    const RoundButtonSpec& spec = *shown[i];
    // Both rows append to the same vector, so the order of the Row calls is also the focus order.
    out.buttons.push_back(&Kit::RoundButton(spec.name, canvas, spec.art,
                                            MenuScreen::At({first + kRowSpacing * static_cast<float>(i), y}, {kRoundSize, kRoundSize}),
                                            UiText::Key(spec.caption), spec.onClick, Caption()));
  }
}

PopupController& ExitPopup(Platform::Transform& canvas, MenuUIController& menu, MenuScene& out) {
  Platform::Transform* panel = nullptr;
  // Popup() hands back the root and sets `panel` to the transform for the content. The
  // PopupController goes on the root, so hiding it takes the whole popup along.
  GameObject& root = MenuScreen::Popup("ExitPopup", canvas, {860, 700}, UiText::Key(T::kExitTitle), &panel);
  auto& popup = root.AddComponent<PopupController>();
  auto message = MenuScreen::Style(48, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  Kit::Text("Message", *panel, UiText::Key(T::kExitMessage), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {740, 160}),
            message);
  out.btnExitYes = &Kit::RoundButton("BtnYes", *panel, "ui/btn_yes", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {-170, 250}, {180, 180}),
                                     UiText::Key(T::kYes), [&menu] { menu.btnExit_Click(); }, Caption());
  out.btnExitNo = &Kit::RoundButton("BtnNo", *panel, "ui/btn_no", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {170, 250}, {180, 180}),
                                    UiText::Key(T::kNo), [&popup] { popup.Hide(); }, Caption());
  return popup;
}

PopupController& ScoresPopup(Platform::Transform& canvas, std::vector<GameObject*>& controls) {
  Platform::Transform* panel = nullptr;
  GameObject& root = MenuScreen::Popup("ScoresPopup", canvas, {860, 900}, UiText::Key(T::kScores), &panel);
  auto& popup = root.AddComponent<PopupController>();
  auto& scores = root.AddComponent<PopupGlobalScoresUI>();
  // Wide buttons hang from the panel's top edge, 170 apart and 140 high, which leaves gaps of 30.
  // The last one ends 630 below the top of the 900-high panel, clear of the close button, whose
  // upper edge is 205 above the bottom.
  const auto place = [](float y) { return UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, y}, {680, 140}); };
  controls.push_back(&Kit::WideButton("BtnLeaderboard", *panel, "ui/btn_wide_blue", place(-220), UiText::Key(T::kLeaderboard),
                                      [&scores] { scores.btnViewGlobalScores_click(); })
                          .gameObject());
  controls.push_back(&Kit::WideButton("BtnSubmitScore", *panel, "ui/btn_wide_green", place(-390), UiText::Key(T::kSubmitScore),
                                      [&scores] { scores.btnSubmitGlobalScores_click(); })
                          .gameObject());
  controls.push_back(&Kit::WideButton("BtnAchievements", *panel, "ui/btn_wide_orange", place(-560),
                                      UiText::Key(T::kAchievements), [&scores] { scores.btnShowAchievements_click(); })
                          .gameObject());
  controls.push_back(&Kit::RoundButton("BtnClose", *panel, "ui/btn_close", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 130}, {150, 150}),
                                       UiText(""), [&popup] { popup.Hide(); })
                          .gameObject());
  return popup;
}

}  // namespace

// Compares the names of the game objects, so the names in the Row lists serve as keys. Only the
// round buttons of the two rows are searched: the play button and the popups' buttons are not
// found here.
Platform::Button* MenuScene::Find(const std::string& name) const {
  for (Platform::Button* button : buttons)
    if (button->gameObject().Name() == name) return button;
  return nullptr;
}

MenuScene BuildMenuScene() {
  // Covers the whole build, so the controller created below wakes only after its popup pointers
  // have been set.
  Platform::World::ConstructionScope scope(Platform::World::Current());
  MenuScene out;
  MenuScreen screen = MenuScreen::Build(true);
  Platform::Transform& canvas = *screen.canvas;
  auto& menu = GameObject::Create("MenuUI").AddComponent<MenuUIControllerKovo2>();
  out.controller = &menu;

  Kit::Picture("Logo", canvas, "ui/logo", MenuScreen::At({540, 1460}, {860, 400}))
      .gameObject()
      .AddComponent<Platform::Animator>(UiAnimations::PopIn());
  out.btnPlay = &Kit::WideButton("BtnPlay", canvas, "ui/btn_wide_green", MenuScreen::At({540, 1060}, {680, 200}),
                                 UiText::Key(T::kPlay), [&menu] { menu.btnPlay_Click(); });

  // These are read once, during the build: a service that appears later adds no button until the
  // menu is built again. The store counts as present when its scene is registered, so that
  // registration has to come before the menu is built.
  const bool social = SocialManager::Instance() != nullptr;
  const bool facebook = FacebookManager::Instance() != nullptr;
  const bool device = NativeBridge::Instance() != nullptr;
  const bool ads = AdsImplementation::Instance() != nullptr;
  const bool store = Platform::SceneManager::IsRegistered("Store");
  Row(canvas, 740,
      {{"BtnSettings", "ui/btn_settings", T::kSettings, [&menu] { menu.btnSettings_Click(); }, true},
       {"BtnScores", "ui/btn_trophy", T::kScores, [&menu] { menu.btnAchievements_Click(); }, social},
       {"BtnFreeCoins", "ui/btn_video", T::kFreeCoins, [&menu] { menu.btnFreeCoins_Click(); }, ads},
       {"BtnStore", "ui/btn_coins", T::kMoreCoinsTitle, [&menu] { menu.btnStore_Click(); }, store}},
      out);
  // The exit handler reads exitPopupGroup at the click, not now, as the popup is built further
  // down. Button and popup depend on the same `device` flag, so the button never exists without
  // its popup.
  Row(canvas, 400,
      {{"BtnLike", "ui/btn_like", T::kLike, [&menu] { menu.btnLike_Click(); }, facebook},
       {"BtnShare", "ui/btn_share", T::kShare, [&menu] { menu.btnShare_Click(); }, facebook},
       {"BtnRate", "ui/btn_rate", T::kRate, [&menu] { menu.btnRate_Click(); }, device},
       {"BtnExit", "ui/btn_exit", T::kExit, [&menu] { menu.exitPopupGroup->Show(); }, device}},
      out);

  // Play comes first, followed by the round buttons row by row. This has to wait until both rows
  // are filled.
  std::vector<GameObject*> controls{&out.btnPlay->gameObject()};
  for (Platform::Button* button : out.buttons) controls.push_back(&button->gameObject());
  screen.navigation->AddGroup(canvas.gameObject(), controls);

  std::vector<GameObject*> scoreControls;
  // Built even when the scores button is left out, so the controller's globalScoresPopup is set in
  // every run.
  out.scoresPopup = &ScoresPopup(canvas, scoreControls);
  menu.globalScoresPopup = out.scoresPopup;
  screen.navigation->AddGroup(out.scoresPopup->gameObject(), scoreControls);
  if (device) {
    out.exitPopup = &ExitPopup(canvas, menu, out);
    menu.exitPopupGroup = out.exitPopup;
    // No is listed before Yes, the reverse of their places on the panel, so it comes first in the
    // focus order.
    screen.navigation->AddGroup(out.exitPopup->gameObject(), {&out.btnExitNo->gameObject(), &out.btnExitYes->gameObject()});
  }
  // Shown, when there are coins to pay, by the controller as it wakes at the end of this build.
  out.offlineEarnings = BuildOfflineEarningsPopup(canvas, *screen.navigation);
  menu.offlineEarningsPopup = out.offlineEarnings.controller;
  return out;
}

void RegisterMenuScene() {
  Platform::SceneManager::Register(MenuScene::kName, [](Platform::Scene&) { (void)BuildMenuScene(); });
}

}  // namespace Kovo
