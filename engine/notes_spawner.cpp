/*
 * Turns the time-ordered notes into live views and answers queries about them. Each Update moves
 * _lastNotePuted forward over the notes that have come due, takes a pooled view for each, and then
 * tries to link chain views still waiting for a partner. m_NotesUsed holds the live views in spawn
 * order and _lstConnectedNotes the linked ones; the pools' freed callbacks take views out of both.
 * The queries that return a list share the _query buffer, so a result must be used before the next
 * such call.
 */
#include "engine/notes_spawner.h"

#include <exception>

#include "data/session_data.h"
#include "engine/gameplay_services.h"
#include "engine/note_base_script.h"
#include "engine/note_connected.h"
#include "engine/note_large.h"
#include "engine/note_normal.h"
#include "engine/songs_data/difficulty_notes.h"
#include "engine/songs_data/note_info.h"
#include "engine/tuning.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Kovo {

using Engine::SongsData::DifficultyNotes;
using Engine::SongsData::NoteInfo;
using Engine::SongsData::NoteType;
using Engine::VisibleObjects::NoteConnected;
using Engine::VisibleObjects::NoteLarge;
using Engine::VisibleObjects::NoteNormal;
using GameScripts::Utilities::SceneObjectPool;

namespace {
// Room for the views and queries of a dense song, so spawning does not grow these lists during play.
constexpr size_t kExpectedLiveViews = 256;
}  // namespace

NotesSpawner::NotesSpawner(std::string normalTemplate, std::string largeTemplate, std::string connectedTemplate,
                           Platform::Transform* notesContainer)
    : _notesContainer(notesContainer) {
  m_NotesUsed.reserve(kExpectedLiveViews);
  _lstConnectedNotes.reserve(kExpectedLiveViews);
  _query.reserve(kExpectedLiveViews);
  _poolNormalNotes = std::make_unique<SceneObjectPool<NoteNormal>>(notesContainer, std::move(normalTemplate), 1);
  _poolLargeNotes = std::make_unique<SceneObjectPool<NoteLarge>>(notesContainer, std::move(largeTemplate), 1);
  _poolConnectedNotes =
      std::make_unique<SceneObjectPool<NoteConnected>>(notesContainer, std::move(connectedTemplate), 1);
  // A view can be freed from outside the spawner, so the live lists are kept right by these
  // callbacks and not by whoever frees it.
  _poolNormalNotes->onObjectFreed = [this](NoteNormal* view) { OnFreed(view); };
  _poolLargeNotes->onObjectFreed = [this](NoteLarge* view) { OnFreed(view); };
  _poolConnectedNotes->onObjectFreed = [this](NoteConnected* view) {
    OnFreed(view);
    std::erase(_lstConnectedNotes, view);
  };
}

// Defined here, where the view types are complete; the header only forward-declares them.
NotesSpawner::~NotesSpawner() = default;

void NotesSpawner::OnFreed(NoteView* view) { std::erase(m_NotesUsed, view); }

// Keeps only the address, so the notes must outlive their use here. It does not rewind
// _lastNotePuted; _Reset does.
void NotesSpawner::SetNotesInfo(DifficultyNotes& notes) {
  notes.SortByTime();
  _notes = &notes;
}

DifficultyNotes* NotesSpawner::Notes() const {
  const SessionData* session = SessionData::Instance();
  // A local song without a notes service yields null and does not fall back to the classic notes.
  if (session && session->gameType == GameTypes::Local)
    return GameplayServices::LocalSongNotes ? GameplayServices::LocalSongNotes() : nullptr;
  return _notes;
}

void NotesSpawner::Update(float trackActualTime) {
  // With a look-ahead of 2 s and the clock at 10, notes up to and including 12 s are spawned.
  PutNotes(trackActualTime + Tuning().SecondsInTheFutureToSpawnNotes());
  LinkChains();
}

void NotesSpawner::PutNotes(float spawnTime) {
  DifficultyNotes* notes = Notes();
  if (!notes) return;
  const auto& list = notes->arrNotes;
  while (static_cast<size_t>(_lastNotePuted) < list.size()) {
    const NoteInfo& note = *list[static_cast<size_t>(_lastNotePuted)];
    // Stopping at the first later note is right only for a list in time order. SetNotesInfo sorts
    // the classic notes; a local song's list is not sorted here and must arrive in order.
    if (note.time > spawnTime) break;
    // Advance first: a note that cannot be shown is skipped, not retried every frame.
    ++_lastNotePuted;
    PutNote(note);
  }
}

void NotesSpawner::PutNote(const NoteInfo& noteInfo) {
  // An id of 0 means no link on that side.
  const bool linked = noteInfo.noteIdTo != 0 || noteInfo.noteParentId != 0;
  NoteView* view;
  NoteConnected* connected = nullptr;
  // A link on either side decides before the type does. A "Node" without links also gets a
  // connected view but is not listed for linking.
  if (linked || noteInfo.type == "Node") {
    connected = _poolConnectedNotes->Get();
    view = connected;
  } else if (noteInfo.type == "Large") {
    view = _poolLargeNotes->Get();
  } else {
    view = _poolNormalNotes->Get();
  }
  // Listed before InitNote, so if that throws, freeing the view takes it out again through
  // OnFreed.
  m_NotesUsed.push_back(view);
  view->gameObject().SetActive(true);
  // Not reset on a restart, so the numbers in the names keep rising.
  ++_count;
  _name.assign("Note - ");
  _name += std::to_string(_count);
  view->gameObject().SetName(_name);
  try {
    view->InitNote(noteInfo);
  } catch (const std::exception& e) {
    Platform::Log::Error("Note ", noteInfo.id, " at ", noteInfo.time, " s cannot be shown: ", e.what());
    // The queries pass over a view without a note, so it cannot be found even if it has no pool to
    // return to.
    view->noteInfo = nullptr;
    view->gameObject().SetActive(false);
    if (view->Pool()) view->Pool()->Free(view);
    return;
  }
  if (linked) _lstConnectedNotes.push_back(connected);
}

NoteConnected* NotesSpawner::FindConnected(int id) const {
  for (NoteConnected* view : _lstConnectedNotes)
    if (view->noteInfo && view->noteInfo->id == id) return view;
  return nullptr;
}

// Retries each frame until the ends a note names are live. If note 7 points to note 8 and 8 is
// still beyond the look-ahead, 7 is skipped; in the frame that spawns 8, 7 finds it as its child.
void NotesSpawner::LinkChains() {
  for (NoteConnected* view : _lstConnectedNotes) {
    if (view->ConnectionSetedUp || !view->noteInfo) continue;
    const NoteInfo& note = *view->noteInfo;
    NoteConnected* child = nullptr;
    NoteConnected* parent = nullptr;
    if (note.noteIdTo != 0) {
      child = FindConnected(note.noteIdTo);
      if (!child) continue;
    }
    if (note.noteParentId != 0) {
      parent = FindConnected(note.noteParentId);
      if (!parent) continue;
    }
    view->Connect(parent, child);
  }
}

// Rewinds the index but keeps the notes, so the same song can be spawned again.
void NotesSpawner::_Reset() {
  _lastNotePuted = 0;
  _poolNormalNotes->Reset();
  _poolLargeNotes->Reset();
  _poolConnectedNotes->Reset();
}

const std::vector<NotesSpawner::NoteView*>& NotesSpawner::GetNoteBetweenTime(float time, int index, float backOffset,
                                                                            float forwardOffset) {
  _query.clear();
  for (NoteView* view : m_NotesUsed) {
    const NoteInfo* note = view->noteInfo;
    if (!note || view->isTouched || note->stringPos != index) continue;
    // Both ends count: at time 10 with offsets 0.1 and 0.2 the window is 9.9 to 10.2.
    if (note->time >= time - backOffset && note->time <= time + forwardOffset) _query.push_back(view);
  }
  return _query;
}

NotesSpawner::NoteView* NotesSpawner::FindNoteBetweenTime(float time, int index, float backOffset,
                                                          float forwardOffset) const {
  for (NoteView* view : m_NotesUsed) {
    const NoteInfo* note = view->noteInfo;
    if (!note || view->isTouched || note->stringPos != index) continue;
    // Views are in spawn order, so the first match is the earliest note in the window. _query is
    // left alone.
    if (note->time >= time - backOffset && note->time <= time + forwardOffset) return view;
  }
  return nullptr;
}

// Unlike the query by string, this one includes touched views.
const std::vector<NotesSpawner::NoteView*>& NotesSpawner::GetNoteBetweenTime(float time, float backOffset,
                                                                            float forwardOffset) {
  _query.clear();
  for (NoteView* view : m_NotesUsed) {
    const NoteInfo* note = view->noteInfo;
    if (note && note->time >= time - backOffset && note->time <= time + forwardOffset) _query.push_back(view);
  }
  return _query;
}

// Matches are copied to _query, so a caller can free them while walking the result even though
// each one leaves m_NotesUsed.
const std::vector<NotesSpawner::NoteView*>& NotesSpawner::GetNotesBeforeTime(float time) {
  _query.clear();
  for (NoteView* view : m_NotesUsed)
    if (view->noteInfo && view->noteInfo->time < time) _query.push_back(view);
  return _query;
}

NotesSpawner::NoteView* NotesSpawner::GetNote(int id) const {
  for (NoteView* view : m_NotesUsed)
    if (view->noteInfo && view->noteInfo->id == id) return view;
  return nullptr;
}

}  // namespace Kovo
