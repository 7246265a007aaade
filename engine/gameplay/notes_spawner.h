#pragma once
// Places the notes of the current play on the fretboard a fixed look-ahead before their time: walks the
// time-ordered notes once, takes a view for each from one of three pools (normal, large, connected), puts
// it on its string at the height of its time, and links the views of connected chains once both ends are
// live. A view has nothing to do until its note nears the buttons, so it sleeps until then and the spawner
// wakes it. The input judge asks it for the live views.
#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gameplay/note_base_script.h"
#include "engine/pools/scene_object_pool.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Kovo::Engine::SongsData {
class DifficultyNotes;
class NoteInfo;
}  // namespace Kovo::Engine::SongsData

namespace Kovo::Engine::VisibleObjects {
class NoteConnected;
class NoteLarge;
class NoteNormal;
}  // namespace Kovo::Engine::VisibleObjects

namespace Kovo {

class NotesSpawner {
 public:
  using NoteView = Engine::VisibleObjects::NoteBaseScript;

  // Makes the three pools (one view each) under the notes container.
  NotesSpawner(std::string normalTemplate, std::string largeTemplate, std::string connectedTemplate,
               Platform::Transform* notesContainer);
  ~NotesSpawner();
  NotesSpawner(const NotesSpawner&) = delete;
  NotesSpawner& operator=(const NotesSpawner&) = delete;

  // A classic song's notes: sorted by time in place (equal times keep their order) and kept (not owned).
  void SetNotesInfo(Engine::SongsData::DifficultyNotes& notes);
  // The notes of the current play: the chart generator's for a local song, otherwise the classic ones.
  // Null when there are none.
  Engine::SongsData::DifficultyNotes* Notes() const;

  // Each frame with the song clock (0 during the count-down): spawns every note due within the
  // look-ahead, links chain views and wakes the views whose notes near the buttons.
  void Update(float trackActualTime);

  // How long before its pulse at the buttons may start a waiting view is woken. Any lead works as the
  // spawner runs before the views in a frame; this one also covers a clock that jumps ahead a little.
  static constexpr float kWakeLead = 0.25f;
  // A restart: the next note is the first again and every live view goes back to its pool.
  void _Reset();

  // Live views on string `index`, not yet touched, whose note time lies in [time - backOffset,
  // time + forwardOffset], in spawn order. The list is reused by the next query.
  const std::vector<NoteView*>& GetNoteBetweenTime(float time, int index, float backOffset, float forwardOffset);
  // The first of those, or null (what a press on the lane takes).
  NoteView* FindNoteBetweenTime(float time, int index, float backOffset, float forwardOffset) const;
  // Live views whose note time lies in the range, whatever their string or state, in spawn order.
  const std::vector<NoteView*>& GetNoteBetweenTime(float time, float backOffset, float forwardOffset);
  // Live views whose note time is below `time`, in spawn order. The list is reused by the next query.
  const std::vector<NoteView*>& GetNotesBeforeTime(float time);
  // The first live view whose note has this id, or null.
  NoteView* GetNote(int id) const;
  // The input judge's removal order for `note`: every live view whose note has the same id is told
  // (NoteBaseScript::OnDestoryNote) until it has marked itself.
  void DestroyNote(const Engine::SongsData::NoteInfo& note);

  // Live views in spawn order.
  const std::vector<NoteView*>& notesUsed() const;
  // Live views of linked notes.
  const std::vector<Engine::VisibleObjects::NoteConnected*>& ConnectedNotes() const;
  // Index of the next note to spawn.
  int LastNotePuted() const { return _lastNotePuted; }
  // Views spawned since construction.
  int count() const { return _count; }
  // Views made by each pool so far (they only grow).
  size_t PoolSizeNormal() const { return _poolNormalNotes->Size(); }
  size_t PoolSizeLarge() const { return _poolLargeNotes->Size(); }
  size_t PoolSizeConnected() const { return _poolConnectedNotes->Size(); }

 private:
  // Live views by note id, each id's views in the order they were added; the links live in the views
  // (NoteBaseScript::SpawnerSlot), so adding and removing a view never searches.
  class IdIndex {
   public:
    using Links = NoteView::SpawnerSlot::IdLinks;
    explicit IdIndex(Links NoteView::SpawnerSlot::*links);
    void Add(NoteView& view, int id);
    void Remove(NoteView& view);
    NoteView* First(int id) const;
    NoteView* Next(NoteView& view) const { return (view.spawnerSlot.*_links).next; }

   private:
    struct Ends {
      NoteView* first = nullptr;
      NoteView* last = nullptr;
    };
    Links NoteView::SpawnerSlot::*_links;
    // Freed entries are reused, so a play that has reached its most live views allocates no more.
    std::pmr::unsynchronized_pool_resource _memory;
    std::pmr::unordered_map<int, Ends> _lists{&_memory};
  };

  // One lane's live views in spawn order, with their note times, for the press window search.
  struct LaneEntry {
    float time;
    NoteView* view;
    std::uint64_t serial;  // the view's spawn; the entry is dead once the view shows another
    // Where a search goes on from here: the entry itself while it may be a candidate, else a later one.
    std::uint32_t skip;
  };
  struct Lane {
    std::vector<LaneEntry> entries;
    size_t dead = 0;
  };

  void PutNotes(float trackActualTime, float spawnTime);
  void PutNote(const Engine::SongsData::NoteInfo& noteInfo, float trackActualTime);
  // Lets a new view sleep until its note nears the buttons, or keeps it awake when it already does.
  void Sleep(NoteView& view, const Engine::SongsData::NoteInfo& noteInfo, float trackActualTime);
  void WakeDue(float trackActualTime);
  void LinkChains();
  Engine::VisibleObjects::NoteConnected* FindConnected(int id) const;
  void OnFreed(NoteView* view);
  void Listed(NoteView& view, const Engine::SongsData::NoteInfo& noteInfo, Engine::VisibleObjects::NoteConnected* connected);
  void CompactLive() const;
  void CompactLane(Lane& lane) const;
  // The first entry from `index` on that may still be pressed (live and untouched), or the entry count.
  size_t NextCandidate(Lane& lane, size_t index) const;

  Platform::Transform* _notesContainer;
  Engine::SongsData::DifficultyNotes* _notes = nullptr;
  std::unique_ptr<GameScripts::Utilities::SceneObjectPool<Engine::VisibleObjects::NoteNormal>> _poolNormalNotes;
  std::unique_ptr<GameScripts::Utilities::SceneObjectPool<Engine::VisibleObjects::NoteLarge>> _poolLargeNotes;
  std::unique_ptr<GameScripts::Utilities::SceneObjectPool<Engine::VisibleObjects::NoteConnected>> _poolConnectedNotes;
  // Live views in spawn order, and those of linked notes. A freed view leaves an empty slot (null) that a
  // compaction closes later, so freeing does not move every later view.
  mutable std::vector<NoteView*> m_NotesUsed;
  mutable std::vector<Engine::VisibleObjects::NoteConnected*> _lstConnectedNotes;
  mutable size_t _emptyUsed = 0;
  mutable size_t _emptyConnected = 0;
  // The first slot of m_NotesUsed that may hold a view.
  mutable size_t _usedHead = 0;
  size_t _liveCount = 0;
  // Every live view's note time is at least that of the views spawned before it (the notes are in time
  // order, as a play's are): window searches may then stop early or search by time.
  bool _timeOrdered = true;
  float _lastSpawnTime = 0;
  std::uint64_t _serial = 0;
  // Skips are remembered by searches, which are const.
  mutable std::array<Lane, 3> _lanes;
  // Linked views whose links are not made yet, in spawn order, with the spawn they were listed for.
  struct Waiting {
    Engine::VisibleObjects::NoteConnected* view;
    std::uint64_t serial;
  };
  std::vector<Waiting> _waitingLinks;
  // Sleeping views, earliest wake time first (a min-heap), with the spawn they sleep for.
  struct Sleeper {
    float wakeAt;
    std::uint64_t serial;
    NoteView* view;
    bool operator<(const Sleeper& other) const {
      return wakeAt != other.wakeAt ? wakeAt > other.wakeAt : serial > other.serial;
    }
  };
  std::vector<Sleeper> _sleepers;
  IdIndex _unmarkedById{&NoteView::SpawnerSlot::unmarked};
  IdIndex _linkedById{&NoteView::SpawnerSlot::linkedById};
  std::vector<NoteView*> _query;
  std::string _name;
  int _lastNotePuted = 0;
  int _count = 0;
};

}  // namespace Kovo
