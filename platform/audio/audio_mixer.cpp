/*
 * Stands between the main thread's sound changes and the renderer. Changes become numbered
 * commands that Send stages and Commit publishes; Tick, in the world's Audio phase, commits, lets
 * the device advance and completes finished clip loads. Objects passed to Send along with a
 * command are held in _retained until the renderer hands them back through DrainReleased. Voices
 * are numbers lent out from a free list.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/audio/audio_clip_load.h"
#include "platform/audio/audio_tap.h"
#include "platform/audio/offline_audio_device.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Mixers in order of construction: the newest is last and is what Current returns, and when it
// goes the one before it becomes current again.
std::vector<AudioMixer*>& LiveMixers() {
  static std::vector<AudioMixer*> live;
  return live;
}
std::uint64_t g_nextId = 1;

}  // namespace

AudioMixer& AudioMixer::Install(World& world, AudioOutputMode mode, const AudioMixerSettings& settings) {
  auto mixer = std::make_shared<AudioMixer>(mode, settings);
  // The world's systems own the mixer, and they outlive every component of the world, so no source
  // ever sees its mixer go first.
  world.AddSystem(World::Phase::Audio, [mixer] { mixer->Tick(); });
  // A raw pointer is enough here, as the Audio system's lambda shares ownership of the mixer.
  world.AddSystem(World::Phase::EndOfFrame, [m = mixer.get()] { m->Commit(); });
  return *mixer;
}

AudioMixer* AudioMixer::Current() { return LiveMixers().empty() ? nullptr : LiveMixers().back(); }

// Ids count up from 1 and are not reused, so an id kept after its mixer is gone gives nullptr, not
// a later mixer.
AudioMixer* AudioMixer::Find(std::uint64_t id) {
  for (AudioMixer* m : LiveMixers())
    if (m->_id == id) return m;
  return nullptr;
}

AudioMixer::AudioMixer(AudioOutputMode mode, const AudioMixerSettings& settings) : _mode(mode), _id(g_nextId++) {
  if (mode == AudioOutputMode::Device) {
    std::string error;
    auto device = std::make_unique<SdlAudioDevice>(settings.sampleRate, settings.deviceBufferFrames, error);
    if (device->IsOpen()) {
      // The renderer takes the rate the device reports, not the requested one, and must exist
      // before Start hands it to the device.
      _renderer = std::make_unique<AudioRenderer>(device->SampleRate());
      _bufferFrames = device->BufferFrames();
      Log::Info("Audio output: ", device->DriverName(), ", ", device->SampleRate(), " Hz, buffer of ", _bufferFrames,
                " frames (", 1000.0 * _bufferFrames / device->SampleRate(), " ms)");
      device->Start(*_renderer);
      _device = std::move(device);
    } else {
      Log::Warning("Audio output unavailable (", error, "); sounds are mixed silently on the frame clock");
      _mode = AudioOutputMode::Offline;
    }
  }
  if (!_device) {
    _renderer = std::make_unique<AudioRenderer>(settings.sampleRate > 0 ? settings.sampleRate : 48000);
    _device = std::make_unique<OfflineAudioDevice>(*_renderer);
  }
  _freeVoices.reserve(AudioRenderer::kMaxVoices);
  // Pushed from the highest number down, so that AcquireVoice, which pops from the back, lends
  // voice 0 first, then 1.
  for (size_t i = AudioRenderer::kMaxVoices; i-- > 0;) _freeVoices.push_back(static_cast<int>(i));
  _retained.reserve(64);
  LiveMixers().push_back(this);
}

AudioMixer::~AudioMixer() {
  std::erase(LiveMixers(), this);
  // The audio thread ends first; after that nothing but this thread touches the renderer, and every
  // clip it held can go.
  _device.reset();
  _retained.clear();
}

int AudioMixer::AcquireVoice() {
  if (_freeVoices.empty()) return -1;
  int voice = _freeVoices.back();
  _freeVoices.pop_back();
  return voice;
}

void AudioMixer::ReleaseVoice(int voice) {
  if (voice < 0 || static_cast<size_t>(voice) >= AudioRenderer::kMaxVoices) return;
  AudioCommand c;
  c.type = AudioCommand::Type::FreeVoice;
  c.voice = static_cast<std::uint32_t>(voice);
  Send(c);
  // Reusable at once: commands reach the renderer in order, so the next owner's come after the free.
  _freeVoices.push_back(voice);
}

std::uint64_t AudioMixer::Send(AudioCommand command, std::shared_ptr<void> retained) {
  // A number is used up even when staging fails, so accepted numbers rise but may have gaps; 0 is
  // returned for failure.
  command.sequence = ++_sequence;
  if (!_renderer->Stage(command)) {
    // Logged once per run of failures; the next accepted command re-arms it.
    if (!_reportedFullQueue)
      Log::Error("Audio command queue full: the audio device has stopped taking commands; sound changes are lost");
    _reportedFullQueue = true;
    return 0;
  }
  _reportedFullQueue = false;
  if (retained) {
    const void* key = retained.get();
    // One entry per object, counting accepted commands: a clip sent three times has count 3 and is
    // let go after the third hand-back.
    auto it = std::find_if(_retained.begin(), _retained.end(), [&](const Retained& r) { return r.key == key; });
    if (it != _retained.end()) {
      ++it->count;
    } else {
      _retained.push_back(Retained{key, std::move(retained), 1});
    }
  }
  return command.sequence;
}

void AudioMixer::DrainReleased() {
  const void* object = nullptr;
  while (_renderer->TakeReleased(object)) {
    auto it = std::find_if(_retained.begin(), _retained.end(), [&](const Retained& r) { return r.key == object; });
    if (it == _retained.end()) continue;
    if (--it->count == 0) {
      // Swap-and-pop: the order of retained objects does not matter.
      *it = std::move(_retained.back());
      _retained.pop_back();
    }
  }
}

size_t AudioMixer::RetainedCount() const { return _retained.size(); }

void AudioMixer::Commit() { _renderer->Publish(); }

void AudioMixer::Tick() {
  // Commands issued between frames (by set-up code) count as this frame's.
  Commit();
  DrainReleased();
  _device->Tick();
  // Lets go of what the renderer handed back while the device advanced, without waiting for the
  // next frame.
  DrainReleased();
  AudioClipLoad::PollAll();
}

void AudioMixer::SetMasterVolume(float volume) {
  _masterVolume = std::clamp(volume, 0.0f, 1.0f);
  AudioCommand c;
  c.type = AudioCommand::Type::SetMasterVolume;
  c.volume = _masterVolume;
  Send(c);
}

std::shared_ptr<AudioTap> AudioMixer::OpenMasterTap(size_t capacityFrames) {
  auto tap = std::make_shared<AudioTap>(Channels(), SampleRate(), capacityFrames);
  AudioCommand c;
  c.type = AudioCommand::Type::SetMasterTap;
  c.tap = tap.get();
  // When the command is not accepted nothing retains the tap, so it is freed on return.
  if (!Send(c, tap)) return nullptr;
  return tap;
}

void AudioMixer::CloseMasterTap() {
  AudioCommand c;
  // The command's tap stays null, which detaches; the old tap leaves _retained when the renderer
  // hands it back.
  c.type = AudioCommand::Type::SetMasterTap;
  Send(c);
}

}  // namespace Platform
