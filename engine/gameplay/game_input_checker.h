#pragma once
// The input judge: judges presses, slides and releases on the three lanes against the live note views,
// tells the engine of hits, hold frames and misses, and at the end of every frame finds the notes that
// passed unplayed, completes holds and orders passed views removed. Its windows are set in world units of
// the fretboard and turned into seconds with the scroll speed once, when it starts.
#include <array>
#include <vector>

#include "songs_data/note_info.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo::Engine::VisibleObjects {
class NoteBaseScript;
}  // namespace Kovo::Engine::VisibleObjects

namespace Kovo {

class GameEngine;

class GameInputChecker : public Platform::Component {
 public:
  using NoteInfo = Engine::SongsData::NoteInfo;
  using NoteView = Engine::VisibleObjects::NoteBaseScript;
  static constexpr int kLanes = 3;

  // The windows in world units; the scene may give others.
  struct WindowUnits {
    // Early side of the hit window.
    float ForwardOffsetUnits = 2.5f;
    // How far past its hold end a large note's view stays live.
    float DestroyOffsetUnits = 5;
    // How far past its time a note counts as missed (plus the two pulse times).
    float MissOffsetUnits = 1;
    // Lead of the pulse at the buttons.
    float AnimationOverButtonOffsetUnits = 0.25f;
  };

  GameInputChecker() = default;
  explicit GameInputChecker(WindowUnits units) : _units(units) {}

  // The scene's checker, or null.
  static GameInputChecker* Instance() { return _instance; }

  // A hold completed by time (not by lifting the finger).
  Platform::Event<const NoteInfo&> OnLargeReleased;
  // The view of this note may be removed (the note views are told through their spawner first).
  Platform::Event<const NoteInfo&> OnDestroyNote;
  // A press found no note.
  Platform::Event<> OnPressdownMiss;
  // A followed note released when play resumed, its lane having been lifted while the play stood still.
  Platform::Event<const NoteInfo&> OnReleasedOnResume;

  // A finger went down on lane `index`: the note touched, or the untouched note of another kind that was
  // pressed; null for a chain note after the first, and for a press with no note (a miss).
  const NoteInfo* InputPressDown(int index);
  // A lane key went down: a press, except that the next note of a chain being followed (its previous
  // note touched) is taken as slid into, whether or not the previous note's key is still held. Keys
  // cannot slide, so this is how chains are played from the keyboard.
  const NoteInfo* InputKeyDown(int index);
  // A finger slid onto lane `index`: the chain note touched, or null (never a miss).
  const NoteInfo* InputSlideIn(int index);
  // The finger on lane `index` lifted: the hold or chain note released, or null.
  const NoteInfo* InputPressReleased(int index);

  // Whether a finger or key is on lane `index`, told by the touch input in every engine state (releases
  // are judged only while playing, so a lift during a pause is remembered here).
  void SetLaneHeld(int index, bool held);
  bool IsLaneHeld(int index) const;
  // Play resumed: every lane no longer held releases its followed note, as a lift at this moment would.
  void ReleaseLiftedLanes();

  // Derived windows, seconds (valid once started).
  float ForwardOffsetTime() const { return m_ForwardOffsetTime; }
  float BackOffsetTime() const { return m_BackOffsetTime; }
  float DestroyOffsetTime() const { return m_DestroyOffsetTime; }
  float MissOffsetTime() const { return m_MissOffsetTime; }
  float AnimationOverButtonTime() const { return m_AnimationOverButtonTime; }
  const WindowUnits& Units() const { return _units; }

  // Views touched and still followed (holds, chains, taps of this frame).
  const std::vector<NoteView*>& NotesToCheck() const { return m_NotesToCheck; }
  // True while a view on this string is followed.
  bool IsFollowing(int stringIndex) const;
  // Forgets every followed view (a restart frees them all).
  void ClearNotesToCheck();

 protected:
  void Awake() override;
  void Start() override;
  void OnEndOfFrame() override;
  void OnDestroy() override;

 private:
  void ComputeWindows();
  void Touch(NoteView& view);
  // Judges a press on a lane's candidate `view` (null: there is none, a miss).
  const NoteInfo* Press(GameEngine& engine, NoteView* view);
  // The next note of a chain whose previous note was touched.
  bool FollowsTouchedChainNote(const NoteView& view) const;
  // One frame of a followed hold: complete (released by time) or a hold frame given.
  bool HoldStep(NoteView& view, float t);
  bool LeavesFollowedList(NoteView& view, float t);
  void ProcessMissesAndRemoval(float t);
  // Orders the views of this note removed and raises OnDestroyNote.
  void DestroyNote(const NoteInfo& note);
  GameEngine* Engine();

  static inline GameInputChecker* _instance = nullptr;

  WindowUnits _units;
  float m_ForwardOffsetTime = 0;
  float m_BackOffsetTime = 0;
  float m_DestroyOffsetTime = 0;
  float m_MissOffsetTime = 0;
  float m_AnimationOverButtonTime = 0;
  GameEngine* m_GameEngine = nullptr;
  std::vector<NoteView*> m_NotesToCheck;
  std::vector<NoteView*> _passed;
  std::vector<NoteView*> _followed;
  std::array<bool, kLanes> _laneHeld{};
  // Counts restarts, so a pass interrupted by one stops at once.
  unsigned _generation = 0;
  bool _windowsComputed = false;
};

}  // namespace Kovo
