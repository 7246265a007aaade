/*
 * Runs the view of one note from the moment it is bound until it returns to its pool. InitNote
 * attaches the note data, places the head and picks its sprite; Update then advances the pulse and
 * fade animations and an optional removal countdown. MarkAsTouched starts the fade, MarkToDestroy
 * starts the countdown, and DestroyNote hides the view and frees it. Views are reused, so the
 * per-note flags are cleared in Reset while the event subscriptions made in Awake stay.
 */
#include "engine/gameplay/note_base_script.h"

#include <stdexcept>
#include <string>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/gameplay/base_mastil.h"
#include "engine/connections/device_connection.h"
#include "engine/gameplay/game_engine.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/config/tuning.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace Kovo::Engine::VisibleObjects {

namespace {
constexpr float kPulseScale = 1.35f;
}  // namespace

float NoteBaseScript::timeFinish() const { return noteInfo ? noteInfo->timeFinish() : 0.0f; }

GameEngine* NoteBaseScript::Engine() const { return GameEngine::instance(); }

// Effects count as enabled when there is no save data.
bool NoteBaseScript::EffectsEnabled() {
  const SaveData* save = SaveData::Instance();
  return save ? save->PlayerValues().effectsEnabled : true;
}

void NoteBaseScript::Vibrate() {
  DeviceConnection* device = DeviceConnection::Get();
  if (!device) return;
  const auto& tuning = Tuning();
  (void)device->Vibrate(tuning.VibrateMsOnNoteHit(), tuning.VibrateAmplitudeOnNoteHit());
}

void NoteBaseScript::Awake() {
  if (imgNote) {
    // The scale found here is the resting size the pulse starts from. Without imgNote both
    // animations stay empty, which is why every use of them is checked first.
    const Platform::Vector3 scale = imgNote->transform().localScale;
    _fadeOutScale.emplace(imgNote, 0.0f);
    const auto& tuning = Tuning();
    _blinkScale.emplace(imgNote, scale, scale * kPulseScale, tuning.TimeToScaleNoteUpInButtonEffect(),
                        tuning.TimeToScaleNoteDownInButtonEffect());
  }
  // Subscribed once for the view's whole life; the handlers act only while the view shows a note, so
  // handing views out and back costs no subscriptions.
  if (GameEngine* engine = Engine()) {
    _specialModeActivated = engine->specialModeController().OnSpecialModeActivated.Subscribe([this] {
      if (_listeningSpecialMode) OnSpecialModeActivated();
    });
    _specialModeEnd = engine->specialModeController().OnSpecialModeEnd.Subscribe([this] {
      if (_listeningSpecialMode) OnSpecialModeEnd();
    });
  }
  // The input judge's removal orders reach the view through its spawner, which finds the views of a note's
  // id at once: a subscription per view would make every order cost a call on every view.
}

void NoteBaseScript::Update() {
  // A negative _destroyIn means that no removal is pending.
  if (_destroyIn >= 0) {
    _destroyIn -= Platform::Time::DeltaTime();
    if (_destroyIn <= 0) {
      DestroyNote();
      // DestroyNote may have handed the view back to its pool, so nothing more may be stepped in
      // this frame.
      return;
    }
  }
  BaseStep();
}

void NoteBaseScript::BaseStep() {
  if (!noteInfo) return;
  if (EffectsEnabled()) {
    // A touched note no longer advances its pulse, while the fade keeps running.
    if (!isTouched && _blinkScale) _blinkScale->Tick();
    if (_fadeOutScale) _fadeOutScale->Tick();
  }
  ExecuteStickWithButtonAnim();
}

// Starts the pulse once per use, for an untouched note whose noteParentId is 0, when the clock
// comes within lead seconds of the note. With a note at 10.0 and a lead of 0.1 it begins at 9.9.
void NoteBaseScript::ExecuteStickWithButtonAnim() {
  GameEngine* engine = Engine();
  if (!engine || !noteInfo || !_blinkScale) return;
  const GameInputChecker* checker = GameInputChecker::Instance();
  const float lead = checker ? checker->AnimationOverButtonTime() : 0.0f;
  const float clock = engine->JudgementTime();
  // Without effects the pulse would never advance and the head would stay pinned to the button line, so
  // it does not start at all.
  if (!isAnimActiveTouchArea && !isTouched && noteInfo->noteParentId == 0 && clock >= noteInfo->time - lead &&
      EffectsEnabled()) {
    isAnimActiveTouchArea = true;
    _blinkScale->Begin();
  }
  // Keeps the head on the button line while the board moves. At 9.9 with a lead of 0.1 this is the
  // y of time 10.0, the note's own place, so the head does not jump when the pulse begins on time.
  if (_blinkScale->Active()) transform().localPosition.y = engine->ConvertTimeToY(clock + lead);
}

void NoteBaseScript::InitNote(const NoteInfo& note) {
  // Only the address is kept, so the note data must outlive the view's use of it.
  noteInfo = &note;
  type = GetNoteType(note.type);
  // Opens the gate for the handlers subscribed in Awake; DestroyNote closes it, so a pooled view
  // ignores mode changes.
  _listeningSpecialMode = true;
  const SessionData* session = SessionData::Instance();
  if (session) {
    if (note.isStarNote()) {
      Color = session->colorParticleSpecialNote;
    } else if (note.stringPos >= 0 && note.stringPos < 3) {
      Color = session->colorParticlesInButtons[static_cast<size_t>(note.stringPos)];
    }
  }
  // Must come before the special mode check: it stores the normal head for later and would
  // otherwise overwrite the special sprite.
  UpdateUI();
  GameEngine* engine = Engine();
  // A view bound in the middle of special mode has missed the activation event, so the handler is
  // called directly.
  if (engine && engine->specialModeController().InSpecialMode()) OnSpecialModeActivated();
}

NoteBaseScript::NoteType NoteBaseScript::GetNoteType(std::string_view typeName) {
  std::optional<NoteType> parsed = SongsData::ParseNoteType(typeName);
  // An unknown type name stops InitNote with an exception before the view is placed or coloured.
  if (!parsed) throw std::invalid_argument("'" + std::string(typeName) + "' is not a note type");
  return *parsed;
}

void NoteBaseScript::SetHeadSprite(const std::shared_ptr<Platform::Sprite>& sprite) {
  // A null sprite is ignored, so missing art leaves the current head in place.
  if (sprRendererNote && sprite) sprRendererNote->sprite = sprite;
}

void NoteBaseScript::UpdateUI() {
  if (!noteInfo) return;
  GameEngine* engine = Engine();
  if (engine) {
    Platform::Vector3& position = transform().localPosition;
    position.x = engine->mastil ? engine->mastil->StringX(noteInfo->stringPos) : 0.0f;
    position.y = engine->ConvertTimeToY(noteInfo->time);
  }
  const SessionData* session = SessionData::Instance();
  std::shared_ptr<Platform::Sprite> head;
  if (session) {
    if (noteInfo->isStarNote()) {
      head = session->sprNoteStar;
    } else if (noteInfo->stringPos >= 0 && static_cast<size_t>(noteInfo->stringPos) < session->sprNotes.size()) {
      head = session->sprNotes[static_cast<size_t>(noteInfo->stringPos)];
    }
  }
  // With no session art for this note, the sprite already on the renderer serves as the normal
  // head.
  if (!head && sprRendererNote) head = sprRendererNote->sprite;
  SetHeadSprite(head);
  // Remembered so that OnSpecialModeEnd can put it back.
  _sprNormal = head;
}

void NoteBaseScript::OnSpecialModeActivated() {
  if (const SessionData* session = SessionData::Instance()) SetHeadSprite(session->sprNoteSpecial);
}

void NoteBaseScript::OnSpecialModeEnd() { SetHeadSprite(_sprNormal); }

void NoteBaseScript::MarkAsTouched() { MarkAsTouched(true); }

// With fadeOut false the pulse is not stopped: BaseStep no longer ticks it, but while it is active
// the head keeps following the button line.
void NoteBaseScript::MarkAsTouched(bool fadeOut) {
  Wake();
  isTouched = true;
  if (fadeOut) {
    if (_blinkScale) _blinkScale->Stop();
    if (_fadeOutScale) _fadeOutScale->Begin();
  }
  // BaseStep does not tick the fade when effects are off, so the head is hidden at once by a zero
  // scale.
  if (!EffectsEnabled() && imgNote) imgNote->transform().localScale = Platform::Vector3{0, 0, 0};
}

// Clears what the previous note left behind, including a pending countdown, so that the next use
// starts untouched and unmarked. The object is left inactive.
void NoteBaseScript::Reset() {
  gameObject().SetActive(false);
  isAnimActiveTouchArea = false;
  isTouched = false;
  isMissed = false;
  isMarkToDestroy = false;
  _destroyIn = -1;
  if (_blinkScale) _blinkScale->Stop();
  if (_fadeOutScale) {
    _fadeOutScale->Stop();
    _fadeOutScale->Reset();
  }
  RestoreDetachedParts();
}

void NoteBaseScript::MarkToDestroy() {
  // A repeated order must not restart the countdown and postpone the removal.
  if (isMarkToDestroy) return;
  Wake();
  isMarkToDestroy = true;
  _destroyIn = Tuning().SecondsToDestroynote();
  // A zero delay still waits for the next frame, as a timer would.
  if (_destroyIn <= 0) _destroyIn = 1e-9f;
}

// Freeing comes last, because the pool may hand the view out again from then on; by that time it
// is inactive, without a countdown and with its detached parts restored. Without a pool it simply
// stays inactive.
void NoteBaseScript::DestroyNote() {
  _listeningSpecialMode = false;
  _destroyIn = -1;
  RestoreDetachedParts();
  gameObject().SetActive(false);
  if (_pool) _pool->Free(this);
}

void NoteBaseScript::OnDestoryNote(const NoteInfo& note) {
  // DestroyNote does not clear noteInfo, so the active check keeps a retired view from reacting to
  // its old note's id.
  if (!noteInfo || !IsActiveAndEnabled()) return;
  if (note.id == noteInfo->id) MarkToDestroy();
}

}  // namespace Kovo::Engine::VisibleObjects
