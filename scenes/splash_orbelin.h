#pragma once
// The scene "SplashOrbelin", the first of a normal start: the studio's splash, the long-lived components
// every later scene needs (made by the caller's builder, so the app decides what they are), the privacy
// consent popup, and the splash controller that goes on to the main menu once consent is given.
#include <functional>

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Kovo {

class ChangeTargetFrameRate;
class GdprController;
class SplashController;

struct SplashOrbelinScene {
  static constexpr const char* kName = "SplashOrbelin";

  SplashController* controller = nullptr;
  GdprController* consent = nullptr;
  Platform::GameObject* consentPopup = nullptr;
  Platform::Button* btnAccept = nullptr;
  Platform::Button* btnPrivacyPolicy = nullptr;
  ChangeTargetFrameRate* frameRate = nullptr;
};

// Builds the scene's objects in the scene being built; `buildLongLived` first, when given. `maxFps` is the
// frame rate the scene's ChangeTargetFrameRate sets (the run's --fps).
SplashOrbelinScene BuildSplashOrbelinScene(const std::function<void()>& buildLongLived = {}, int maxFps = 60);
// Registers the scene with the scene manager.
void RegisterSplashOrbelinScene(std::function<void()> buildLongLived, int maxFps = 60);

}  // namespace Kovo
