/*
 * Builds the screen where the player picks a kind of song list, and registers it with the scene
 * manager. The shared parts come first, because the canvas and the navigation they return carry
 * the rest; then the controller is created, since each button's action calls into it. The screen's
 * buttons form one focus group and the permission popup another, tied to the popup's own root. The
 * returned struct holds pointers into the built scene.
 */
#include "scenes/mode_selection_scene.h"

#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "scenes/menu_screen.h"
#include "menus/mode_selection_ui_controller.h"
#include "widgets/keyboard_navigation.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kInfo = UiPalette::kSky;

// Shared by the menu and store buttons, so that their captions match when they stand side by side.
UiKit::CaptionLook Caption() {
  UiKit::CaptionLook look;
  look.size = {300, 64};
  look.gap = 6;
  return look;
}

}  // namespace

ModeSelectionScene BuildModeSelectionScene() {
  // The scope lasts until the function returns, so all the objects below are created inside it.
  Platform::World::ConstructionScope scope(Platform::World::Current());
  ModeSelectionScene out;
  MenuScreen screen = MenuScreen::Build(true);
  Platform::Transform& canvas = *screen.canvas;
  auto& mode = GameObject::Create("ModeSelectionUI").AddComponent<ModeSelectionUIController>();
  // The button actions capture this component by reference, so it has to live as long as the
  // buttons do.
  out.controller = &mode;

  Kit::Text("Title", canvas, UiText::Key(T::kChooseMode), MenuScreen::At({540, 1560}, {940, 150}),
            MenuScreen::Style(100, UiPalette::kGold, 7));
  auto info = MenuScreen::Style(46, kInfo, 3);
  info.bold = false;
  // The button is 220 high around y = 1240 and so ends at 1130; its info line, 80 high around
  // 1075, starts at 1115 and leaves a gap of 15. The local pair below is spaced the same way.
  out.btnClassic = &Kit::WideButton("BtnClassic", canvas, "ui/btn_wide_blue", MenuScreen::At({540, 1240}, {760, 220}),
                                    UiText::Key(T::kClassic), [&mode] { mode.GoToClassicMusicSelection(); });
  Kit::Text("ClassicInfo", canvas, UiText::Key(T::kClassicInfo), MenuScreen::At({540, 1075}, {900, 80}), info);
  out.btnLocal = &Kit::WideButton("BtnLocal", canvas, "ui/btn_wide_orange", MenuScreen::At({540, 850}, {760, 220}),
                                  UiText::Key(T::kLocal), [&mode] { mode.GoToLocalMusicSelection(); });
  Kit::Text("LocalInfo", canvas, UiText::Key(T::kLocalInfo), MenuScreen::At({540, 685}, {900, 80}), info);

  // The store is optional. With it, the two round buttons stand at x = 380 and 700, each 160 from
  // the middle at 540; without it, the menu button takes the middle and btnStore stays null.
  const bool store = Platform::SceneManager::IsRegistered("Store");
  out.btnMenu = &Kit::RoundButton("BtnMenu", canvas, "ui/btn_home", MenuScreen::At({store ? 380.f : 540.f, 380}, {180, 180}),
                                  UiText::Key(T::kMenu), [&mode] { mode.GoToMenu(); }, Caption());
  std::vector<GameObject*> controls{&out.btnClassic->gameObject(), &out.btnLocal->gameObject(), &out.btnMenu->gameObject()};
  if (store) {
    out.btnStore = &Kit::RoundButton("BtnStore", canvas, "ui/btn_coins", MenuScreen::At({700, 380}, {180, 180}),
                                     UiText::Key(T::kMoreCoinsTitle), [&mode] { mode.GoToStore(); }, Caption());
    controls.push_back(&out.btnStore->gameObject());
  }
  // The group is made once the list is complete, with the store's button already in it if there is
  // one.
  screen.navigation->AddGroup(canvas.gameObject(), controls);

  Platform::Transform* panel = nullptr;
  GameObject& permission = MenuScreen::Popup("PermissionPanel", canvas, {900, 820}, UiText::Key(T::kPermissionTitle), &panel);
  auto message = MenuScreen::Style(46, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  Kit::Text("Message", *panel, UiText::Key(T::kPermissionMessage), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {760, 330}),
            message);
  out.btnPermissionOk = &Kit::WideButton("BtnOk", *panel, "ui/btn_wide_green", UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {480, 150}),
                                         UiText::Key(T::kOk), [&mode] { mode.HidePermissionExplanation(); });
  // The controller needs the popup's root to work on it; Popup has returned it inactive, so it
  // stays hidden until it is activated.
  mode.popupPermissionExplanation = &permission;
  out.permissionPanel = &permission;
  screen.navigation->AddGroup(permission, {&out.btnPermissionOk->gameObject()});
  return out;
}

void RegisterModeSelectionScene() {
  // The scene manager needs just the built scene, so the struct of pointers is dropped here.
  Platform::SceneManager::Register(ModeSelectionScene::kName, [](Platform::Scene&) { (void)BuildModeSelectionScene(); });
}

}  // namespace Kovo
