#pragma once
// Connections from the in-game screen to subsystems that are built on their own: the scene flow, analytics,
// the menu sounds and the more-coins popup of advertising. Each hook is installed by its subsystem while
// that subsystem's Instance exists and cleared when it goes; an empty hook means the subsystem is not there
// and the screen goes on without it.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/event.h"

namespace Platform {
class AudioClip;
class Transform;
}  // namespace Platform

namespace Kovo {

// The more-coins popup as the HUD drives it: Show opens it (or focuses it when open), IsVisible tells
// whether it is open, and OnHide is raised once it closes, with true when no reward was earned.
struct MoreCoinsPopupLink {
  std::function<void()> Show;
  std::function<bool()> IsVisible;
  Platform::Event<bool>* OnHide = nullptr;
};

class HudServices {
 public:
  using Callback = std::function<void()>;

  // Scene flow (CustomSceneManager.ChangeScene). Without it the content loader loads the scene's content
  // and the engine's scene manager loads the scene; a request made while a load is under way is dropped,
  // as the scene flow drops it.
  static inline std::function<void(const std::string& scene)> ChangeSceneHook;

  // Analytics (FireBaseManager LogEndLevel, LogLevelLose "LevelLose", LogRestartLevel "RestartLevel").
  static inline Callback LogEndLevelHook;
  static inline Callback LogLevelLoseHook;
  static inline Callback LogRestartLevelHook;

  // Menu sounds (MenuSoundsController): the button sound, and a clip played once on the menu music source.
  static inline Callback PlaySoundButtonHook;
  static inline std::function<void(const std::shared_ptr<Platform::AudioClip>& clip)> PlayOnMusicSourceHook;

  // Advertising (MoreCoinsPopupController): builds the more-coins popup under the HUD's canvas when the
  // game scene is built. Without it there is no popup: the coin counter offers nothing, and a coin offer
  // at the end of the meter ends like a closed popup (a loss).
  static inline std::function<MoreCoinsPopupLink(Platform::Transform& canvas)> BuildMoreCoinsPopupHook;

  // Requests a change to the named scene (see ChangeSceneHook). False when the request could not be made
  // (no such scene, or another load under way).
  static bool ChangeScene(const std::string& scene);
  static void LogEndLevel();
  static void LogLevelLose();
  static void LogRestartLevel();
  static void PlaySoundButton();
  // Plays the clip once on the menu music source; false when there is no menu sound controller.
  static bool PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip);

  // Forgets every hook (tests).
  static void Clear();
};

}  // namespace Kovo
