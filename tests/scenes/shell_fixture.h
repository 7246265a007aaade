#pragma once
// A headless run for the app shell's screens: the results fixture's world and long-lived objects, the menu
// sounds, the shell's scenes built by the game's builders ("SplashOrbelin", "Loading", "Menu",
// "ModeSelection", "Settings"), and, when asked, the service components the menu shows buttons for.
#include <string>

#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/mode_selection_scene.h"
#include "scenes/settings_scene.h"
#include "scenes/splash_orbelin.h"
#include "services/facebook_manager.h"
#include "services/native_bridge.h"
#include "services/social_manager.h"
#include "menus/menu_sounds_controller.h"
#include "widgets/keyboard_navigation.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {

class ShellFixture : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    // The consent flow never asks a server: the place of the request counts as unknown, so it asks.
    Platform::BuildSettings::Set("consentEndpoint", "");
    Platform::SceneManager::Register(SplashOrbelinScene::kName, [this](Platform::Scene&) {
      splash = BuildSplashOrbelinScene([this] { LongLived(); });
    });
    Platform::SceneManager::Register(LoadingScene::kName, [this](Platform::Scene&) { loading = BuildLoadingScene(); });
    Platform::SceneManager::Register(MenuScene::kName, [this](Platform::Scene&) { menu = BuildMenuScene(); });
    Platform::SceneManager::Register(ModeSelectionScene::kName,
                                     [this](Platform::Scene&) { modeSelection = BuildModeSelectionScene(); });
    Platform::SceneManager::Register(SettingsScene::kName, [this](Platform::Scene&) { settings = BuildSettingsScene(); });
  }

  // The long-lived objects, once (the splash scene makes them on a normal start).
  void LongLived() {
    if (save) return;
    MakeLongLived();
    MenuSoundsController::Create();
    if (withServices) {
      Platform::GameObject::Create("NativeBridge").AddComponent<NativeBridge>();
      Platform::GameObject::Create("SocialManager").AddComponent<SocialManager>();
      Platform::GameObject::Create("FacebookManager").AddComponent<FacebookManager>();
    }
  }

  // Opens a shell scene with the long-lived objects in place, as `--scene` does.
  void Open(const std::string& scene) {
    LongLived();
    Frames(1);
    GoTo(scene);
    Frames(2);
  }

  // The screen's keyboard focus.
  KeyboardNavigation* Navigation() const {
    Platform::GameObject* object = world->ActiveScene() ? world->ActiveScene()->FindByName("KeyboardNavigation") : nullptr;
    return object ? object->GetComponent<KeyboardNavigation>() : nullptr;
  }

  bool withServices = false;
  SplashOrbelinScene splash;
  LoadingScene loading;
  MenuScene menu;
  ModeSelectionScene modeSelection;
  SettingsScene settings;
};

}  // namespace Kovo::Testing
