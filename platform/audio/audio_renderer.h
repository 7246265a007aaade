#pragma once
// The audio-thread half of the mixer: voices (one per source) with their one-shots, mixed into a stereo
// float stream. The main thread talks to it only through lock-free queues and published atomics:
// commands in, released clips and taps out, and per voice the position and state as of the last block.
// Render runs on the SDL audio thread, or on the main thread for the offline device; it never locks,
// allocates or logs.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_command.h"
#include "platform/audio/spsc_ring.h"

namespace Platform {

class AudioRenderer {
 public:
  static constexpr int kChannels = 2;
  static constexpr size_t kMaxVoices = 512;
  static constexpr size_t kMaxOneShots = 64;
  static constexpr size_t kBlockFrames = 256;

  explicit AudioRenderer(int sampleRate);
  AudioRenderer(const AudioRenderer&) = delete;
  AudioRenderer& operator=(const AudioRenderer&) = delete;

  int sampleRate() const { return _sampleRate; }

  // Main thread: queues a command, applied at the first Render after the next Publish. False when full.
  bool Stage(const AudioCommand& command) { return _commands.Stage(command); }
  void Publish() { _commands.Publish(); }
  size_t PendingCommands() const { return _commands.PendingForProducer(); }
  // Main thread: a clip or tap pointer the renderer no longer uses. False when there is none.
  bool TakeReleased(const void*& object) { return _released.Pop(object); }

  // What a voice looked like after the last Render: `sequence` is the last command applied to it.
  struct VoiceView {
    std::uint64_t sequence = 0;
    double position = 0;
    VoiceState state = VoiceState::Stopped;
  };
  VoiceView Published(std::uint32_t voice) const;
  // Frames rendered since creation: the device clock.
  std::uint64_t RenderedFrames() const { return _rendered.load(std::memory_order_acquire); }
  // Releases that could not be handed back (the main thread stopped draining); the objects leak.
  std::uint64_t LostReleases() const { return _lostReleases.load(std::memory_order_relaxed); }

  // Audio thread: applies the published commands, then writes `frames` interleaved stereo frames.
  void Render(float* out, size_t frames);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    AudioTap* tap = nullptr;
    double position = 0;
    float volume = 1, pitch = 1;
    float gain = 1;  // the gain the last block ended with, so volume changes ramp instead of clicking
    bool loop = false, mute = false;
    VoiceState state = VoiceState::Stopped;
    int firstOneShot = -1;
    std::uint64_t sequence = 0;
  };
  struct OneShot {
    const AudioClip* clip = nullptr;
    double position = 0;
    float volume = 1;
    int next = -1;
    std::uint64_t order = 0;
  };
  // Positions cross threads as atomics; a lock inside one would defeat the point.
  static_assert(std::atomic<double>::is_always_lock_free);
  struct PublishedVoice {
    std::atomic<std::uint64_t> sequence{0};
    std::atomic<double> position{0};
    std::atomic<VoiceState> state{VoiceState::Stopped};
  };

  void ApplyCommands();
  void Apply(const AudioCommand& c);
  void Release(const void* object);
  void StopOneShots(Voice& v);
  void StartOneShot(std::uint32_t voice, const AudioClip* clip, float volume);
  void RenderBlock(float* out, size_t frames);
  void PublishVoices();

  const int _sampleRate;
  SpscRing<AudioCommand, 4096> _commands;
  SpscRing<const void*, 16384> _released;
  std::unique_ptr<PublishedVoice[]> _published;
  std::atomic<std::uint64_t> _rendered{0};
  std::atomic<std::uint64_t> _lostReleases{0};

  // Audio thread only.
  std::vector<Voice> _voices;
  std::vector<OneShot> _oneShots;
  std::vector<int> _freeOneShots;
  std::vector<float> _scratch;
  std::uint32_t _voiceEnd = 0;  // one past the highest voice ever addressed
  std::uint64_t _oneShotOrder = 0;
  float _masterVolume = 1, _masterGain = 1;
  AudioTap* _masterTap = nullptr;
};

}  // namespace Platform
