#pragma once
// The real output: an SDL audio device in 32-bit float stereo whose callback renders the mix on SDL's
// audio thread, with a small buffer so that what the game starts is heard within a few milliseconds.
#include <SDL.h>

#include <string>

#include "platform/audio/audio_device.h"

namespace Platform {

class AudioRenderer;

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output device; check IsOpen() (the reason is in `error` otherwise).
  SdlAudioDevice(int sampleRate, int bufferFrames, std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool IsOpen() const { return _device != 0; }
  // The rate and buffer the device granted.
  int SampleRate() const { return _obtained.freq; }
  int BufferFrames() const { return _obtained.samples; }
  const char* DriverName() const;
  // Starts the callback pulling from `renderer`, which must outlive the device.
  void Start(AudioRenderer& renderer);

  void Tick() override {}
  bool IsRealTime() const override { return true; }

 private:
  static void Callback(void* user, Uint8* stream, int length);

  SDL_AudioDeviceID _device = 0;
  SDL_AudioSpec _obtained{};
  AudioRenderer* _renderer = nullptr;
  bool _subsystem = false;
};

}  // namespace Platform
