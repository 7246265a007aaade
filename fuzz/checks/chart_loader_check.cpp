// The chart loader's promises (songs_data/chart_loader.h): a chart it accepts has notes on strings
// 0..2 with finite times and durations, attributes that are NoteAttribute names, and chain links that
// follow the first-match rule, stay inside their difficulty and never loop; sorting by time keeps every
// note and link. Number keys of another JSON type and a block's "stringPos" given twice are refused; links
// to no note and strings split over blocks load with a warning. A chart it refuses throws ChartLoadError
// with a message, never anything else.
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "songs_data/chart_loader.h"
#include "songs_data/json_cursor.h"
#include "fuzz/checks/fuzz_checks.h"

namespace Kovo::Fuzz {
namespace {

using Engine::SongsData::ChartLoader;
using Engine::SongsData::ChartLoadError;
using Engine::SongsData::DifficultyNotes;
using Engine::SongsData::JsonCursor;
using Engine::SongsData::NoteInfo;

constexpr const char* kReader = "ChartLoader";

// What the raw text says that the loaded chart no longer shows: number keys holding other types and
// repeated "stringPos" keys. Walks the text with the loader's own cursor, so keys compare as the loader
// sees them; only called on texts the loader accepted, so the text is well-formed.
struct RawFacts {
  bool badNumber = false;
  bool duplicateStringPos = false;
  // A difficulty gives one string in two blocks (which loads, with a warning).
  bool splitString = false;
};

void WalkNote(JsonCursor& in, RawFacts& facts) {
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if ((key == "id" || key == "time" || key == "duration") && in.Peek() != JsonCursor::Kind::Number)
      facts.badNumber = true;
    in.SkipValue();
  }
}

// Returns the block's string as the loader takes it: its number cut toward zero, 0 when it is missing.
int WalkBlock(JsonCursor& in, RawFacts& facts) {
  in.BeginObject();
  bool first = true;
  std::string_view key;
  int stringPosKeys = 0;
  int stringPos = 0;
  while (in.NextMember(first, key)) {
    if (key == "stringPos") {
      if (++stringPosKeys > 1) facts.duplicateStringPos = true;
      if (in.Peek() != JsonCursor::Kind::Number) {
        facts.badNumber = true;
        in.SkipValue();
      } else {
        stringPos = static_cast<int>(static_cast<float>(in.ReadNumber()));
      }
    } else if (key == "arrNotes") {
      in.BeginArray();
      bool firstNote = true;
      while (in.NextElement(firstNote)) WalkNote(in, facts);
    } else {
      in.SkipValue();
    }
  }
  return stringPos;
}

void WalkDifficulty(JsonCursor& in, RawFacts& facts) {
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if (key == "arrStrings") {
      in.BeginArray();
      bool firstBlock = true;
      bool seen[3] = {false, false, false};
      while (in.NextElement(firstBlock)) {
        const int stringPos = WalkBlock(in, facts);
        if (stringPos < 0 || stringPos > 2) Broken(kReader, "accepted a block on string " + std::to_string(stringPos));
        bool& string = seen[stringPos];
        if (string) facts.splitString = true;
        string = true;
      }
    } else {
      in.SkipValue();
    }
  }
}

RawFacts ReadRawFacts(std::string_view text) {
  RawFacts facts;
  JsonCursor in(text);
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if (key == "arrDifficulties") {
      in.BeginArray();
      bool firstDifficulty = true;
      while (in.NextElement(firstDifficulty)) WalkDifficulty(in, facts);
    } else {
      in.SkipValue();
    }
  }
  return facts;
}

std::string NoteName(const std::string& difficulty, size_t index, const NoteInfo& note) {
  return "difficulty '" + difficulty + "' note #" + std::to_string(index) + " (id " + std::to_string(note.id) + ")";
}

// The links of one difficulty as the first-match rule sets them, from ids and noteIdTo alone. Returns whether
// a note links to an id that no note of the difficulty has.
bool CheckLinks(const std::string& difficulty, const DifficultyNotes& notes) {
  bool dangling = false;
  const auto& list = notes.arrNotes;
  std::unordered_set<const NoteInfo*> members;
  for (const auto& note : list) members.insert(note.get());
  for (size_t i = 0; i < list.size(); ++i) {
    const NoteInfo& note = *list[i];
    const std::string name = NoteName(difficulty, i, note);
    const NoteInfo* firstParent = nullptr;
    const NoteInfo* firstChild = nullptr;
    for (const auto& other : list) {
      if (!firstParent && other->noteIdTo != 0 && other->noteIdTo == note.id) firstParent = other.get();
      if (!firstChild && note.noteIdTo != 0 && other->id == note.noteIdTo) firstChild = other.get();
    }
    if (note.NoteParent != firstParent) Broken(kReader, name + " has another parent than the first note linking to it");
    if (note.NoteChild != firstChild) Broken(kReader, name + " has another child than the first note with its noteIdTo");
    if (note.NoteParent && !members.count(note.NoteParent)) Broken(kReader, name + " has a parent outside its difficulty");
    if (note.NoteChild && !members.count(note.NoteChild)) Broken(kReader, name + " has a child outside its difficulty");
    if (note.noteParentId != (note.NoteParent ? note.NoteParent->id : 0))
      Broken(kReader, name + " has a noteParentId that is not its parent's id");
    if (note.noteIdTo != 0 && !note.NoteChild) dangling = true;
    // A chain that comes back to a note would make a hold that never ends.
    size_t steps = 0;
    for (const NoteInfo* at = note.NoteChild; at; at = at->NoteChild)
      if (++steps > list.size()) Broken(kReader, name + " starts a chain of children that loops");
    steps = 0;
    for (const NoteInfo* at = note.NoteParent; at; at = at->NoteParent)
      if (++steps > list.size()) Broken(kReader, name + " starts a chain of parents that loops");
  }
  return dangling;
}

bool Warned(const std::vector<std::string>& warnings, std::string_view what) {
  for (const std::string& warning : warnings)
    if (warning.find(what) != std::string::npos) return true;
  return false;
}

}  // namespace

bool CheckChartLoader(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<Engine::SongsData::TrackInfo> track;
  std::vector<std::string> warnings;
  try {
    track = ChartLoader::Load(text, &warnings);
  } catch (const ChartLoadError& error) {
    if (std::string_view(error.what()).substr(0, 17) != "Chart load failed")
      Broken(kReader, std::string("a refusal does not say what failed: ") + error.what());
    return false;
  }
  if (!track) Broken(kReader, "Load returned no chart and threw nothing");

  const RawFacts facts = ReadRawFacts(text);
  if (facts.badNumber) Broken(kReader, "a number key holding another JSON type was read as 0 instead of refused");
  if (facts.duplicateStringPos) Broken(kReader, "a string block with two \"stringPos\" keys was accepted");

  bool dangling = false;
  for (auto& [difficulty, notes] : track->arrDifficulties) {
    for (size_t i = 0; i < notes.arrNotes.size(); ++i) {
      const NoteInfo& note = *notes.arrNotes[i];
      const std::string name = NoteName(difficulty, i, note);
      if (note.stringPos < 0 || note.stringPos > 2)
        Broken(kReader, name + " lies on string " + std::to_string(note.stringPos) + ", not 0, 1 or 2");
      if (!std::isfinite(note.time)) Broken(kReader, name + " has a time that is not a finite number");
      if (!std::isfinite(note.duration)) Broken(kReader, name + " has a duration that is not a finite number");
      auto attribute = Engine::SongsData::ParseNoteAttribute(note.attribute);
      if (!attribute) Broken(kReader, name + " has the attribute '" + note.attribute + "', which is no NoteAttribute name");
      if (*attribute != note.NoteAttribute()) Broken(kReader, name + " has a NoteAttribute other than its attribute text");
    }
    dangling = CheckLinks(difficulty, notes) || dangling;

    // The spawner sorts by time before a game: every note and link must survive it, in time order.
    std::vector<const NoteInfo*> before;
    for (const auto& note : notes.arrNotes) before.push_back(note.get());
    notes.SortByTime();
    std::unordered_set<const NoteInfo*> after;
    for (size_t i = 0; i < notes.arrNotes.size(); ++i) {
      after.insert(notes.arrNotes[i].get());
      if (i > 0 && notes.arrNotes[i]->time < notes.arrNotes[i - 1]->time)
        Broken(kReader, "difficulty '" + difficulty + "' is not in time order after SortByTime");
    }
    if (after.size() != before.size()) Broken(kReader, "SortByTime lost or duplicated notes of '" + difficulty + "'");
    for (const NoteInfo* note : before)
      if (!after.count(note)) Broken(kReader, "SortByTime lost a note of '" + difficulty + "'");
    for (const auto& note : notes.arrNotes) {
      if (note->NoteChild && !after.count(note->NoteChild)) Broken(kReader, "a child link dangles after SortByTime");
      if (note->NoteParent && !after.count(note->NoteParent)) Broken(kReader, "a parent link dangles after SortByTime");
    }
  }
  // What loads but is likely a mistake is reported, and only that.
  if (dangling != Warned(warnings, "names no note"))
    Broken(kReader, dangling ? "a link to an id no note has loaded without a warning" : "warned of a dangling link there is not");
  if (facts.splitString != Warned(warnings, "has more than one block"))
    Broken(kReader, facts.splitString ? "a string given in two blocks loaded without a warning"
                                      : "warned of a string in two blocks there is not");
  return true;
}

}  // namespace Kovo::Fuzz
