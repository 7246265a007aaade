/*
 * Maps a touched note's attribute to animator triggers and light tints. ExecuteEffect works out
 * one colour for the note, then sets off the lights, the fire or both; StopEffect ends only the
 * continuous fire, and Reset triggers all three animators. Each of these reads the effects setting
 * afresh and does nothing while it is off. Animators and pictures may be unset, since Fire and
 * Tint skip null targets.
 */
#include "engine/stage/effects_controller.h"

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "platform/core/game_object.h"
#include "platform/render/alpha_target.h"
#include "platform/render/animator.h"

namespace Kovo {

using Engine::SongsData::NoteAttribute;
using Engine::SongsData::NoteInfo;

void EffectsController::Start() {
  // An animator set beforehand is kept; without the camera or the path the field stays null and
  // fire triggers are skipped.
  if (animFire) return;
  if (Platform::GameObject* camera = Platform::GameObject::Find("GameCamera"))
    if (Platform::Transform* flames = camera->transform().Find(kFirePath))
      animFire = flames->gameObject().GetComponent<Platform::Animator>();
}

bool EffectsController::EffectsEnabled() {
  const SaveData* save = SaveData::Instance();
  return save ? save->PlayerValues().effectsEnabled : true;
}

Platform::Color EffectsController::EffectColor(const NoteInfo& noteInfo) {
  const SessionData* session = SessionData::Instance();
  if (!session) return Platform::Color::White();
  GameEngine* engine = GameEngine::instance();
  if (engine && engine->specialModeController().InSpecialMode()) return session->colorParticleSpecialNote;
  const int lane = noteInfo.stringPos;
  // A lane outside the list, such as 5 with five colours, gets white instead of an out-of-range
  // read; the special-mode colour above does not depend on the lane.
  if (lane < 0 || static_cast<size_t>(lane) >= session->colorParticlesInButtons.size()) return Platform::Color::White();
  return session->colorParticlesInButtons[static_cast<size_t>(lane)];
}

void EffectsController::Tint(Platform::IAlphaTarget* target, Platform::Color color) {
  if (target) target->SetColor(color.WithAlpha(target->GetAlpha()));
}

void EffectsController::Fire(Platform::Animator* animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void EffectsController::ExecuteEffect(const NoteInfo& noteInfo) {
  if (!EffectsEnabled()) return;
  const Platform::Color color = EffectColor(noteInfo);
  switch (noteInfo.NoteAttribute()) {
    case NoteAttribute::Splash:
      Fire(animRightLight, "Anim");
      Fire(animLeftLight, "Anim");
      Tint(imgLightRight, color);
      Tint(imgLightLeft, color);
      break;
    case NoteAttribute::Drum:
      Fire(animLeftLight, "Anim");
      Tint(imgLightLeft, color);
      break;
    case NoteAttribute::Redoblante:
      Fire(animRightLight, "Anim");
      Tint(imgLightRight, color);
      break;
    case NoteAttribute::Fire:
      // A duration above 0 starts a fire that StopEffect ends, using the same duration test; at
      // duration 0 the fire is a one-shot and StopEffect sends nothing.
      Fire(animFire, noteInfo.duration > 0 ? "ActivateContinuous" : "OneShot");
      break;
    case NoteAttribute::Explotion:
      Fire(animRightLight, "Anim");
      Fire(animLeftLight, "Anim");
      Fire(animFire, "OneShot");
      Tint(imgLightRight, color);
      Tint(imgLightLeft, color);
      break;
    case NoteAttribute::None:
    case NoteAttribute::Ray:
    case NoteAttribute::SuperRay:
      break;
  }
}

void EffectsController::StopEffect(const NoteInfo& noteInfo) {
  if (!EffectsEnabled()) return;
  if (noteInfo.NoteAttribute() == NoteAttribute::Fire && noteInfo.duration > 0) Fire(animFire, "DeactivateContinuous");
}

void EffectsController::Reset() {
  if (!EffectsEnabled()) return;
  Fire(animRightLight, "Reset");
  Fire(animLeftLight, "Reset");
  Fire(animFire, "Reset");
}

}  // namespace Kovo
