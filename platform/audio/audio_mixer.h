#pragma once
// The engine's audio system: owns the renderer and the output device, and is the main-thread side of
// every source. Sources send it commands during the frame; it makes each frame's commands visible to
// the audio thread at once (so "stop, set clip, play, seek" never plays a block in between), and frees
// the clips the audio thread has let go of. Install it on a world once; it lives as long as that world.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_command.h"
#include "platform/audio/audio_renderer.h"

namespace Platform {

class AudioDevice;
class AudioTap;
class World;

enum class AudioOutputMode {
  Device,   // the SDL output device; falls back to Offline when there is none
  Offline,  // no output; the clock advances with the frames' real duration (headless runs, tests)
};

struct AudioMixerSettings {
  int sampleRate = 48000;
  // Device buffer in frames: 256 at 48 kHz is 5.3 ms between the mix and the speaker.
  int deviceBufferFrames = 256;
};

class AudioMixer {
 public:
  // Creates the mixer, makes it current and registers its frame steps on `world`: at the Audio step it
  // frees released clips, renders the frame's duration when offline and completes finished clip loads
  // (AudioClipLoad); at EndOfFrame it hands the frame's commands to the audio thread. The world owns it; it goes when the world goes.
  static AudioMixer& Install(World& world, AudioOutputMode mode, const AudioMixerSettings& settings = {});
  // The mixer sources use: the one installed last that still lives, or nullptr.
  static AudioMixer* Current();
  // The live mixer with this id, or nullptr once it is gone.
  static AudioMixer* Find(std::uint64_t id);

  AudioMixer(AudioOutputMode mode, const AudioMixerSettings& settings);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mode in effect (Offline when the device could not be opened).
  AudioOutputMode Mode() const { return _mode; }
  // Output frames per second.
  int SampleRate() const { return _renderer->sampleRate(); }
  static constexpr int Channels() { return AudioRenderer::kChannels; }
  // Seconds of audio rendered so far: the clock sources play by.
  double DeviceTime() const { return static_cast<double>(_renderer->RenderedFrames()) / SampleRate(); }
  std::uint64_t RenderedFrames() const { return _renderer->RenderedFrames(); }
  // Device buffer in frames (0 offline).
  int BufferFrames() const { return _bufferFrames; }

  // Gain applied to the whole mix, 0..1.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return _masterVolume; }
  // A tap on the final mix (what the speaker gets). Replaces any earlier master tap.
  std::shared_ptr<AudioTap> OpenMasterTap(size_t capacityFrames);
  void CloseMasterTap();

  // Frame steps (Install registers them): Tick at the start of a frame, Commit at its end.
  void Tick();
  void Commit();

  // For AudioSource. A unique id, so a source can tell its mixer from a later one at the same address.
  std::uint64_t Id() const { return _id; }
  // A free voice index, or -1 when all are taken.
  int AcquireVoice();
  // Frees a voice: the renderer lets go of its clip, tap and one-shots.
  void ReleaseVoice(int voice);
  // Queues a command for the next frame and stamps it with a sequence number (returned; 0 when the
  // queue is full). `retained` is kept alive until the renderer hands the pointer back.
  std::uint64_t Send(AudioCommand command, std::shared_ptr<void> retained = nullptr);
  AudioRenderer::VoiceView Voice(int voice) const { return _renderer->Published(static_cast<std::uint32_t>(voice)); }
  // Objects kept alive for the renderer (clips, taps), for tests and diagnostics.
  size_t RetainedCount() const;

 private:
  struct Retained {
    const void* key;
    std::shared_ptr<void> owner;
    int count;
  };
  void DrainReleased();

  std::unique_ptr<AudioRenderer> _renderer;
  std::unique_ptr<AudioDevice> _device;  // declared after the renderer: it stops before the renderer goes
  AudioOutputMode _mode;
  int _bufferFrames = 0;
  std::uint64_t _id;
  std::uint64_t _sequence = 0;
  std::vector<int> _freeVoices;
  std::vector<Retained> _retained;
  float _masterVolume = 1;
  bool _reportedFullQueue = false;
};

}  // namespace Platform
