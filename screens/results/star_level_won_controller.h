#pragma once
// One star of the won-song screen. PlayAnimation fires its animator's "Show"; the show animation calls
// ActivateParticle (through its "ActivateParticle" event) at the moment the star lands, which tells the
// stars controller, plays the star sound and bursts the particles.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Platform {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace Platform

namespace Kovo {

class StarLevelWonController : public Platform::Component {
 public:
  // The animator trigger that shows the star, and the clip event of its landing.
  static constexpr const char* kShowTrigger = "Show";
  static constexpr const char* kActivateParticleEvent = "ActivateParticle";

  // Scene references: the burst, the landing sound and the source it plays on (any may be missing).
  Platform::ParticleSystem* particles = nullptr;
  std::shared_ptr<Platform::AudioClip> sndStar;
  Platform::AudioSource* audioSource = nullptr;

  // Raised when the star lands, with the star itself.
  Platform::Event<StarLevelWonController*> OnAnimationFinish;

  // Starts the show animation (the object's own animator).
  void PlayAnimation();
  // The landing: raises OnAnimationFinish, plays the sound once and starts the particles.
  void ActivateParticle();
  // The show animation has been asked for.
  bool Played() const { return _played; }

 protected:
  void Awake() override;

 private:
  Platform::Animator* _animator = nullptr;
  bool _played = false;
};

}  // namespace Kovo
