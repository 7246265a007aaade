/*
 * Keeps a source's settings and playback state on the main thread and mirrors them to a mixer
 * voice. A voice is taken only when playing, a one-shot or a tap needs one; until then setters
 * just store values, and Bind later sends them all. Methods update the local state at once and
 * then send a command. Sync adopts the renderer's view only after it has caught up with the last
 * command sent, so a read straight after a call shows that call's effect.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_tap.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

using Type = AudioCommand::Type;

AudioCommand Make(Type type) {
  AudioCommand c;
  c.type = type;
  return c;
}

}  // namespace

// Does nothing if OnDestroy has already given the voice back.
AudioSource::~AudioSource() { Unbind(); }

AudioMixer* AudioSource::Bind() {
  if (_voice >= 0) {
    if (AudioMixer* m = AudioMixer::Find(_mixerId)) return m;
    _voice = -1;  // its mixer is gone; a later one gets the whole state again
  }
  AudioMixer* m = AudioMixer::Current();
  if (!m) {
    static bool reported = false;
    if (!reported) Log::Warning("No audio mixer is installed: audio sources stay silent and do not advance");
    reported = true;
    return nullptr;
  }
  // When no voice is free this stays -1, which means unbound, so the next call that needs a voice
  // tries again.
  _voice = m->AcquireVoice();
  if (_voice < 0) {
    static bool reported = false;
    if (!reported) Log::Error("All ", AudioRenderer::kMaxVoices, " audio voices are taken: further sources are silent");
    reported = true;
    return nullptr;
  }
  _mixerId = m->Id();
  // The voice starts from this source's whole state, whatever was set before it had one.
  auto send = [&](AudioCommand c, std::shared_ptr<void> retained = nullptr) {
    c.voice = static_cast<std::uint32_t>(_voice);
    // Only a queued command moves the number on. Recording a failed one would leave Sync waiting
    // for something the renderer never receives.
    if (std::uint64_t s = m->Send(c, std::move(retained))) _lastSequence = s;
  };
  AudioCommand parameters = Make(Type::SetParameters);
  parameters.volume = _volume;
  parameters.pitch = _pitch;
  parameters.loop = _loop;
  parameters.mute = _mute;
  // The order matters: the renderer's Seek looks at the loop flag and needs a clip, and SetClip
  // resets the position. So parameters go first, then the clip, then the seek.
  send(parameters);
  if (_clip) {
    AudioCommand c = Make(Type::SetClip);
    c.clip = _clip.get();
    send(c, _clip);
    if (_position > 0) {
      AudioCommand seek = Make(Type::Seek);
      seek.position = _position;
      send(seek);
    }
  }
  if (_tap) {
    AudioCommand c = Make(Type::SetTap);
    c.tap = _tap.get();
    send(c, _tap);
  }
  return m;
}

void AudioSource::Unbind() {
  if (_voice < 0) return;
  if (AudioMixer* m = AudioMixer::Find(_mixerId)) m->ReleaseVoice(_voice);
  _voice = -1;
}

void AudioSource::Send(AudioCommand command, std::shared_ptr<void> retained) {
  AudioMixer* m = Bind();
  if (!m) return;
  command.voice = static_cast<std::uint32_t>(_voice);
  if (std::uint64_t s = m->Send(command, std::move(retained))) _lastSequence = s;
}

// Callable from const getters, as it only refreshes the cached state and position. If the last
// command sent was 12 and the voice shows 10, the cached values stay; at 12 or above the
// renderer's are taken.
void AudioSource::Sync() const {
  if (_voice < 0) return;
  const AudioMixer* m = AudioMixer::Find(_mixerId);
  if (!m) return;
  const AudioRenderer::VoiceView view = m->Voice(_voice);
  // Until the audio thread has applied this source's last command, the main thread's view is newer.
  if (view.sequence < _lastSequence) return;
  _state = view.state;
  _position = view.position;
}

void AudioSource::SendIfBound(AudioCommand command, std::shared_ptr<void> retained) {
  // An unbound source has nothing playing; binding sends the whole state later.
  if (_voice >= 0) Send(command, std::move(retained));
}

// Sends all four values even if one changed, because the renderer overwrites all four from each
// such command.
void AudioSource::SendParameters() {
  AudioCommand c = Make(Type::SetParameters);
  c.volume = _volume;
  c.pitch = _pitch;
  c.loop = _loop;
  c.mute = _mute;
  SendIfBound(c);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves playback undisturbed.
  if (clip == _clip) return;
  _clip = std::move(clip);
  _state = VoiceState::Stopped;
  _position = 0;
  AudioCommand c = Make(Type::SetClip);
  c.clip = _clip.get();
  SendIfBound(c, _clip);
}

void AudioSource::Play() {
  if (!_clip) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("Audio source on '", Name(), "' cannot play while it is disabled or inactive");
    return;
  }
  Sync();
  // Play on a paused source resumes where it was instead of starting over.
  if (_state == VoiceState::Paused) {
    _state = VoiceState::Playing;
    Send(Make(Type::UnPause));
    return;
  }
  // A playing source restarts from 0, while a stopped one starts from the position set beforehand,
  // for example through SetTime.
  double start = _state == VoiceState::Playing ? 0 : _position;
  if (start >= static_cast<double>(_clip->samples())) start = 0;  // a source left at the end starts over
  _state = VoiceState::Playing;
  _position = start;
  AudioCommand c = Make(Type::Play);
  c.position = start;
  Send(c);
}

void AudioSource::Pause() {
  // A clip that ended by itself is known only to the renderer. Without this the source would still
  // count as playing and be marked paused.
  Sync();
  if (_state != VoiceState::Playing) return;
  _state = VoiceState::Paused;
  Send(Make(Type::Pause));
}

void AudioSource::UnPause() {
  Sync();
  if (_state != VoiceState::Paused) return;
  _state = VoiceState::Playing;
  Send(Make(Type::UnPause));
}

void AudioSource::Stop() {
  _state = VoiceState::Stopped;
  _position = 0;
  // Also ends the voice's one-shots, which is why it is sent even when the source already counts
  // as stopped.
  SendIfBound(Make(Type::Stop));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("Audio source on '", Name(), "': PlayOneShot was called without a clip");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("Audio source on '", Name(), "' cannot play a one-shot while it is disabled or inactive");
    return;
  }
  // The source's own state is left alone, so isPlaying does not report one-shots.
  AudioCommand c = Make(Type::PlayOneShot);
  c.clip = clip.get();
  // Negative scales become 0 and non-finite ones 1; there is no upper limit, so 2.5 stays 2.5.
  c.volume = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
  Send(c, std::move(clip));
}

bool AudioSource::isPlaying() const {
  Sync();
  return _state == VoiceState::Playing;
}

float AudioSource::time() const {
  if (!_clip) return 0;
  Sync();
  return static_cast<float>(_position / _clip->frequency());
}

std::int64_t AudioSource::timeSamples() const {
  if (!_clip) return 0;
  Sync();
  return static_cast<std::int64_t>(_position);
}

// Needs a clip, which both callers check. In a clip of 100 frames, 250 becomes 50 when looping and
// 100 otherwise; negative or non-finite input becomes 0.
double AudioSource::ClampPosition(double frames) const {
  const auto end = static_cast<double>(_clip->samples());
  if (!std::isfinite(frames) || frames <= 0) return 0;
  if (_loop) return std::fmod(frames, end);
  return std::min(frames, end);
}

void AudioSource::SetTime(float seconds) {
  if (!_clip) return;
  // No Sync is needed as the position is replaced. On a bound source the seek's new sequence
  // number keeps older renderer positions from overwriting it.
  _position = ClampPosition(static_cast<double>(seconds) * _clip->frequency());
  AudioCommand c = Make(Type::Seek);
  c.position = _position;
  SendIfBound(c);
}

void AudioSource::SetTimeSamples(std::int64_t samples) {
  if (!_clip) return;
  _position = ClampPosition(static_cast<double>(samples));
  AudioCommand c = Make(Type::Seek);
  c.position = _position;
  SendIfBound(c);
}

void AudioSource::SetPitch(float pitch) {
  // Pitch 0 is allowed and holds the position still while the source goes on counting as playing.
  const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 8.0f) : 1.0f;
  if (p == _pitch) return;
  _pitch = p;
  SendParameters();
}

void AudioSource::SetVolume(float volume) {
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (v == _volume) return;
  _volume = v;
  SendParameters();
}

void AudioSource::SetLoop(bool loop) {
  if (loop == _loop) return;
  _loop = loop;
  SendParameters();
}

void AudioSource::SetMute(bool mute) {
  if (mute == _mute) return;
  _mute = mute;
  SendParameters();
}

std::shared_ptr<AudioTap> AudioSource::OpenTap(size_t capacityFrames) {
  // Bound first because the tap needs the mixer's sample rate, and without a voice there is
  // nothing to listen to.
  AudioMixer* m = Bind();
  if (!m) return nullptr;
  // Replacing an earlier tap drops only this source's reference; the mixer keeps that tap until
  // the renderer lets go of it.
  _tap = std::make_shared<AudioTap>(AudioMixer::Channels(), m->SampleRate(), capacityFrames);
  AudioCommand c = Make(Type::SetTap);
  c.tap = _tap.get();
  Send(c, _tap);
  return _tap;
}

void AudioSource::CloseTap() {
  if (!_tap) return;
  _tap.reset();
  SendIfBound(Make(Type::SetTap));
}

void AudioSource::OnEnable() {
  // Runs on each enable, not just the first, so a source disabled and enabled again starts playing
  // again.
  if (_playOnAwake && _clip) Play();
}

// Stops but keeps the voice, which returns to the mixer only when the source is destroyed.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Unbind(); }

}  // namespace Platform
