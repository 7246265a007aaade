/*
 * Plays one star's show animation and announces its landing, which comes from an event in the
 * animation or, without an animator, directly from PlayAnimation.
 */
#include "screens/results/star_level_won_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"

namespace Kovo {

void StarLevelWonController::Awake() {
  _animator = GetComponent<Platform::Animator>();
  // Must be in place before the show trigger fires, or the landing event would find no handler.
  if (_animator) _animator->SetEventHandler(kActivateParticleEvent, [this] { ActivateParticle(); });
}

void StarLevelWonController::PlayAnimation() {
  _played = true;
  if (_animator) {
    _animator->SetTrigger(kShowTrigger);
  } else {
    // Without an animation nothing would ever land the star, and the screen would wait forever.
    Platform::Log::Warning("Star ", Name(), " has no animator; it lands at once");
    ActivateParticle();
  }
}

void StarLevelWonController::ActivateParticle() {
  // Listeners hear of the landing even when sound and particles are missing.
  OnAnimationFinish.Raise(this);
  if (audioSource && sndStar) audioSource->PlayOneShot(sndStar);
  if (particles) particles->Play();
}

}  // namespace Kovo
