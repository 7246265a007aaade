#pragma once
// The headless output: each frame renders exactly the frame's real (unscaled) duration of samples on the
// main thread and discards them (taps still see them), so a run with fixed frame times is reproducible
// to the sample.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_device.h"

namespace Platform {

class AudioRenderer;

class OfflineAudioDevice final : public AudioDevice {
 public:
  explicit OfflineAudioDevice(AudioRenderer& renderer);
  void Tick() override;
  bool IsRealTime() const override { return false; }

 private:
  AudioRenderer& _renderer;
  std::vector<float> _buffer;
  double _lastRealTime = 0;
  double _elapsed = 0;          // real seconds since the device started
  std::uint64_t _rendered = 0;  // frames rendered so far
};

}  // namespace Platform
