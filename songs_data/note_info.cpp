#include "songs_data/note_info.h"

namespace Kovo::Engine::SongsData {

bool NoteInfo::TypeIs(std::string_view lowerCaseName) const {
  if (type.size() != lowerCaseName.size()) return false;
  for (size_t i = 0; i < type.size(); ++i) {
    char c = type[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerCaseName[i]) return false;
  }
  return true;
}

bool NoteInfo::isNormalNote() const { return TypeIs("normal") && noteIdTo == 0 && noteParentId == 0; }
bool NoteInfo::isLargeNote() const { return TypeIs("large"); }
bool NoteInfo::isStarNote() const { return TypeIs("star"); }
bool NoteInfo::IsCountableNote() const { return TypeIs("star") || TypeIs("normal") || TypeIs("large"); }

float NoteInfo::timeFinish() const {
  // A chain note whose target id names no note has nothing to hold toward; it ends like a tap or hold.
  if (noteIdTo != 0 && NoteChild != nullptr) return NoteChild->time;
  return time + duration;
}

}  // namespace Kovo::Engine::SongsData
