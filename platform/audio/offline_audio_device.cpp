#include "platform/audio/offline_audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_renderer.h"
#include "platform/core/time.h"

namespace Platform {

OfflineAudioDevice::OfflineAudioDevice(AudioRenderer& renderer)
    : _renderer(renderer), _buffer(AudioRenderer::kBlockFrames * AudioRenderer::kChannels), _lastRealTime(Time::RealTime()) {}

void OfflineAudioDevice::Tick() {
  // The frame clock's real time, in double precision; a new world restarts it from zero.
  const double now = Time::RealTime();
  _elapsed += now >= _lastRealTime ? now - _lastRealTime : now;
  _lastRealTime = now;
  // Rounding the running total (not each frame) keeps the sample count exact over any number of frames.
  const auto target = static_cast<std::uint64_t>(std::llround(_elapsed * _renderer.sampleRate()));
  while (_rendered < target) {
    const size_t n = static_cast<size_t>(std::min<std::uint64_t>(AudioRenderer::kBlockFrames, target - _rendered));
    _renderer.Render(_buffer.data(), n);
    _rendered += n;
  }
}

}  // namespace Platform
