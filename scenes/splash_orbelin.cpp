/*
 * Assembles the start scene: the logo and the studio's name on a menu canvas, a consent popup with
 * two buttons, and the controllers behind them. Objects are made in order of need: the popup, the
 * consent component that holds it, the buttons whose clicks call that component, and then the
 * splash controller, which is handed the consent component. Registration stores a builder that
 * repeats all this whenever the scene manager runs it.
 */
#include "scenes/splash_orbelin.h"

#include "localization/game_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/menu_screen.h"
#include "scenes/ui_kit/ui_animations.h"
#include "services/gdpr_controller.h"
#include "menus/change_target_frame_rate.h"
#include "menus/splash_controller.h"
#include "widgets/keyboard_navigation.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Kit = UiKit;
using T = GameTexts;

// Long enough to read the studio's name, short enough not to hold a returning player up.
constexpr float kLoadGameDelay = 1.0f;
// The studio's name is a name: it stands as it is in every language.
constexpr const char* kStudio = "ORBELIN GAMES";

}  // namespace

SplashOrbelinScene BuildSplashOrbelinScene(const std::function<void()>& buildLongLived, int maxFps) {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  // Runs before any object of the splash itself is made, so what it creates already exists when
  // the components below are added. An empty function is skipped, since calling one would throw.
  if (buildLongLived) buildLongLived();
  SplashOrbelinScene out;
  MenuScreen screen = MenuScreen::Build(false);
  Platform::Transform& canvas = *screen.canvas;

  Kit::Picture("Logo", canvas, "ui/logo", MenuScreen::At({540, 1180}, {900, 420}))
      .gameObject()
      .AddComponent<Platform::Animator>(UiAnimations::PopIn());
  Kit::Text("Studio", canvas, kStudio, MenuScreen::At({540, 860}, {900, 90}),
            MenuScreen::Style(56, UiPalette::kSky, 3));

  Platform::Transform* panel = nullptr;
  // Sets `panel`, the parent of the message and both buttons, so it must run before `*panel` is
  // used.
  GameObject& popup = MenuScreen::Popup("ConsentPopup", canvas, {920, 900}, UiText::Key(T::kConsentTitle), &panel);
  auto message = MenuScreen::Style(46, Color(0.92f, 0.92f, 1), 3);
  message.bold = false;
  Kit::Text("Message", *panel, UiText::Key(T::kConsentMessage),
            UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {780, 330}), message);

  auto& consent = GameObject::Create("GdprController").AddComponent<GdprController>();
  consent.popupContainer = &popup;
  out.consent = &consent;
  out.consentPopup = &popup;
  // Both buttons are placed by their centres above the panel's bottom edge: this one covers 225 to
  // 375 units and the next 65 to 195, which leaves 30 between them. The handlers refer to the
  // component itself, not to the local name, so they work after this function returns for as long
  // as the component lives.
  out.btnAccept = &Kit::WideButton("BtnAccept", *panel, "ui/btn_wide_green",
                                   UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {720, 150}),
                                   UiText::Key(T::kAcceptAndPlay), [&consent] { consent.AcceptAndPlay_Click(); });
  out.btnPrivacyPolicy = &Kit::WideButton("BtnPrivacyPolicy", *panel, "ui/btn_wide_blue",
                                          UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, 130}, {720, 130}),
                                          UiText::Key(T::kPrivacyPolicy), [&consent] { consent.PrivacyPolicy_Click(); });
  screen.navigation->AddGroup(popup, {&out.btnAccept->gameObject(), &out.btnPrivacyPolicy->gameObject()});

  auto& splash = GameObject::Create("SplashController").AddComponent<SplashController>();
  splash.loadGameDelay = kLoadGameDelay;
  splash.gdprPopup = &consent;
  out.controller = &splash;
  // After the splash controller, whose 60 frames per second it overrides (the later setting wins).
  out.frameRate = &GameObject::Create("FrameRate").AddComponent<ChangeTargetFrameRate>();
  out.frameRate->maxFPS = maxFps;
  return out;
}

void RegisterSplashOrbelinScene(std::function<void()> buildLongLived, int maxFps) {
  // The builder is moved into the lambda, which outlives this call, and is passed on by const
  // reference, so it is still there if the scene is built again.
  Platform::SceneManager::Register(SplashOrbelinScene::kName, [buildLongLived = std::move(buildLongLived), maxFps](Platform::Scene&) {
    (void)BuildSplashOrbelinScene(buildLongLived, maxFps);
  });
}

}  // namespace Kovo
