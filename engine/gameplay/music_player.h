#pragma once
// Plays the song audio and keeps the song clock all gameplay reads. The clock is not the audio position:
// it is the sum of the frames' scaled durations while playing, started at 0 by Play and moved otherwise
// only by SetTime, so gameplay follows frame time even when the audio stalls. One player is registered at
// a time; the song list and menus use the same component for previews.
#include <functional>
#include <memory>

#include "platform/core/component.h"

namespace Platform {
class AudioClip;
class AudioSource;
}  // namespace Platform

namespace Kovo {

class MusicPlayer : public Platform::Component {
 public:
  // Its clock step comes first in a frame (FrameOrder::kSongClock).
  MusicPlayer();
  // The registered player, or null.
  static MusicPlayer* Instance() { return _instance; }

  // Raised when Play has started a clip.
  std::function<void()> onClipLoaded;

  // Starts a clip from the beginning; ignored while playing.
  void Play(std::shared_ptr<Platform::AudioClip> clip);
  void Pause();
  void Resume();
  // Stops the audio and puts the clock back to 0.
  void Stop();
  // Not playing any more, then Stop.
  void Dispose();

  // The song clock, seconds.
  float time() const { return internalTime; }
  // Moves the audio position and the clock.
  void SetTime(float seconds);
  // Length of the current clip in seconds (0 without one).
  float Length() const;
  // The audio pitch (playback speed).
  float Tempo() const;
  void SetTempo(float tempo);
  void SetVolume(float volume);
  bool IsPlaying() const { return _isPlaying; }
  // The audio output on the player's object (null when the object has none).
  Platform::AudioSource* audioSource() const { return _audioSource; }

  // Whether the player pauses and resumes itself when the application goes to the background and returns.
  bool HandleApplicationPause = false;
  // The application went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline MusicPlayer* _instance = nullptr;
  Platform::AudioSource* _audioSource = nullptr;
  bool _isPlaying = false;
  bool _registered = false;
  float internalTime = 0;
};

}  // namespace Kovo
