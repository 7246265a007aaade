#pragma once
// Places the notes of the current play on the fretboard a fixed look-ahead before their time: walks the
// time-ordered notes once, takes a view for each from one of three pools (normal, large, connected), puts
// it on its string at the height of its time, and links the views of connected chains once both ends are
// live. The input judge asks it for the live views.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_object_pool.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Kovo::Engine::SongsData {
class DifficultyNotes;
class NoteInfo;
}  // namespace Kovo::Engine::SongsData

namespace Kovo::Engine::VisibleObjects {
class NoteBaseScript;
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
  // look-ahead and links chain views.
  void Update(float trackActualTime);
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

  // Live views in spawn order.
  const std::vector<NoteView*>& notesUsed() const { return m_NotesUsed; }
  // Live views of linked notes.
  const std::vector<Engine::VisibleObjects::NoteConnected*>& ConnectedNotes() const { return _lstConnectedNotes; }
  // Index of the next note to spawn.
  int LastNotePuted() const { return _lastNotePuted; }
  // Views spawned since construction.
  int count() const { return _count; }
  // Views made by each pool so far (they only grow).
  size_t PoolSizeNormal() const { return _poolNormalNotes->Size(); }
  size_t PoolSizeLarge() const { return _poolLargeNotes->Size(); }
  size_t PoolSizeConnected() const { return _poolConnectedNotes->Size(); }

 private:
  void PutNotes(float spawnTime);
  void PutNote(const Engine::SongsData::NoteInfo& noteInfo);
  void LinkChains();
  Engine::VisibleObjects::NoteConnected* FindConnected(int id) const;
  void OnFreed(NoteView* view);

  Platform::Transform* _notesContainer;
  Engine::SongsData::DifficultyNotes* _notes = nullptr;
  std::unique_ptr<GameScripts::Utilities::SceneObjectPool<Engine::VisibleObjects::NoteNormal>> _poolNormalNotes;
  std::unique_ptr<GameScripts::Utilities::SceneObjectPool<Engine::VisibleObjects::NoteLarge>> _poolLargeNotes;
  std::unique_ptr<GameScripts::Utilities::SceneObjectPool<Engine::VisibleObjects::NoteConnected>> _poolConnectedNotes;
  std::vector<NoteView*> m_NotesUsed;
  std::vector<Engine::VisibleObjects::NoteConnected*> _lstConnectedNotes;
  std::vector<NoteView*> _query;
  std::string _name;
  int _lastNotePuted = 0;
  int _count = 0;
};

}  // namespace Kovo
