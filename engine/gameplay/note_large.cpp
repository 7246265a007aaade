/*
 * Shows a hold as a head plus a line whose length follows the hold's duration. UpdateUI moves the
 * line into the notes container and stretches it, while the poses saved in Awake let
 * RestoreDetachedParts put it back. PlayNote starts the line's blink and ReleaseNote swaps it for
 * a fade; Update advances both, and they share the line's alpha, which tinting leaves alone.
 */
#include "engine/gameplay/note_large.h"

#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "engine/config/tuning.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"

namespace Kovo::Engine::VisibleObjects {

void NoteLarge::Awake() {
  NoteBaseScript::Awake();
  _lineWidth = Tuning().LineLargeWidth();
  if (line) {
    _sprLine = line->GetComponent<Platform::SpriteRenderer>();
    _linePosition = line->transform().localPosition;
    _lineScale = line->transform().localScale;
  }
  if (TopOutterGlow) {
    _sprTopOutterGlow = TopOutterGlow->GetComponent<Platform::SpriteRenderer>();
    _glowScale = TopOutterGlow->transform().localScale;
  }
  if (endLineIndicator) _endScale = endLineIndicator->transform().localScale;
  // Both tweens are made even without a line, because the other methods use them unchecked.
  _blinkAction.emplace(_sprLine, 0.5f, 1.0f, 0.1f);
  _fadeOutLine.emplace(_sprLine, 0.5f);
}

void NoteLarge::Update() {
  NoteBaseScript::Update();
  if (!gameObject().ActiveInHierarchy() || !EffectsEnabled()) return;
  _blinkAction->Tick();
  _fadeOutLine->Tick();
}

void NoteLarge::PlayNote() {
  MarkAsTouched();
  Vibrate();
  _blinkAction->Begin();
}

void NoteLarge::ReleaseNote() {
  // The fade advances in Update, so the view has to be updated each frame.
  Wake();
  // The blink stops before the fade begins, as both drive the same alpha.
  _blinkAction->Stop();
  _fadeOutLine->Begin();
}

void NoteLarge::TintLine(Platform::Color color) {
  // The blink and the fade own the alpha; the tint changes the colour only.
  if (_sprLine) _sprLine->color = color.WithAlpha(_sprLine->color.a);
  if (_sprTopOutterGlow) _sprTopOutterGlow->color = color.WithAlpha(_sprTopOutterGlow->color.a);
}

void NoteLarge::UpdateUI() {
  NoteBaseScript::UpdateUI();
  TintLine(Color);
  GameEngine* engine = Engine();
  // Without a positive duration the line is not shown or moved.
  if (!line || !noteInfo || !engine || noteInfo->duration <= 0) return;
  line->SetActive(true);
  const float length = engine->ConvertTimeToY(noteInfo->duration);
  // The line stays in the notes container while the head pulses over the buttons.
  Platform::Transform& lineTransform = line->transform();
  if (engine->notesContainer && lineTransform.Parent() != &engine->notesContainer->transform()) {
    lineTransform.SetParent(&engine->notesContainer->transform());
    _lineDetached = true;
  }
  const Platform::Vector3 own = transform().localPosition;
  // The height comes from the note's time, not from the view, so the line starts at the hold's own
  // moment wherever the head is.
  lineTransform.localPosition = {own.x + _linePosition.x, engine->ConvertTimeToY(noteInfo->time), own.z + _linePosition.z};
  lineTransform.localScale = {_lineWidth, length, _lineScale.z};
  if (TopOutterGlow && length > 0) {
    // Undoes the stretch inherited from the line: at length 4 a glow scale of 1 becomes 0.25, and
    // 4 times 0.25 is 1 again. The guard avoids dividing by zero.
    TopOutterGlow->transform().localScale = {_glowScale.x, _glowScale.y / length, _glowScale.z};
  }
  if (endLineIndicator) {
    endLineIndicator->SetActive(Tuning().ShowDebugInfo());
    if (length > 0) endLineIndicator->transform().localScale = {_endScale.x, _endScale.y / length, _endScale.z};
  }
}

void NoteLarge::OnSpecialModeActivated() {
  NoteBaseScript::OnSpecialModeActivated();
  if (const SessionData* session = SessionData::Instance()) TintLine(session->colorParticleSpecialNote);
}

void NoteLarge::OnSpecialModeEnd() {
  NoteBaseScript::OnSpecialModeEnd();
  TintLine(Color);
}

void NoteLarge::RestoreDetachedParts() {
  if (!line) return;
  if (_lineDetached) {
    // Reparented first, since the saved pose is relative to the view.
    line->transform().SetParent(&transform());
    _lineDetached = false;
  }
  line->transform().localPosition = _linePosition;
  line->transform().localScale = _lineScale;
  line->SetActive(false);
}

void NoteLarge::Reset() {
  // Both tweens stop too, so nothing of this hold runs on into the next note.
  NoteBaseScript::Reset();
  _blinkAction->Stop();
  _fadeOutLine->Stop();
  _fadeOutLine->Reset();
}

}  // namespace Kovo::Engine::VisibleObjects
