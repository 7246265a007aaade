#pragma once
// The menu music and the interface sounds: one long-lived instance (a later one removes itself) with a music
// source that keeps playing across the menu screens, and a source for the interface's one-shot sounds. It
// serves the screens below the shell through MenuSoundsConnection while it is the published instance.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/event.h"
#include "engine/connections/menu_sounds_connection.h"

namespace Platform {
class AudioClip;
class AudioSource;
class ContentLoadOperation;
}  // namespace Platform

namespace Kovo {

class MenuSoundsController : public Platform::Component, public MenuSoundsConnection {
 public:
  static MenuSoundsController* Instance() { return instance; }

  std::shared_ptr<Platform::AudioClip> sndPlayClick, sndBtnClick, sndToggleClick, sndChangeTrack,
      sndChangeDifficulty, musicMenu;
  // The menu music's source is the object's own, taken at start; the interface sounds play on a second one.
  Platform::AudioSource* audioSourceMusicMenu = nullptr;
  Platform::AudioSource* audioSourceSFX = nullptr;

  void PlaySoundButtonPlay() override;
  void PlaySoundButton() override;
  void PlaySoundToggle();
  void PlaySoundChangeDifficulty();
  void PlaySoundChangeTrack();
  void PlayMusicMenu();
  void StopMusicMenu();
  void PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip) override;

  // The two sources on a new long-lived object, without clips.
  static MenuSoundsController& Create();
  // Loads the content set's clips through the content system, decoded off the main loop (the menu music
  // alone takes tens of milliseconds); each takes its field when it arrives, and the menu music starts then
  // if it was asked for meanwhile. The Menu scene's own content load of the same keys shares the clips.
  void LoadClips();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayOnce(const std::shared_ptr<Platform::AudioClip>& clip);
  void LoadClip(const std::string& key, std::shared_ptr<Platform::AudioClip> MenuSoundsController::*field);
  void ReleaseLoads();

  std::vector<std::shared_ptr<Platform::ContentLoadOperation>> _loads;
  Platform::SubscriptionBag _loaded;
  bool _musicWanted = false;  // the menu music was asked for and not stopped since

  static inline MenuSoundsController* instance = nullptr;
  Platform::ConnectionToken _connection;
};

}  // namespace Kovo
