#include "menus/menu_sounds_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo {

void MenuSoundsController::Awake() {
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  if (!audioSourceMusicMenu) audioSourceMusicMenu = GetComponent<Platform::AudioSource>();
  _connection = MenuSoundsConnection::Install(*this);
}

void MenuSoundsController::OnDestroy() {
  if (instance != this) return;
  _connection.Reset();
  instance = nullptr;
}

void MenuSoundsController::PlayOnce(const std::shared_ptr<Platform::AudioClip>& clip) {
  if (audioSourceSFX && clip) audioSourceSFX->PlayOneShot(clip);
}

void MenuSoundsController::PlaySoundButtonPlay() { PlayOnce(sndPlayClick); }
void MenuSoundsController::PlaySoundButton() { PlayOnce(sndBtnClick); }
void MenuSoundsController::PlaySoundToggle() { PlayOnce(sndToggleClick); }
void MenuSoundsController::PlaySoundChangeTrack() { PlayOnce(sndChangeTrack); }

void MenuSoundsController::PlaySoundChangeDifficulty() {
  if (!audioSourceSFX || !sndChangeDifficulty) return;
  audioSourceSFX->SetClip(sndChangeDifficulty);
  audioSourceSFX->Play();
}

void MenuSoundsController::PlayMusicMenu() {
  if (!audioSourceMusicMenu || audioSourceMusicMenu->isPlaying()) return;
  if (!musicMenu) {
    Platform::Log::Info("There is no menu music to play");
    return;
  }
  audioSourceMusicMenu->SetClip(musicMenu);
  audioSourceMusicMenu->SetLoop(true);
  audioSourceMusicMenu->SetPlayOnAwake(false);
  audioSourceMusicMenu->Play();
}

void MenuSoundsController::StopMusicMenu() {
  if (audioSourceMusicMenu) audioSourceMusicMenu->Stop();
}

void MenuSoundsController::PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip) {
  if (audioSourceMusicMenu && clip) audioSourceMusicMenu->PlayOneShot(clip);
}

MenuSoundsController& MenuSoundsController::Create() {
  auto& object = Platform::GameObject::Create("MenuSoundsController");
  auto& music = object.AddComponent<Platform::AudioSource>();
  auto& sfx = Platform::GameObject::Create("SFX", &object.transform()).AddComponent<Platform::AudioSource>();
  auto& sounds = object.AddComponent<MenuSoundsController>();
  sounds.audioSourceMusicMenu = &music;
  sounds.audioSourceSFX = &sfx;
  return sounds;
}

}  // namespace Kovo
