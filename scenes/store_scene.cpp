/*
 * Builds the coins screen around one controller. The controller is made before the widgets because
 * the click handlers capture it; it gets its pointers to the watch button and the status label
 * once those exist. The title, the back button and the status line sit on the canvas, while the
 * offer's pictures, text and button are children of a panel.
 */
#include "scenes/store_scene.h"

#include <string>

#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_label.h"
#include "scenes/menu_screen.h"
#include "menus/store_controller.h"
#include "widgets/keyboard_navigation.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kGold = UiPalette::kGold;
constexpr Color kMessage{0.92f, 0.92f, 1};
constexpr Color kStatus = UiPalette::kSky;

}  // namespace

StoreScene BuildStoreScene() {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  StoreScene out;
  MenuScreen screen = MenuScreen::Build(true);
  Platform::Transform& canvas = *screen.canvas;
  auto& store = GameObject::Create("StoreController").AddComponent<StoreController>();
  out.controller = &store;

  UiKit::CaptionLook caption;
  // A fixed caption width. With a width of zero or less, RoundButton would make it 120 units wider
  // than the 150-unit button, that is 270.
  caption.size = {260, 60};
  out.btnBack = &Kit::RoundButton("BtnBack", canvas, "ui/btn_back", MenuScreen::At({130, 1800}, {150, 150}),
                                  UiText::Key(T::kBack), [&store] { store.GoToLastMenu(); }, caption);
  Kit::Text("Title", canvas, UiText::Key(T::kStoreTitle), MenuScreen::At({540, 1560}, {940, 150}),
            MenuScreen::Style(96, kGold, 7));

  // The offer: the coin, what one video gives, and the button that plays it.
  Platform::Transform& panel = Kit::Panel("Offer", canvas, MenuScreen::At({540, 1000}, {900, 860})).transform();
  Kit::Picture("Coin", panel, "ui/coin", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -70}, {250, 250}));
  auto message = MenuScreen::Style(52, kMessage, 3);
  message.bold = false;
  // The coin count is filled in here, so the label gets finished text instead of a key and no
  // LocalizedRichText: it keeps the language that was in use when the scene was built.
  out.txtMessage = &Kit::Text("Message", panel,
                              T::Fill(T::Get(T::kStoreMessage), std::to_string(StoreController::VideoCoins())),
                              UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -350}, {760, 220}), message);
  // The icon and the button have different offsets because their heights differ: 95 + 130 / 2 and
  // 80 + 160 / 2 both put the middle 160 units above the panel's bottom edge.
  Kit::Picture("VideoIcon", panel, "ui/btn_video", UiPlace::At({0.5f, 0}, {0.5f, 0}, {-230, 95}, {130, 130}));
  out.btnWatchVideo = &Kit::WideButton("BtnWatch", panel, "ui/btn_wide_green",
                                       UiPlace::At({0.5f, 0}, {0.5f, 0}, {70, 80}, {500, 160}), UiText::Key(T::kWatchVideo),
                                       [&store] { store.ShowReward(); });
  store.btnWatchVideo = out.btnWatchVideo;

  auto status = MenuScreen::Style(46, kStatus, 3);
  status.bold = false;
  out.txtStatus = &Kit::Text("Status", canvas, "", MenuScreen::At({540, 440}, {940, 160}), status);
  store.txtStatus = out.txtStatus;

  screen.navigation->AddGroup(canvas.gameObject(), {&out.btnWatchVideo->gameObject(), &out.btnBack->gameObject()});
  return out;
}

void RegisterStoreScene() {
  // The returned struct holds only pointers into the scene, so dropping it destroys nothing.
  Platform::SceneManager::Register(StoreScene::kName, [](Platform::Scene&) { (void)BuildStoreScene(); });
}

}  // namespace Kovo
