#pragma once
// The look of one pressdown button: its press scale, the flash and particles of a hit or a hold, the
// lane's colours and the special-mode skin.
#include <memory>
#include <vector>

#include "songs_data/note_info.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace Platform {
class Animator;
class ParticleSystem;
class SpriteRenderer;
}  // namespace Platform

namespace Kovo {

class ButtonControllerScript : public Platform::Component {
 public:
  // The scene sets these before the button awakes.
  int stringIndex = 0;
  // Scale factor while pressed.
  float pressedScale = 0.9f;
  // The button's object, with an animator (trigger "BtnPressed") and a sprite renderer.
  Platform::GameObject* button = nullptr;
  // Tinted with the lane colour (or the special-note colour in special mode).
  std::vector<Platform::SpriteRenderer*> sprToChangeColor;
  // Started while a hold is pressed.
  std::vector<Platform::ParticleSystem*> PressedParticles;
  // Their start colour is the lane colour.
  std::vector<Platform::ParticleSystem*> particlesToChangeColor;
  // Textured with the skin's special-mode pick.
  Platform::ParticleSystem* particlesDuringSpecialMode = nullptr;
  // Started when a star note is hit.
  std::vector<Platform::ParticleSystem*> particlesSpecialNote;

  // The finger is down / up.
  void Pressed();
  void Released();
  // A note was played: a short flash for taps, star notes, the last note of a chain and a chain going on
  // on another string (star notes also burst); the hold particles for holds and chains held on this lane.
  void PlayEffect(const Engine::SongsData::NoteInfo& noteInfo);
  // The note was let go: the particles started by the last press stop (not for star notes).
  void StopEffectsOnString(const Engine::SongsData::NoteInfo& noteInfo);
  // The skin's special button picture while on, else the lane's.
  void SetSpecialModeSkin(bool inSpecialMode);
  // A restart: particles stopped, lane skin and colour.
  void Reset();
  // Tints the lane's renderers and particles (nothing when it is the colour applied last).
  void ChangeSkinParticles(Platform::Color color);

  bool IsPressed() const { return _pressed; }
  // The particle systems the last press started (null: none).
  const std::vector<Platform::ParticleSystem*>* ParticlesInUse() const { return _particlesInUse; }
  Platform::Color LastColor() const { return _lastColor; }

 protected:
  void Start() override;

 private:
  Platform::Color LaneColor() const;
  void StopParticlesInUse();

  Platform::Vector3 _normalScale{1, 1, 1};
  Platform::Animator* _animatorPressedEffect = nullptr;
  Platform::SpriteRenderer* _buttonRenderer = nullptr;
  const std::vector<Platform::ParticleSystem*>* _particlesInUse = nullptr;
  Platform::Color _lastColor = Platform::Color::Clear();
  bool _hasColor = false;
  bool _pressed = false;
  Platform::Subscription _specialStart, _specialEnd;
};

}  // namespace Kovo
