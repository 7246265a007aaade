#include "songs_data/chart_loader.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "songs_data/json_cursor.h"

namespace Kovo::Engine::SongsData {
namespace {

using Kind = JsonCursor::Kind;

// Where in the chart the reader is, so that an error message points at the culprit.
struct Place {
  const std::string* difficulty = nullptr;  // set once the difficulty's name has been read
  size_t difficultyIndex = 0;
  size_t blockIndex = 0;
  size_t noteIndex = 0;
  int depth = 0;  // 0 chart, 1 difficulty, 2 string block, 3 note
};

[[noreturn]] void Fail(const Place& place, const std::string& what) {
  std::string message = "Chart load failed";
  if (place.depth >= 1) {
    message += ": difficulty #" + std::to_string(place.difficultyIndex);
    if (place.difficulty) message += " '" + *place.difficulty + "'";
  }
  if (place.depth >= 2) message += ", string block #" + std::to_string(place.blockIndex);
  if (place.depth >= 3) message += ", note #" + std::to_string(place.noteIndex);
  message += ": " + what;
  throw ChartLoadError(message);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

void RequireKind(JsonCursor& in, Kind kind, std::string_view key, const char* article, const Place& place) {
  Kind found = in.Peek();
  if (found != kind)
    Fail(place, Quoted(key) + " must be " + article + " " + JsonCursor::KindName(kind) + ", found " +
                    JsonCursor::KindName(found));
}

// Numbers are read as 32-bit floats. A number key holding another JSON type is refused: read as 0, a note's
// "id" or "time" silently breaks its chain or moves it to the song's start.
float ReadNumber(JsonCursor& in, std::string_view key, const Place& place) {
  if (const Kind found = in.Peek(); found != Kind::Number) {
    in.SkipValue();  // a value that is not even JSON is reported as such
    Fail(place, Quoted(key) + " must be a number, found " + JsonCursor::KindName(found));
  }
  double value = in.ReadNumber();
  if (std::fabs(value) > 3.4e38) Fail(place, Quoted(key) + " is out of range");
  return static_cast<float>(value);
}

int ReadInteger(JsonCursor& in, std::string_view key, const Place& place) {
  float value = ReadNumber(in, key, place);
  // Truncation toward zero; values beyond 32 bits would be undefined to convert.
  if (value >= 2147483648.0f || value < -2147483648.0f) Fail(place, Quoted(key) + " does not fit a 32-bit integer");
  return static_cast<int>(value);
}

std::string_view ReadText(JsonCursor& in, std::string_view key, const Place& place) {
  RequireKind(in, Kind::String, key, "a", place);
  return in.ReadString();
}

// Decimal integer text with optional surrounding blanks and sign, as the chart tools write it.
bool ParseDecimal(std::string_view text, int& out) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

void ReadNote(JsonCursor& in, NoteInfo& note, const Place& place) {
  Kind kind = in.Peek();
  if (kind != Kind::Object) Fail(place, std::string("a note must be an object, found ") + JsonCursor::KindName(kind));
  bool hasAttribute = false;
  bool hasLink = false;
  bool hasId = false;
  bool hasTime = false;
  std::string_view linkText;
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if (key == "id") {
      note.id = ReadInteger(in, key, place);
      hasId = true;
    } else if (key == "time") {
      note.time = ReadNumber(in, key, place);
      hasTime = true;
    } else if (key == "type") {
      note.type = ReadText(in, key, place);
    } else if (key == "duration") {
      note.duration = ReadNumber(in, key, place);
    } else if (key == "attribute") {
      note.attribute = ReadText(in, key, place);
      hasAttribute = true;
    } else if (key == "noteIdTo") {
      Kind found = in.Peek();
      if (found != Kind::String)
        Fail(place, std::string("\"noteIdTo\" must be a string holding an integer, found ") + JsonCursor::KindName(found));
      linkText = in.ReadString();
      hasLink = true;
    } else {
      in.SkipValue();
    }
  }
  if (!hasAttribute) Fail(place, "\"attribute\" is missing");
  auto attribute = ParseNoteAttribute(note.attribute);
  if (!attribute) Fail(place, "\"attribute\" \"" + note.attribute + "\" is not a note attribute name");
  note.SetNoteAttribute(*attribute);
  if (!hasLink) Fail(place, "\"noteIdTo\" is missing");
  if (!ParseDecimal(linkText, note.noteIdTo))
    Fail(place, "\"noteIdTo\" \"" + std::string(linkText) + "\" is not a 32-bit decimal integer");
  // Without its own id a note cannot be linked to, and without a time it has no place in the song.
  if (!hasId) Fail(place, "\"id\" is missing");
  if (!hasTime) Fail(place, "\"time\" is missing");
  note.noteParentId = 0;
}

// Returns the block's string.
int ReadBlock(JsonCursor& in, DifficultyNotes& notes, Place place) {
  place.depth = 2;
  Kind kind = in.Peek();
  if (kind != Kind::Object)
    Fail(place, std::string("a string block must be an object, found ") + JsonCursor::KindName(kind));
  const size_t firstNote = notes.arrNotes.size();
  int stringPos = 0;
  bool hasStringPos = false;
  bool hasNotes = false;
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if (key == "stringPos") {
      // Two strings for one block leave its notes' lane to the order of the keys: refused like a second "arrNotes".
      if (hasStringPos) Fail(place, "\"stringPos\" appears twice");
      hasStringPos = true;
      stringPos = ReadInteger(in, key, place);
    } else if (key == "arrNotes") {
      if (hasNotes) Fail(place, "\"arrNotes\" appears twice");
      hasNotes = true;
      RequireKind(in, Kind::Array, key, "an", place);
      Place notePlace = place;
      notePlace.depth = 3;
      in.BeginArray();
      bool firstNoteElement = true;
      while (in.NextElement(firstNoteElement)) {
        notes.arrNotes.push_back(std::make_shared<NoteInfo>());
        ReadNote(in, *notes.arrNotes.back(), notePlace);
        ++notePlace.noteIndex;
      }
    } else {
      in.SkipValue();
    }
  }
  if (!hasNotes) Fail(place, "\"arrNotes\" is missing");
  // A lane outside the fretboard would index past its strings when the note is placed.
  if (stringPos < 0 || stringPos > 2)
    Fail(place, "\"stringPos\" " + std::to_string(stringPos) + " is not a string of the fretboard (0, 1 or 2)");
  // The block's string may be written after its notes; it applies to all of them.
  for (size_t i = firstNote; i < notes.arrNotes.size(); ++i) notes.arrNotes[i]->stringPos = stringPos;
  return stringPos;
}

std::string DifficultyLabel(const Place& place) {
  std::string label = "difficulty #" + std::to_string(place.difficultyIndex);
  if (place.difficulty) label += " '" + *place.difficulty + "'";
  return label;
}

// Links that name no note load as the chart says (the note stays connected, with no child), but they are
// almost always an authoring slip: one line per difficulty says how many and names the first.
void ReportDanglingLinks(const DifficultyNotes& notes, const Place& place, std::vector<std::string>& warnings) {
  size_t count = 0;
  const NoteInfo* first = nullptr;
  for (const auto& note : notes.arrNotes) {
    if (note->noteIdTo == 0 || note->NoteChild) continue;
    if (!first) first = note.get();
    ++count;
  }
  if (!first) return;
  warnings.push_back(DifficultyLabel(place) + ": " + std::to_string(count) +
                     (count == 1 ? " note links" : " notes link") + " to an id that names no note (first: note id " +
                     std::to_string(first->id) + ", \"noteIdTo\" \"" + std::to_string(first->noteIdTo) + "\")");
}

void ReadDifficulty(JsonCursor& in, TrackInfo& track, Place place, std::vector<std::string>& warnings) {
  place.depth = 1;
  Kind kind = in.Peek();
  if (kind != Kind::Object) Fail(place, std::string("a difficulty must be an object, found ") + JsonCursor::KindName(kind));
  std::string name;
  DifficultyNotes notes;
  bool hasBlocks = false;
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if (key == "name") {
      name = ReadText(in, key, place);
      place.difficulty = &name;
    } else if (key == "arrStrings") {
      if (hasBlocks) Fail(place, "\"arrStrings\" appears twice");
      hasBlocks = true;
      RequireKind(in, Kind::Array, key, "an", place);
      in.BeginArray();
      bool firstBlock = true;
      Place blockPlace = place;
      // A string may be split over several blocks; the second block of a string is reported once.
      size_t blockOfString[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
      bool reported[3] = {false, false, false};
      while (in.NextElement(firstBlock)) {
        const int stringPos = ReadBlock(in, notes, blockPlace);
        size_t& seen = blockOfString[stringPos];
        if (seen == SIZE_MAX) {
          seen = blockPlace.blockIndex;
        } else if (!reported[stringPos]) {
          reported[stringPos] = true;
          warnings.push_back(DifficultyLabel(place) + ": string " + std::to_string(stringPos) +
                             " has more than one block (#" + std::to_string(seen) + " and #" +
                             std::to_string(blockPlace.blockIndex) + ")");
        }
        ++blockPlace.blockIndex;
      }
    } else {
      in.SkipValue();
    }
  }
  if (!hasBlocks) Fail(place, "\"arrStrings\" is missing");
  if (const NoteInfo* loop = ChartLoader::LinkChains(notes))
    Fail(place, "the chain through note id " + std::to_string(loop->id) + " loops back on itself");
  ReportDanglingLinks(notes, place, warnings);
  auto [entry, added] = track.arrDifficulties.try_emplace(name, std::move(notes));
  if (!added) Fail(place, "the difficulty name \"" + name + "\" appears twice");
}

}  // namespace

const NoteInfo* ChartLoader::LinkChains(DifficultyNotes& notes) {
  const auto& list = notes.arrNotes;
  const size_t count = list.size();
  // First note (in reading order) per id and per link target: the first-match rule without a quadratic scan.
  std::unordered_map<int, size_t> firstWithId;
  std::unordered_map<int, size_t> firstLinkingTo;
  firstWithId.reserve(count);
  firstLinkingTo.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    firstWithId.try_emplace(list[i]->id, i);
    if (list[i]->noteIdTo != 0) firstLinkingTo.try_emplace(list[i]->noteIdTo, i);
  }

  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> parentOf(count, kNone);
  std::vector<size_t> childOf(count, kNone);
  for (size_t i = 0; i < count; ++i) {
    NoteInfo& note = *list[i];
    note.NoteParent = nullptr;
    note.NoteChild = nullptr;
    note.noteParentId = 0;
    // Only notes that link somewhere are in firstLinkingTo, so id 0 never gets a parent.
    if (auto p = firstLinkingTo.find(note.id); p != firstLinkingTo.end()) {
      note.noteParentId = list[p->second]->id;
      note.NoteParent = list[p->second].get();
      parentOf[i] = p->second;
    }
    if (note.noteIdTo != 0) {
      if (auto c = firstWithId.find(note.noteIdTo); c != firstWithId.end()) {
        note.NoteChild = list[c->second].get();
        childOf[i] = c->second;
      }
    }
  }

  // Each note has at most one child and one parent, so walking either link from every note with a
  // visit mark finds any loop in linear time. A loop would make a hold never end.
  auto findLoop = [&](const std::vector<size_t>& next) -> const NoteInfo* {
    std::vector<unsigned char> mark(count, 0);  // 0 unseen, 1 on the current walk, 2 finished
    std::vector<size_t> walk;
    for (size_t start = 0; start < count; ++start) {
      size_t at = start;
      while (at != kNone && mark[at] == 0) {
        mark[at] = 1;
        walk.push_back(at);
        at = next[at];
      }
      if (at != kNone && mark[at] == 1) return list[at].get();
      for (size_t w : walk) mark[w] = 2;
      walk.clear();
    }
    return nullptr;
  };
  if (const NoteInfo* loop = findLoop(childOf)) return loop;
  return findLoop(parentOf);
}

std::shared_ptr<TrackInfo> ChartLoader::Load(std::string_view json, std::vector<std::string>* warnings) {
  Place place;
  std::vector<std::string> found;
  JsonCursor in(json);
  try {
    Kind kind = in.Peek();
    if (kind != Kind::Object) Fail(place, std::string("the chart must be a JSON object, found ") + JsonCursor::KindName(kind));
    auto track = std::make_shared<TrackInfo>();
    track->arrDifficulties.clear();  // only the difficulties the file names
    bool hasDifficulties = false;
    in.BeginObject();
    bool first = true;
    std::string_view key;
    while (in.NextMember(first, key)) {
      if (key == "internalCode") {
        track->internalCode = ReadText(in, key, place);
      } else if (key == "arrDifficulties") {
        if (hasDifficulties) Fail(place, "\"arrDifficulties\" appears twice");
        hasDifficulties = true;
        RequireKind(in, Kind::Array, key, "an", place);
        in.BeginArray();
        bool firstDifficulty = true;
        Place difficultyPlace;
        while (in.NextElement(firstDifficulty)) {
          ReadDifficulty(in, *track, difficultyPlace, found);
          ++difficultyPlace.difficultyIndex;
        }
      } else {
        in.SkipValue();
      }
    }
    in.ExpectEnd();
    if (!hasDifficulties) Fail(place, "\"arrDifficulties\" is missing");
    if (warnings) *warnings = std::move(found);
    return track;
  } catch (const JsonSyntaxError& error) {
    Fail(place, std::string("the text is not valid JSON (") + error.what() + ")");
  }
}

}  // namespace Kovo::Engine::SongsData
