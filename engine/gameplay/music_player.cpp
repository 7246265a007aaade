/*
 * Drives one audio source and a separate clock that advances only while _isPlaying is set. Play,
 * Pause, Resume and Stop change the source and the flag together, and Update adds the frame time
 * to the clock. Without an audio source the clock still works, since each access to the source is
 * guarded.
 */
#include "engine/gameplay/music_player.h"

#include "engine/config/configurator.h"
#include "engine/gameplay/frame_order.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace Kovo {

MusicPlayer::MusicPlayer() { SetUpdateOrder(FrameOrder::kSongClock); }

void MusicPlayer::Awake() {
  // A second player removes itself and never sets _registered, so its OnDestroy leaves the first
  // one's registration alone.
  if (_instance && _instance != this) {
    Platform::GameObject::Destroy(this);
    return;
  }
  _instance = this;
  _registered = true;
  _audioSource = GetComponent<Platform::AudioSource>();
  if (_audioSource) {
    if (auto* configurator = Engine::Config::Configurator::Instance())
      _audioSource->SetVolume(configurator->musicGameVolume());
  }
}

// Overwrites a value set before the first frame, so background handling has to be switched on
// after Start.
void MusicPlayer::Start() { HandleApplicationPause = false; }

void MusicPlayer::OnDestroy() {
  if (_registered && _instance == this) _instance = nullptr;
}

void MusicPlayer::Play(std::shared_ptr<Platform::AudioClip> clip) {
  // A paused player does not count as playing, so Play after Pause starts the given clip from 0;
  // Resume is the call that continues.
  if (_isPlaying) return;
  internalTime = 0;
  if (_audioSource) {
    _audioSource->Stop();
    _audioSource->SetClip(std::move(clip));
    _audioSource->Play();
  }
  // The callback runs before _isPlaying is set: it sees a clock of 0 and IsPlaying() still false.
  if (onClipLoaded) onClipLoaded();
  _isPlaying = true;
}

void MusicPlayer::Pause() {
  if (_audioSource) _audioSource->Pause();
  _isPlaying = false;
}

void MusicPlayer::Resume() {
  // Playing a paused source continues it; a stopped one starts from its position (where SetTime put it).
  if (_audioSource && !_audioSource->isPlaying() && _audioSource->clip()) _audioSource->Play();
  _isPlaying = true;
}

void MusicPlayer::Stop() {
  if (_audioSource) _audioSource->Stop();
  internalTime = 0;
  _isPlaying = false;
}

void MusicPlayer::Dispose() {
  _isPlaying = false;
  Stop();
}

void MusicPlayer::SetTime(float seconds) {
  if (_audioSource) _audioSource->SetTime(seconds);
  internalTime = seconds;
}

float MusicPlayer::Length() const {
  if (!_audioSource || !_audioSource->clip()) return 0;
  return static_cast<float>(_audioSource->clip()->length());
}

float MusicPlayer::Tempo() const { return _audioSource ? _audioSource->pitch() : 1.0f; }

void MusicPlayer::SetTempo(float tempo) {
  // Only the audio changes speed here; Update goes on adding frame time whatever the pitch is.
  if (_audioSource) _audioSource->SetPitch(tempo);
}

void MusicPlayer::SetVolume(float volume) {
  if (_audioSource) _audioSource->SetVolume(volume);
}

void MusicPlayer::OnApplicationPause(bool paused) {
  if (!HandleApplicationPause) return;
  if (paused && _isPlaying) Pause();
  else if (!paused && !_isPlaying) Resume();
}

void MusicPlayer::Update() {
  if (_isPlaying) internalTime += Platform::Time::DeltaTime();
}

}  // namespace Kovo
