/*
 * Builds the loading screen on the common menu screen and connects its widgets to the loading
 * controller. The message and both labels start empty and the bar has no change handler, so what
 * they show is up to the controller, which holds pointers to all four.
 */
#include "scenes/loading_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "scenes/menu_screen.h"
#include "menus/loading_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Kit = UiKit;

}  // namespace

LoadingScene BuildLoadingScene() {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  LoadingScene out;
  MenuScreen screen = MenuScreen::Build(false);
  Platform::Transform& canvas = *screen.canvas;
  Kit::Picture("Logo", canvas, "ui/logo", MenuScreen::At({540, 1240}, {900, 420}));

  auto& loading = GameObject::Create("LoadingController").AddComponent<LoadingControllerKovo2>();
  out.controller = &loading;
  loading.m_MessageText = &Kit::Text("Message", canvas, "", MenuScreen::At({540, 880}, {900, 90}), MenuScreen::Style(60));
  Platform::Slider& bar = Kit::Slider("Progress", canvas, MenuScreen::At({540, 760}, {760, 64}), nullptr);
  // The bar shows progress; it is not a control, so it has no knob.
  bar.SetInteractable(false);
  // The knob is found by its path below the slider. If the path does not match, nothing is hidden
  // and the build goes on, so a renamed slider part would bring the knob back without an error.
  if (Platform::Transform* knob = bar.transform().Find("FillArea/Knob")) knob->gameObject().SetActive(false);
  loading.slider = &bar;
  out.progress = &bar;
  auto small = Kit::TextStyle::Outlined(34, Color(0.75f, 0.8f, 0.9f), TextAnchor::MiddleLeft, 2);
  small.bold = false;
  // The two labels stand 50 units apart and are 50 high, so they stack without overlapping, the
  // version above the build number.
  loading.m_VersionNumberText = &Kit::Text("Version", canvas, "", UiPlace::At({0, 0}, {0, 0}, {40, 90}, {600, 50}), small);
  loading.m_BuildNumberText = &Kit::Text("Build", canvas, "", UiPlace::At({0, 0}, {0, 0}, {40, 40}, {600, 50}), small);
  return out;
}

void RegisterLoadingScene() {
  Platform::SceneManager::Register(LoadingScene::kName, [](Platform::Scene&) { (void)BuildLoadingScene(); });
}

}  // namespace Kovo
