#pragma once
// Plays one clip picked at random from a list, as a one-shot on an audio output it adds to its object.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class AudioClip;
class AudioSource;
}  // namespace Platform

namespace Kovo {

class RandomSoundPlayer : public Platform::Component {
 public:
  // The clips to pick from; set by the scene.
  std::vector<std::shared_ptr<Platform::AudioClip>> audioClips;

  // Plays a clip at a uniformly random index (nothing without clips or before start).
  void PlayRandom();

  Platform::AudioSource* source() const { return _source; }
  // Index of the clip played last, -1 before any.
  int LastIndex() const { return _lastIndex; }
  // Makes the picks repeatable (tests).
  void Seed(std::uint32_t seed) { _random.seed(seed); }

 protected:
  void Start() override;

 private:
  Platform::AudioSource* _source = nullptr;
  std::mt19937 _random{std::random_device{}()};
  int _lastIndex = -1;
};

}  // namespace Kovo
