#pragma once
// The notes of one difficulty of a chart, in file order until a game sorts them by time.
#include <memory>
#include <vector>

#include "songs_data/note_info.h"

namespace Kovo::Engine::SongsData {

class DifficultyNotes {
 public:
  // The notes; shared so that chain links and gameplay keep pointing at the same objects when the list is
  // reordered. Notes built in code are appended in increasing time.
  std::vector<std::shared_ptr<NoteInfo>> arrNotes;

  // Appends a copy of the note and returns the stored one.
  NoteInfo& AddNote(const NoteInfo& note = NoteInfo());
  // Orders the notes by time; notes with equal times keep their current (file) order.
  void SortByTime();
};

}  // namespace Kovo::Engine::SongsData
