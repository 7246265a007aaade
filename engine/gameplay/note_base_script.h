#pragma once
// The base of the three note views. A view draws one note on its string, pulses when the note reaches the
// buttons, shows touches, releases and special mode, and returns itself to its pool a fixed time after the
// input judge said it has passed. Views are pooled: a view is handed out (Reset, activated, InitNote),
// waits, pulses, is touched or missed, is marked for removal and is freed. While it waits it has nothing to
// do each frame, so its spawner lets it sleep (Component::SetUpdating) and wakes it shortly before its pulse
// may start; touching it or marking it for removal wakes it too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/pools/pooleable.h"
#include "songs_data/chart_enums.h"
#include "songs_data/note_info.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "widgets/tweens.h"

namespace Platform {
class Sprite;
class SpriteRenderer;
}  // namespace Platform

namespace Kovo {
class GameEngine;
}  // namespace Kovo

namespace Kovo::Engine::VisibleObjects {

class NoteBaseScript : public Platform::Component, public GameScripts::Utilities::IPooleable {
 public:
  using NoteInfo = SongsData::NoteInfo;
  using NoteType = SongsData::NoteType;

  // The head: its sprite renderer and its object. The template sets them.
  Platform::SpriteRenderer* sprRendererNote = nullptr;
  Platform::GameObject* imgNote = nullptr;

  // The note shown (null while free in the pool) and the kind named by its type.
  const NoteInfo* noteInfo = nullptr;
  NoteType type = NoteType::Normal;
  // The special-note colour for a star note, else the skin's colour of its string.
  Platform::Color Color = Platform::Color::White();

  bool isAnimActiveTouchArea = false;  // the pulse at the buttons has started
  bool isTouched = false;
  bool isMissed = false;
  bool isMarkToDestroy = false;

  // When the player may let go: the chain child's time for a linked note, else time + duration.
  float timeFinish() const;

  // Where the spawner that shows the view lists it, so that listing, finding and unlisting a view cost no
  // search of the live views. Only NotesSpawner reads and writes it.
  struct SpawnerSlot {
    // Links of the view in one of the spawner's lists of views by note id.
    struct IdLinks {
      NoteBaseScript* prev = nullptr;
      NoteBaseScript* next = nullptr;
      int id = 0;
      bool listed = false;
    };
    // Which spawn the view shows; 0 while it is free in its pool.
    std::uint64_t serial = 0;
    // Index in the spawner's live views, and in its live linked views (linked notes only).
    std::size_t used = 0;
    std::size_t connected = 0;
    bool inConnected = false;
    // The lane list the view is in, or -1.
    int lane = -1;
    // The live views not yet marked for removal, and the live linked views, by note id.
    IdLinks unmarked;
    IdLinks linkedById;
  };
  SpawnerSlot spawnerSlot;

  // The pool the view belongs to.
  GameScripts::Utilities::ISceneObjectPool* Pool() const override { return _pool; }
  void SetPool(GameScripts::Utilities::ISceneObjectPool* pool) override { _pool = pool; }

  // Places the view for its note and picks its head sprite.
  virtual void UpdateUI();
  // Looks of special mode.
  virtual void OnSpecialModeActivated();
  virtual void OnSpecialModeEnd();
  // The note was touched: MarkAsTouched(true).
  virtual void MarkAsTouched();
  // The note was touched; with `fadeOut` the head stops pulsing and shrinks away.
  virtual void MarkAsTouched(bool fadeOut);
  // Back to a fresh view: deactivated, flags cleared, pulse and fade stopped, head scale restored.
  void Reset() override;
  // Touch visuals (the input judge calls them): vibration and the view's own looks.
  virtual void PlayNote() = 0;
  virtual void ReleaseNote() = 0;

  // Shows a note: its kind, colour, place and the special-mode look if the mode is on. Throws
  // std::invalid_argument when the note's type is not a NoteType name (exact case).
  void InitNote(const NoteInfo& note);
  // The NoteType named exactly by `type`; throws std::invalid_argument for any other text.
  static NoteType GetNoteType(std::string_view type);
  // Schedules the return to the pool after the tuning's SecondsToDestroynote of game time (once).
  void MarkToDestroy();
  // Back to the pool now.
  void DestroyNote();
  // Per-frame work starts (a tween, the removal count-down): the view is updated every frame from now on.
  void Wake() { SetUpdating(true); }
  // Starts the pulse when the note reaches the buttons, and keeps the head on the button line during it.
  void ExecuteStickWithButtonAnim();
  // The input judge's removal order (the spawner hands it on to the live views of the note's id): the
  // view of this note marks itself.
  void OnDestoryNote(const NoteInfo& note);

  // Seconds left before the view goes back to its pool, or a negative value when not scheduled.
  float SecondsToDestroy() const { return _destroyIn; }
  // The head sprite special mode returns to.
  const std::shared_ptr<Platform::Sprite>& NormalSprite() const { return _sprNormal; }

 protected:
  void Awake() override;
  void Update() override;

  // The base per-frame step: pulse and head fade.
  void BaseStep();
  // Parts moved to the notes container while shown (hold line, connector) go back under the view.
  virtual void RestoreDetachedParts() {}
  // Asks the device to vibrate for a hit.
  static void Vibrate();
  // The player's visual-effects setting (on for a new player).
  static bool EffectsEnabled();
  void SetHeadSprite(const std::shared_ptr<Platform::Sprite>& sprite);
  GameEngine* Engine() const;

  std::shared_ptr<Platform::Sprite> _sprNormal;
  std::optional<Kovo::FadeOutScale> _fadeOutScale;
  std::optional<Kovo::BlinkScale> _blinkScale;

 private:
  GameScripts::Utilities::ISceneObjectPool* _pool = nullptr;
  bool _listeningSpecialMode = false;
  float _destroyIn = -1;
  Platform::Subscription _specialModeActivated;
  Platform::Subscription _specialModeEnd;
};

}  // namespace Kovo::Engine::VisibleObjects
