#pragma once
// The authoring-side note model shared by the song importer and the song synthesiser.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo::Tools {

// Stage-effect attribute of a note; the enumerator names are the texts written into chart files.
enum class NoteAttribute { None, Splash, Drum, Redoblante, Fire, Explotion, Ray, SuperRay };

// The chart-file text of an attribute.
const char* NoteAttributeName(NoteAttribute attribute);
// The attribute written as `name` (exact case), or nothing for an unknown text.
std::optional<NoteAttribute> ParseNoteAttribute(std::string_view name);

// One note while a chart is authored, before it is given an id and links.
struct ChartNote {
  double time = 0;        // seconds from the start of the song audio
  double beat = 0;        // position in quarter notes from the start of the song, to weigh notes by metre
  int stringPos = 0;      // string 0, 1 or 2 from the player's left
  double duration = 0;    // seconds held; above 0 the note is a Large note
  bool star = false;      // a Star note (taps only)
  int chain = -1;         // chain group; the notes of one group link in time order, -1 for none
  NoteAttribute attribute = NoteAttribute::None;
};

// The notes of one difficulty, in time order.
using DifficultyChart = std::vector<ChartNote>;

// The four difficulties in the game's order, and their chart-file names.
inline constexpr int kDifficultyCount = 4;
inline constexpr std::array<const char*, kDifficultyCount> kDifficultyNames = {"Easy", "Medium", "Hard", "Legend"};

// A song's chart for all four difficulties (indexed like kDifficultyNames).
struct AuthoredChart {
  std::string internalCode;
  std::array<DifficultyChart, kDifficultyCount> difficulties;
};

// True for notes sounding together (the same chord), given times in seconds.
inline bool SameInstant(double a, double b) { return a - b < 0.0015 && b - a < 0.0015; }

// Sorts by time, then string, keeping equal notes in their order.
void SortNotes(DifficultyChart& notes);

}  // namespace Kovo::Tools
