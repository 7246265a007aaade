/*
 * Shows views for a chart's notes ahead of the song clock and finds live views by time, string or
 * id. Each update takes due notes from the time-sorted list, gets views from three pools, lists
 * them, links chain partners and wakes sleepers whose pulse is near. A freed view returns through
 * the pools' callbacks and leaves holes in the lists, which are compacted later. A serial per
 * spawn tells list entries of an earlier showing of a pooled view from the current one.
 */
#include "engine/gameplay/notes_spawner.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "data/session_data.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/connections/local_song_chart_connection.h"
#include "engine/gameplay/note_base_script.h"
#include "engine/gameplay/note_connected.h"
#include "engine/gameplay/note_large.h"
#include "engine/gameplay/note_normal.h"
#include "songs_data/difficulty_notes.h"
#include "songs_data/note_info.h"
#include "engine/config/tuning.h"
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

// The member pointer picks which links in the slot this index threads, so a view can stand in two
// indexes at once.
NotesSpawner::IdIndex::IdIndex(Links NoteView::SpawnerSlot::*links) : _links(links) {
  _lists.reserve(kExpectedLiveViews);
}

// Appends at the tail, so First gives the earliest added view of an id. A view already listed is
// removed first; that may erase its map entry, so the entry is looked up afterwards.
void NotesSpawner::IdIndex::Add(NoteView& view, int id) {
  Links& links = view.spawnerSlot.*_links;
  if (links.listed) Remove(view);
  Ends& ends = _lists[id];
  links.id = id;
  links.listed = true;
  links.next = nullptr;
  links.prev = ends.last;
  if (ends.last) {
    (ends.last->spawnerSlot.*_links).next = &view;
  } else {
    ends.first = &view;
  }
  ends.last = &view;
}

void NotesSpawner::IdIndex::Remove(NoteView& view) {
  Links& links = view.spawnerSlot.*_links;
  if (!links.listed) return;
  // Uses the id saved by Add, so removal works even when the view no longer has its note.
  auto it = _lists.find(links.id);
  Ends& ends = it->second;
  if (links.prev) {
    (links.prev->spawnerSlot.*_links).next = links.next;
  } else {
    ends.first = links.next;
  }
  if (links.next) {
    (links.next->spawnerSlot.*_links).prev = links.prev;
  } else {
    ends.last = links.prev;
  }
  links = Links{};
  // Empty lists are erased, so the map does not grow with ids that have been played.
  if (!ends.first) _lists.erase(it);
}

NotesSpawner::NoteView* NotesSpawner::IdIndex::First(int id) const {
  auto it = _lists.find(id);
  return it == _lists.end() ? nullptr : it->second.first;
}

NotesSpawner::NotesSpawner(std::string normalTemplate, std::string largeTemplate, std::string connectedTemplate,
                           Platform::Transform* notesContainer)
    : _notesContainer(notesContainer) {
  m_NotesUsed.reserve(kExpectedLiveViews);
  _lstConnectedNotes.reserve(kExpectedLiveViews);
  _query.reserve(kExpectedLiveViews);
  _waitingLinks.reserve(kExpectedLiveViews);
  _sleepers.reserve(kExpectedLiveViews);
  for (Lane& lane : _lanes) lane.entries.reserve(kExpectedLiveViews);
  _poolNormalNotes = std::make_unique<SceneObjectPool<NoteNormal>>(notesContainer, std::move(normalTemplate), 1);
  _poolLargeNotes = std::make_unique<SceneObjectPool<NoteLarge>>(notesContainer, std::move(largeTemplate), 1);
  _poolConnectedNotes =
      std::make_unique<SceneObjectPool<NoteConnected>>(notesContainer, std::move(connectedTemplate), 1);
  // All three pools report to OnFreed, which keeps the lists right whoever frees a view.
  _poolNormalNotes->onObjectFreed = [this](NoteNormal* view) { OnFreed(view); };
  _poolLargeNotes->onObjectFreed = [this](NoteLarge* view) { OnFreed(view); };
  _poolConnectedNotes->onObjectFreed = [this](NoteConnected* view) { OnFreed(view); };
}

NotesSpawner::~NotesSpawner() = default;

// Takes the view out without searching: the slot holds its indices, so entries are nulled in place
// and the other views keep their indices.
void NotesSpawner::OnFreed(NoteView* view) {
  NoteView::SpawnerSlot& slot = view->spawnerSlot;
  if (slot.serial == 0) return;  // not listed here
  m_NotesUsed[slot.used] = nullptr;
  ++_emptyUsed;
  if (slot.inConnected) {
    _lstConnectedNotes[slot.connected] = nullptr;
    ++_emptyConnected;
    slot.inConnected = false;
  }
  // The lane entry dies with the serial; it is dropped at the lane's next compaction.
  if (slot.lane >= 0) ++_lanes[static_cast<size_t>(slot.lane)].dead;
  // Kept for the compaction below, because the slot is cleared first: CompactLane drops entries
  // whose serial no longer matches.
  const int lane = slot.lane;
  slot.lane = -1;
  slot.serial = 0;
  _unmarkedById.Remove(*view);
  _linkedById.Remove(*view);
  if (--_liveCount == 0) {
    // Nothing is live: every list starts afresh, and the next spawns set the time order anew.
    m_NotesUsed.clear();
    _lstConnectedNotes.clear();
    _emptyUsed = _emptyConnected = 0;
    _usedHead = 0;
    for (Lane& each : _lanes) {
      each.entries.clear();
      each.dead = 0;
    }
    _waitingLinks.clear();
    _sleepers.clear();
    _timeOrdered = true;
    return;
  }
  while (_usedHead < m_NotesUsed.size() && !m_NotesUsed[_usedHead]) ++_usedHead;
  // Compacts once more than half the entries are holes: 2 of 4 stays as it is, 3 of 5 compacts.
  // The cost is spread over the frees that made the holes.
  if (_emptyUsed * 2 > m_NotesUsed.size() || _emptyConnected * 2 > _lstConnectedNotes.size()) CompactLive();
  if (lane >= 0) {
    Lane& own = _lanes[static_cast<size_t>(lane)];
    if (own.dead * 2 > own.entries.size()) CompactLane(own);
  }
}

// Closes the holes in spawn order and rewrites each view's index, which OnFreed relies on. Writing
// in place works because kept never runs ahead of the read position.
void NotesSpawner::CompactLive() const {
  if (_emptyUsed > 0) {
    size_t kept = 0;
    for (NoteView* view : m_NotesUsed) {
      if (!view) continue;
      view->spawnerSlot.used = kept;
      m_NotesUsed[kept++] = view;
    }
    m_NotesUsed.resize(kept);
    _emptyUsed = 0;
    _usedHead = 0;
  }
  if (_emptyConnected > 0) {
    size_t kept = 0;
    for (NoteConnected* view : _lstConnectedNotes) {
      if (!view) continue;
      view->spawnerSlot.connected = kept;
      _lstConnectedNotes[kept++] = view;
    }
    _lstConnectedNotes.resize(kept);
    _emptyConnected = 0;
  }
}

// Drops freed views but keeps touched ones. Positions shift, so each kept entry's skip points to
// itself again and NextCandidate rebuilds the jumps.
void NotesSpawner::CompactLane(Lane& lane) const {
  size_t kept = 0;
  for (const LaneEntry& entry : lane.entries) {
    if (entry.view->spawnerSlot.serial != entry.serial) continue;
    LaneEntry& to = lane.entries[kept];
    to = entry;
    to.skip = static_cast<std::uint32_t>(kept);
    ++kept;
  }
  lane.entries.resize(kept);
  lane.dead = 0;
}

// Compacted first, so the caller sees no null entries. Freeing a view while walking the result can
// null entries, move them or clear the list.
const std::vector<NotesSpawner::NoteView*>& NotesSpawner::notesUsed() const {
  CompactLive();
  return m_NotesUsed;
}

const std::vector<NoteConnected*>& NotesSpawner::ConnectedNotes() const {
  CompactLive();
  return _lstConnectedNotes;
}

// The sort is needed because PutNotes stops at the first note too far ahead. Only the address is
// kept, so the notes must stay alive while they are in use here.
void NotesSpawner::SetNotesInfo(DifficultyNotes& notes) {
  notes.SortByTime();
  _notes = &notes;
}

// A local session plays the generator's notes instead of those given to SetNotesInfo; without a
// generator the result is null and nothing is spawned.
DifficultyNotes* NotesSpawner::Notes() const {
  const SessionData* session = SessionData::Instance();
  if (session && session->gameType == GameTypes::Local) {
    LocalSongChartConnection* generator = LocalSongChartConnection::Get();
    return generator ? generator->GeneratedNotes() : nullptr;
  }
  return _notes;
}

// Spawning comes before linking, so partners that appear in the same update are linked in it. With
// the clock at 10 s and a lead of 3 s, notes up to 13 s are spawned.
void NotesSpawner::Update(float trackActualTime) {
  PutNotes(trackActualTime, trackActualTime + Tuning().SecondsInTheFutureToSpawnNotes());
  LinkChains();
  WakeDue(trackActualTime);
}

// Lets the view sleep until kWakeLead before its pulse may start. A note at 10 s with a pulse lead
// of 0.3 s wakes at 9.7 s less kWakeLead; if that moment has passed, the view stays awake and
// nothing is queued.
void NotesSpawner::Sleep(NoteView& view, const NoteInfo& noteInfo, float trackActualTime) {
  const GameInputChecker* checker = GameInputChecker::Instance();
  const float pulseLead = checker ? checker->AnimationOverButtonTime() : 0.0f;
  const float wakeAt = noteInfo.time - pulseLead - kWakeLead;
  // Not (wakeAt <= clock): a note time that is not a number keeps its view awake.
  const bool sleeps = wakeAt > trackActualTime;
  view.SetUpdating(!sleeps);
  if (!sleeps) return;
  // WakeDue takes the heap's front as the earliest entry, so Sleeper's ordering must put the
  // smallest wakeAt there.
  _sleepers.push_back({wakeAt, view.spawnerSlot.serial, &view});
  std::push_heap(_sleepers.begin(), _sleepers.end());
}

void NotesSpawner::WakeDue(float trackActualTime) {
  while (!_sleepers.empty() && _sleepers.front().wakeAt <= trackActualTime) {
    // Copied out, because pop_heap moves the front away.
    const Sleeper due = _sleepers.front();
    std::pop_heap(_sleepers.begin(), _sleepers.end());
    _sleepers.pop_back();
    // A view freed meanwhile shows another spawn, or none.
    if (due.view->spawnerSlot.serial == due.serial) due.view->Wake();
  }
}

// _lastNotePuted is the index of the next note to spawn, so each note is handled once until
// _Reset.
void NotesSpawner::PutNotes(float trackActualTime, float spawnTime) {
  DifficultyNotes* notes = Notes();
  if (!notes) return;
  const auto& list = notes->arrNotes;
  while (static_cast<size_t>(_lastNotePuted) < list.size()) {
    const NoteInfo& note = *list[static_cast<size_t>(_lastNotePuted)];
    if (note.time > spawnTime) break;
    // Advance first: a note that cannot be shown is skipped, not retried every frame.
    ++_lastNotePuted;
    PutNote(note, trackActualTime);
  }
}

// Links decide before the type does: a Large note with a noteIdTo gets the connected view. A Node
// without links gets one too, but does not wait for partners.
void NotesSpawner::PutNote(const NoteInfo& noteInfo, float trackActualTime) {
  const bool linked = noteInfo.noteIdTo != 0 || noteInfo.noteParentId != 0;
  NoteView* view;
  NoteConnected* connected = nullptr;
  if (linked || noteInfo.type == "Node") {
    connected = _poolConnectedNotes->Get();
    view = connected;
  } else if (noteInfo.type == "Large") {
    view = _poolLargeNotes->Get();
  } else {
    view = _poolNormalNotes->Get();
  }
  NoteView::SpawnerSlot& slot = view->spawnerSlot;
  slot.used = m_NotesUsed.size();
  // A new number for this showing, so entries made for an earlier one stop matching. It is set
  // before InitNote, so OnFreed recognises the view if that fails.
  slot.serial = ++_serial;
  m_NotesUsed.push_back(view);
  if (_liveCount++ == 0) _timeOrdered = true;
  // The quick lookups need spawn times that do not fall. Spawning 5 s and then 4 s while the first
  // is live turns them off until no view is live.
  if (std::isnan(noteInfo.time) || (_liveCount > 1 && noteInfo.time < _lastSpawnTime)) _timeOrdered = false;
  _lastSpawnTime = noteInfo.time;
  view->gameObject().SetActive(true);
  ++_count;
  _name.assign("Note - ");
  _name += std::to_string(_count);
  view->gameObject().SetName(_name);
  try {
    view->InitNote(noteInfo);
  } catch (const std::exception& e) {
    Platform::Log::Error("Note ", noteInfo.id, " at ", noteInfo.time, " s cannot be shown: ", e.what());
    view->noteInfo = nullptr;
    view->gameObject().SetActive(false);
    // The view already has an entry in m_NotesUsed; OnFreed empties it.
    if (view->Pool()) view->Pool()->Free(view);
    return;
  }
  // Reached only when InitNote succeeded, so a failed view enters no lane or id index.
  Listed(*view, noteInfo, linked ? connected : nullptr);
  Sleep(*view, noteInfo, trackActualTime);
}

void NotesSpawner::Listed(NoteView& view, const NoteInfo& noteInfo, NoteConnected* linked) {
  NoteView::SpawnerSlot& slot = view.spawnerSlot;
  // A string outside the lanes gets no lane entry; FindNoteBetweenTime scans m_NotesUsed for such
  // an index.
  if (noteInfo.stringPos >= 0 && static_cast<size_t>(noteInfo.stringPos) < _lanes.size()) {
    Lane& lane = _lanes[static_cast<size_t>(noteInfo.stringPos)];
    // The skip starts as the entry's own index, which means it may still be pressed.
    lane.entries.push_back({noteInfo.time, &view, slot.serial, static_cast<std::uint32_t>(lane.entries.size())});
    slot.lane = noteInfo.stringPos;
  }
  _unmarkedById.Add(view, noteInfo.id);
  if (!linked) return;
  slot.connected = _lstConnectedNotes.size();
  slot.inConnected = true;
  _lstConnectedNotes.push_back(linked);
  _linkedById.Add(view, noteInfo.id);
  _waitingLinks.push_back({linked, slot.serial});
}

// When live views share an id, the earliest listed is returned.
NoteConnected* NotesSpawner::FindConnected(int id) const {
  // Only linked views are in this index.
  return static_cast<NoteConnected*>(_linkedById.First(id));
}

// A view links once the partners its note names are live; an id of 0 names none. If a child is not
// spawned yet, the parent stays in the list and is tried again next update.
void NotesSpawner::LinkChains() {
  // Only the views still waiting for a partner are looked at; a view leaves the list once linked or freed.
  size_t kept = 0;
  for (size_t i = 0; i < _waitingLinks.size(); ++i) {
    const Waiting waiting = _waitingLinks[i];
    NoteConnected* view = waiting.view;
    if (view->spawnerSlot.serial != waiting.serial || view->ConnectionSetedUp || !view->noteInfo) continue;
    const NoteInfo& note = *view->noteInfo;
    NoteConnected* child = nullptr;
    NoteConnected* parent = nullptr;
    bool ready = true;
    if (note.noteIdTo != 0) {
      child = FindConnected(note.noteIdTo);
      ready = child != nullptr;
    }
    if (ready && note.noteParentId != 0) {
      parent = FindConnected(note.noteParentId);
      ready = parent != nullptr;
    }
    if (!ready) {
      _waitingLinks[kept++] = waiting;
      continue;
    }
    view->Connect(parent, child);
  }
  _waitingLinks.resize(kept);
}

void NotesSpawner::_Reset() {
  // Without this, PutNotes would go on from where the last run stopped.
  _lastNotePuted = 0;
  _poolNormalNotes->Reset();
  _poolLargeNotes->Reset();
  _poolConnectedNotes->Reset();
}

// Returns the string's untouched views with both window edges included: time 10, back 0.2 and
// forward 0.3 take 9.8 to 10.3. The result is the shared _query buffer, which the next list query
// overwrites.
const std::vector<NotesSpawner::NoteView*>& NotesSpawner::GetNoteBetweenTime(float time, int index, float backOffset,
                                                                            float forwardOffset) {
  _query.clear();
  for (size_t i = _usedHead; i < m_NotesUsed.size(); ++i) {
    NoteView* view = m_NotesUsed[i];
    const NoteInfo* note = view ? view->noteInfo : nullptr;
    if (!note || view->isTouched || note->stringPos != index) continue;
    if (note->time >= time - backOffset && note->time <= time + forwardOffset) _query.push_back(view);
  }
  return _query;
}

// Returns the first pressable entry from index on, or the entry count. With entries 0 to 2
// touched, the first walk sets their skips to 1, 2 and 3; the next walk from 0 shortens the first
// skip to 2 and then jumps to 3.
size_t NotesSpawner::NextCandidate(Lane& lane, size_t index) const {
  auto& entries = lane.entries;
  const size_t count = entries.size();
  while (index < count) {
    LaneEntry& entry = entries[index];
    if (entry.skip != index) {
      // Path halving: entries once found not pressable stay so, so a skip may jump over the next one's too.
      const size_t next = entry.skip;
      if (next < count && entries[next].skip != next) entry.skip = entries[next].skip;
      index = entry.skip;
      continue;
    }
    const NoteView* view = entry.view;
    if (view->spawnerSlot.serial == entry.serial && view->noteInfo && !view->isTouched) return index;
    // Freed or touched: a view shows one note until it is freed, and a touch lasts until then.
    entry.skip = static_cast<std::uint32_t>(index + 1);
    ++index;
  }
  return count;
}

// Returns the earliest spawned untouched view in the window. For a window of 9.8 to 10.3 and lane
// times 9.5, 9.9 and 10.1, the search starts at 9.9; if that one is touched, 10.1 is returned.
NotesSpawner::NoteView* NotesSpawner::FindNoteBetweenTime(float time, int index, float backOffset,
                                                          float forwardOffset) const {
  const float from = time - backOffset;
  const float to = time + forwardOffset;
  if (_timeOrdered && index >= 0 && static_cast<size_t>(index) < _lanes.size()) {
    // The lane's views are in time order: the first in spawn order inside the window is the first that may
    // be pressed from the window's early edge on.
    Lane& lane = _lanes[static_cast<size_t>(index)];
    const auto& entries = lane.entries;
    const auto first = std::lower_bound(entries.begin(), entries.end(), from,
                                        [](const LaneEntry& entry, float edge) { return entry.time < edge; });
    const size_t at = NextCandidate(lane, static_cast<size_t>(first - entries.begin()));
    if (at == entries.size()) return nullptr;
    NoteView* view = entries[at].view;
    const NoteInfo* note = view->noteInfo;
    // If the first candidate lies past the window, so do all later ones.
    return note->time >= from && note->time <= to ? view : nullptr;
  }
  // Without time order, or for an index with no lane, the live views are walked in spawn order.
  for (size_t i = _usedHead; i < m_NotesUsed.size(); ++i) {
    NoteView* view = m_NotesUsed[i];
    const NoteInfo* note = view ? view->noteInfo : nullptr;
    if (!note || view->isTouched || note->stringPos != index) continue;
    if (note->time >= from && note->time <= to) return view;
  }
  return nullptr;
}

// Unlike the form with a string, this one includes touched views and covers all strings.
const std::vector<NotesSpawner::NoteView*>& NotesSpawner::GetNoteBetweenTime(float time, float backOffset,
                                                                            float forwardOffset) {
  _query.clear();
  for (size_t i = _usedHead; i < m_NotesUsed.size(); ++i) {
    NoteView* view = m_NotesUsed[i];
    const NoteInfo* note = view ? view->noteInfo : nullptr;
    if (note && note->time >= time - backOffset && note->time <= time + forwardOffset) _query.push_back(view);
  }
  return _query;
}

// Touched views are included; a note exactly at the given time is not.
const std::vector<NotesSpawner::NoteView*>& NotesSpawner::GetNotesBeforeTime(float time) {
  _query.clear();
  for (size_t i = _usedHead; i < m_NotesUsed.size(); ++i) {
    NoteView* view = m_NotesUsed[i];
    if (!view || !view->noteInfo) continue;
    if (view->noteInfo->time < time) {
      _query.push_back(view);
    } else if (_timeOrdered) {
      break;  // every later view is later still
    }
  }
  return _query;
}

// Walks the live list instead of _unmarkedById, because views marked for removal have left that
// index and are still found here.
NotesSpawner::NoteView* NotesSpawner::GetNote(int id) const {
  for (size_t i = _usedHead; i < m_NotesUsed.size(); ++i) {
    NoteView* view = m_NotesUsed[i];
    if (view && view->noteInfo && view->noteInfo->id == id) return view;
  }
  return nullptr;
}

void NotesSpawner::DestroyNote(const NoteInfo& note) {
  // Views leave this index once marked, so an order repeated every frame for a passed note, or for an id
  // many notes share, costs nothing for the views it has already reached.
  NoteView* view = _unmarkedById.First(note.id);
  while (view) {
    // Read before Remove, which clears the view's links.
    NoteView* next = _unmarkedById.Next(*view);
    view->OnDestoryNote(note);
    // A view that did not mark itself stays listed, since it may show another note with the same
    // id.
    if (view->isMarkToDestroy) _unmarkedById.Remove(*view);
    view = next;
  }
}

}  // namespace Kovo
