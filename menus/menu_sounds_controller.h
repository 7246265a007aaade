#pragma once
// The menu music and the interface sounds: one long-lived instance (a later one removes itself) with a music
// source that keeps playing across the menu screens, and a source for the interface's one-shot sounds. It
// serves the screens below the shell through MenuSoundsConnection while it is the published instance.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "engine/connections/menu_sounds_connection.h"

namespace Platform {
class AudioClip;
class AudioSource;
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

  // The content set's clips and the two sources on a new long-lived object.
  static MenuSoundsController& Create();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayOnce(const std::shared_ptr<Platform::AudioClip>& clip);

  static inline MenuSoundsController* instance = nullptr;
  Platform::ConnectionToken _connection;
};

}  // namespace Kovo
