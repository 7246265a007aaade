/*
 * Owns the menu's two audio sources and the clips they play, and publishes itself as the one
 * instance and as the MenuSoundsConnection. LoadClips starts the loads, and each handler puts its
 * clip into a field when it arrives. Until then the play methods find a null field and stay
 * silent. The menu music differs: _musicWanted remembers the request, so it can start late.
 * OnDestroy drops the handlers before the loads they read from.
 */
#include "menus/menu_sounds_controller.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo {

void MenuSoundsController::Awake() {
  // A duplicate leaves before it publishes or installs anything, so the first instance's
  // connection stays in place.
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  // A source assigned beforehand is kept; otherwise the one on this object is taken.
  if (!audioSourceMusicMenu) audioSourceMusicMenu = GetComponent<Platform::AudioSource>();
  _connection = MenuSoundsConnection::Install(*this);
}

void MenuSoundsController::OnDestroy() {
  ReleaseLoads();
  // A duplicate releases its own loads but must not clear the instance or the connection of the
  // one in use.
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
  // Becomes the source's own clip, unlike the sounds of PlayOnce, which leave that clip alone.
  audioSourceSFX->SetClip(sndChangeDifficulty);
  audioSourceSFX->Play();
}

void MenuSoundsController::PlayMusicMenu() {
  // Noted before any return, so a request made while the clip is loading is honoured when it
  // arrives. Music already playing is left to run on, not restarted.
  _musicWanted = true;
  if (!audioSourceMusicMenu || audioSourceMusicMenu->isPlaying()) return;
  if (!musicMenu) {
    // _loads keeps finished operations too, so the message appears only when no loading was
    // started.
    if (_loads.empty()) Platform::Log::Info("There is no menu music to play");
    return;
  }
  audioSourceMusicMenu->SetClip(musicMenu);
  audioSourceMusicMenu->SetLoop(true);
  audioSourceMusicMenu->SetPlayOnAwake(false);
  audioSourceMusicMenu->Play();
}

void MenuSoundsController::StopMusicMenu() {
  // Also withdraws a waiting request, so a clip that arrives after the stop stays silent.
  _musicWanted = false;
  if (audioSourceMusicMenu) audioSourceMusicMenu->Stop();
}

void MenuSoundsController::PlayOnMusicSource(const std::shared_ptr<Platform::AudioClip>& clip) {
  if (audioSourceMusicMenu && clip) audioSourceMusicMenu->PlayOneShot(clip);
}

MenuSoundsController& MenuSoundsController::Create() {
  auto& object = Platform::GameObject::Create("MenuSoundsController");
  // Added before the controller, so that Awake can find it with GetComponent; the effects source
  // sits on a child object and is handed over afterwards.
  auto& music = object.AddComponent<Platform::AudioSource>();
  auto& sfx = Platform::GameObject::Create("SFX", &object.transform()).AddComponent<Platform::AudioSource>();
  auto& sounds = object.AddComponent<MenuSoundsController>();
  sounds.audioSourceMusicMenu = &music;
  sounds.audioSourceSFX = &sfx;
  return sounds;
}

void MenuSoundsController::LoadClips() {
  LoadClip("sounds/ui_play.ogg", &MenuSoundsController::sndPlayClick);
  LoadClip("sounds/ui_click.ogg", &MenuSoundsController::sndBtnClick);
  LoadClip("sounds/ui_toggle.ogg", &MenuSoundsController::sndToggleClick);
  LoadClip("sounds/change_track.ogg", &MenuSoundsController::sndChangeTrack);
  LoadClip("sounds/change_difficulty.ogg", &MenuSoundsController::sndChangeDifficulty);
  LoadClip("sounds/music_menu.ogg", &MenuSoundsController::musicMenu);
}

void MenuSoundsController::LoadClip(const std::string& key,
                                    std::shared_ptr<Platform::AudioClip> MenuSoundsController::*field) {
  // The handler below captures a raw pointer, because a shared one stored in the operation's own
  // event would keep the operation alive.
  auto load = Platform::ContentSystem::Instance().LoadAssetAsync<Platform::AudioClip>(
      AddressableLoaderController::GetPathFinal(key));
  _loads.push_back(load);
  // The operation lives in _loads until this object goes, and completes on the main loop.
  _loaded += load->Completed.Subscribe([this, field, raw = load.get()] {
    if (!raw->Succeeded()) {
      Platform::Log::Warning("The sound ", raw->Key(), " couldn't be loaded: ", raw->Error());
      return;
    }
    this->*field = raw->ResultAs<Platform::AudioClip>();
    // Compares member pointers to recognise the music among the six clips, and starts it only if
    // the request still stands.
    if (field == &MenuSoundsController::musicMenu && _musicWanted) PlayMusicMenu();
  });
}

void MenuSoundsController::ReleaseLoads() {
  // Handlers go first: they hold this and raw operation pointers, which must not be used once the
  // loads are released.
  _loaded.Clear();
  for (const auto& load : _loads) Platform::ContentSystem::Instance().Release(load);
  _loads.clear();
}

}  // namespace Kovo
