/*
 * Builds the screen shown after a lost song and registers that builder under the scene's name. The
 * builder creates the event system, backdrop and controller first, then a canvas with the coin
 * balance and a panel that pops in. Texts and buttons are children of the panel. Button presses go
 * straight to the controller, which holds the reactions; nothing here changes scenes itself.
 */
#include "scenes/game_over.h"

#include "data/session_data.h"
#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/menu_screen.h"
#include "scenes/ui_kit/ui_animations.h"
#include "scenes/ui_kit/ui_backdrop.h"
#include "scenes/ui_kit/ui_kit.h"
#include "screens/results/game_over_ui_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Platform::Vector2;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kVerdict{1.0f, 0.3f, 0.28f};

Kit::TextStyle Style(float size, Color color = Color::White(), float outline = 4) {
  return Kit::TextStyle::Outlined(size, color, TextAnchor::MiddleCenter, outline);
}

UiPlace At(Vector2 centre, Vector2 size) { return UiPlace::Centre(centre, size); }

}  // namespace

GameOverScene BuildGameOverScene() {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  GameOverScene out;
  GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
  UiBackdrop::Create("ui/bg_menu");
  auto& ui = GameObject::Create("GameOverUI").AddComponent<GameOverUIController>();
  out.controller = &ui;

  Platform::Transform& canvas = Kit::Canvas("Canvas").transform();

  MenuScreen::CoinBalance(canvas);

  Platform::Image& panel = Kit::Panel("Panel", canvas, At({540, 1010}, {940, 860}));
  panel.gameObject().AddComponent<Platform::Animator>(UiAnimations::PopIn());
  Platform::Transform& p = panel.transform();
  // Positions from here on are in the panel's own units: x 470 is half its width of 940, so the
  // texts sit on its middle line.
  Kit::Text("Title", p, UiText::Key(T::kGameOverTitle), At({470, 720}, {880, 150}), Style(120, kVerdict, 8));
  const SessionData* session = SessionData::Instance();
  // Without a session the song line stays empty and the rest of the scene is still built.
  Kit::Text("SongTitle", p, session ? session->selectedTrack.name : "", At({470, 590}, {860, 80}), Style(52));
  auto message = Style(46, UiPalette::kSky, 3);
  message.bold = false;
  Kit::Text("Message", p, UiText::Key(T::kGameOverMessage), At({470, 450}, {860, 150}), message);
  // The two buttons sit 200 either side of the middle, at 270 and 670. Each handler's reference
  // capture binds to the controller component, not to a local, so it outlives this function but
  // not the component.
  out.btnMenu = &Kit::RoundButton("BtnMenu", p, "ui/btn_menu", At({270, 210}, {210, 210}), UiText::Key(T::kSongs),
                                  [&ui] { ui.OnMenuButtonPressed(); });
  out.btnRestart = &Kit::RoundButton("BtnRestart", p, "ui/btn_restart", At({670, 210}, {210, 210}), UiText::Key(T::kRestart),
                                     [&ui] { ui.OnRestartButtonPressed(); });
  return out;
}

void RegisterGameOverScene() {
  // The returned pointers can be dropped because the buttons are already wired; they serve callers
  // that build the scene directly.
  Platform::SceneManager::Register(GameOverScene::kName, [](Platform::Scene&) { (void)BuildGameOverScene(); });
}

}  // namespace Kovo
