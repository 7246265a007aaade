#pragma once
// A world with the offline mixer and one source, for tests that play sounds frame by frame.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_tap.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace AudioFixtures {

class AudioTestWorld {
 public:
  static constexpr int kRate = 48000;

  Platform::World world;
  Platform::AudioMixer& mixer = Platform::AudioMixer::Install(world, Platform::AudioOutputMode::Offline, {kRate, 256});
  Platform::AudioSource& source = Platform::GameObject::Create("speaker").AddComponent<Platform::AudioSource>();

  void Frames(int count, double dt = 1.0 / 60) {
    for (int i = 0; i < count; ++i) world.RunFrame(dt);
  }
  // Everything the tap holds now, interleaved.
  static std::vector<float> Drain(Platform::AudioTap& tap) {
    std::vector<float> out(tap.AvailableFrames() * static_cast<size_t>(tap.channels()));
    out.resize(tap.Read(out) * static_cast<size_t>(tap.channels()));
    return out;
  }
  static std::shared_ptr<Platform::AudioClip> ConstantClip(float level, double seconds, int rate = kRate, int channels = 1) {
    return Platform::AudioClip::Create("constant", std::vector<float>(static_cast<size_t>(std::llround(seconds * rate)) * static_cast<size_t>(channels), level),
                                       channels, rate);
  }
  // Mono clip whose sample i is i / count: a value tells where in the clip it came from.
  static std::shared_ptr<Platform::AudioClip> RampClip(int count, int rate = kRate) {
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) samples[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(count);
    return Platform::AudioClip::Create("ramp", std::move(samples), 1, rate);
  }
};

}  // namespace AudioFixtures
