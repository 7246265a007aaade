/*
 * Each note is its own heap object, so references from AddNote survive both growth and sorting of
 * the list.
 */
#include "songs_data/difficulty_notes.h"

#include <algorithm>

namespace Kovo::Engine::SongsData {

NoteInfo& DifficultyNotes::AddNote(const NoteInfo& note) {
  arrNotes.push_back(std::make_shared<NoteInfo>(note));
  return *arrNotes.back();
}

void DifficultyNotes::SortByTime() {
  // Entries must not be null, as the comparison dereferences them.
  std::stable_sort(arrNotes.begin(), arrNotes.end(),
                   [](const std::shared_ptr<NoteInfo>& a, const std::shared_ptr<NoteInfo>& b) { return a->time < b->time; });
}

}  // namespace Kovo::Engine::SongsData
