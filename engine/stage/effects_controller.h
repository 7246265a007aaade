#pragma once
// The stage effects that touched notes trigger: two coloured side lights and a fire, chosen by the note's
// stage-effect attribute. The HUD forwards the engine's effect events here and resets it on a restart.
// Nothing reacts while the player's effects setting is off.
#include "songs_data/note_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Platform {
class Animator;
class IAlphaTarget;
}  // namespace Platform

namespace Kovo {

class EffectsController : public Platform::Component {
 public:
  // Path of the fire under the scene object "GameCamera", used when no fire animator is set.
  static constexpr const char* kFirePath = "UI/FretBoardBg/Flames";

  // The side lights' animators: "Anim" flashes, "Reset" puts them out.
  Platform::Animator* animRightLight = nullptr;
  Platform::Animator* animLeftLight = nullptr;
  // The fire's animator: "OneShot", "ActivateContinuous", "DeactivateContinuous", "Reset".
  Platform::Animator* animFire = nullptr;
  // The light pictures, tinted per effect (their alpha stays the animations').
  Platform::IAlphaTarget* imgLightRight = nullptr;
  Platform::IAlphaTarget* imgLightLeft = nullptr;

  // A note was touched.
  void ExecuteEffect(const Engine::SongsData::NoteInfo& noteInfo);
  // A held note was released or its hold ended.
  void StopEffect(const Engine::SongsData::NoteInfo& noteInfo);
  // A restart: lights and fire out.
  void Reset();

  // The player's effects setting (on without a player record).
  static bool EffectsEnabled();
  // The colour of a touched note's effect: the special-note colour in special mode, else its string's.
  static Platform::Color EffectColor(const Engine::SongsData::NoteInfo& noteInfo);

 protected:
  void Start() override;

 private:
  static void Tint(Platform::IAlphaTarget* target, Platform::Color color);
  static void Fire(Platform::Animator* animator, const char* trigger);
};

}  // namespace Kovo
