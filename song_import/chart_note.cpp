/*
 * Maps attributes to chart text and back through a single table, and defines the note order.
 */
#include "song_import/chart_note.h"

#include <algorithm>

namespace Kovo::Tools {

namespace {
// Indexed by enumerator value, so it must follow the order of NoteAttribute.
constexpr std::array<const char*, 8> kAttributeNames = {"None", "Splash", "Drum", "Redoblante",
                                                        "Fire", "Explotion", "Ray", "SuperRay"};
}

const char* NoteAttributeName(NoteAttribute attribute) { return kAttributeNames.at(static_cast<size_t>(attribute)); }

std::optional<NoteAttribute> ParseNoteAttribute(std::string_view name) {
  for (size_t i = 0; i < kAttributeNames.size(); ++i) {
    if (name == kAttributeNames[i]) return static_cast<NoteAttribute>(i);
  }
  return std::nullopt;
}

void SortNotes(DifficultyChart& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const ChartNote& a, const ChartNote& b) {
    // Compares exact times: SameInstant's tolerance is not transitive, which would break the
    // ordering std::stable_sort requires.
    if (a.time != b.time) return a.time < b.time;
    return a.stringPos < b.stringPos;
  });
}

}  // namespace Kovo::Tools
