#pragma once
// A component that plays a clip through the mixer: play, pause and resume, stop, position in seconds and
// in samples (readable and writable in any state), pitch, volume, loop, mute, and overlapping one-shots.
//
// Sources play on the audio device's clock at their own pitch; the global time scale does not touch
// them (the game sets the pitch itself), and a paused source holds its position. Every call is main-
// thread only and returns at once: the change reaches the audio thread at the end of the frame, and the
// getters already answer with the new state. Without an installed mixer a source keeps its state but
// stays silent and does not advance.
#include <cstdint>
#include <memory>

#include "platform/audio/audio_command.h"
#include "platform/core/component.h"

namespace Platform {

class AudioClip;
class AudioMixer;
class AudioTap;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // The clip Play plays. Setting another clip stops the source and rewinds it.
  const std::shared_ptr<AudioClip>& clip() const { return _clip; }
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Starts the clip: resumes when paused, restarts from 0 when playing, and otherwise starts from the
  // current position (0 unless it was set while stopped). Needs a clip and an active, enabled source.
  void Play();
  // Holds the position; UnPause (or Play) continues from it. Only acts while playing.
  void Pause();
  // Continues a paused source; does nothing otherwise.
  void UnPause();
  // Stops playback and the source's one-shots, and rewinds to 0.
  void Stop();
  // Plays `clip` once over whatever the source plays, at the source's pitch and volume times
  // `volumeScale`; one-shots overlap each other. Stop ends them, Pause holds them.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // Playing and not paused. Becomes false on its own when a non-looping clip reaches its end.
  bool isPlaying() const;
  // Playback position in seconds of the clip (0 without a clip).
  float time() const;
  // Moves the position, while playing, paused or stopped; clamped to the clip (wrapped when looping).
  void SetTime(float seconds);
  // Playback position in sample frames of the clip.
  std::int64_t timeSamples() const;
  void SetTimeSamples(std::int64_t samples);

  // Playback speed factor, 1 for normal speed (changes the pitch with it), clamped to 0..8.
  float pitch() const { return _pitch; }
  void SetPitch(float pitch);
  // 0..1.
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  // A muted source keeps playing (and advancing), but is not heard.
  bool mute() const { return _mute; }
  void SetMute(bool mute);
  // Whether the source starts by itself each time it becomes enabled and active (when it has a clip).
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }

  // A tap on what this source plays (clip and one-shots, at the source's volume, heard or muted) at the
  // mixer's rate and channel count, for analysis on the main thread. Replaces an earlier tap. nullptr
  // without a mixer.
  std::shared_ptr<AudioTap> OpenTap(size_t capacityFrames = 1 << 15);
  void CloseTap();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The mixer this source's voice lives in, binding a voice on first use; nullptr when there is none.
  AudioMixer* Bind();
  // Takes the audio thread's view of the voice once it has caught up with every command sent.
  void Sync() const;
  void Send(AudioCommand command, std::shared_ptr<void> retained = nullptr);
  void SendIfBound(AudioCommand command, std::shared_ptr<void> retained = nullptr);
  void SendParameters();
  void Unbind();
  double ClampPosition(double frames) const;

  std::shared_ptr<AudioClip> _clip;
  std::shared_ptr<AudioTap> _tap;
  float _volume = 1, _pitch = 1;
  bool _loop = false, _mute = false, _playOnAwake = true;

  // The main thread's view; the published one replaces it once the audio thread has applied every
  // command this source sent.
  mutable VoiceState _state = VoiceState::Stopped;
  mutable double _position = 0;  // clip frames

  std::uint64_t _mixerId = 0;  // the mixer holding `_voice`
  int _voice = -1;
  std::uint64_t _lastSequence = 0;
};

}  // namespace Platform
