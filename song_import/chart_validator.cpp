/*
 * Checks a chart text in two layers and collects the problems as messages instead of stopping at
 * the first. Run parses the text and hands each difficulty to CheckDifficulty, which flattens its
 * string blocks into one list through CheckNote, testing key names and value types on the way.
 * CheckPlay then works on that list: ids and times first, then chain links, then what strings and
 * fingers can play. Messages and figures gather in one report shared by all steps, so a Checker
 * serves a single Run. Broken parts are reported and skipped, or carried on with default values.
 */
#include "song_import/chart_validator.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

namespace Kovo::Tools {

namespace {

// The writer emits five of these; "Pick" and "Yellow" are accepted here as well.
constexpr std::array<const char*, 7> kNoteTypes = {"Normal", "Large", "Star", "Pick", "Yellow", "Connected", "Node"};

// One note as read from the text, with the string position taken from its block. A field that
// fails its check keeps the default given here.
struct CheckedNote {
  int id = 0;
  int stringPos = 0;
  double time = 0;
  std::string type;
  double duration = 0;
  std::string attribute;
  int noteIdTo = 0;
};

// Succeeds when the whole text is one integer that fits an int: "12" gives 12, while "12a", " 12",
// "+12" and an empty text fail. A minus sign is accepted, so the range is left to the caller.
bool ParseDecimal(const std::string& text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The loader takes string values verbatim, so an escape sequence would reach the game undecoded.
bool HasEscape(const nlohmann::json& value) { return value.is_string() && value.get<std::string>().find('\\') != std::string::npos; }

class Checker {
 public:
  explicit Checker(double audioLength) : _audioLength(audioLength) {}

  void Error(const std::string& where, const std::string& what) { _report.errors.push_back(where + ": " + what); }

  ChartCheckReport Run(const std::string& text) {
    nlohmann::json root;
    try {
      // The handler covers the parse alone, so the reads further down test the JSON type before
      // they convert a value.
      root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      Error("chart", std::string("not JSON: ") + e.what());
      return _report;
    }
    if (!root.is_object()) {
      Error("chart", "the top level is not an object");
      return _report;
    }
    // A missing code is not an error; the report then keeps an empty one.
    if (root.contains("internalCode")) {
      if (!root["internalCode"].is_string() || HasEscape(root["internalCode"]))
        Error("internalCode", "must be a plain string");
      else
        _report.internalCode = root["internalCode"].get<std::string>();
    }
    if (!root.contains("arrDifficulties") || !root["arrDifficulties"].is_array()) {
      Error("chart", "\"arrDifficulties\" is missing or not an array");
      return _report;
    }
    std::set<std::string> seen;
    for (const auto& difficulty : root["arrDifficulties"]) CheckDifficulty(difficulty, seen);
    // Runs after the entries so that one message per absent name is enough, whatever order the
    // difficulties come in.
    for (const char* name : kDifficultyNames) {
      if (!seen.count(name)) Error("chart", std::string("difficulty \"") + name + "\" is missing");
    }
    return _report;
  }

 private:
  void CheckDifficulty(const nlohmann::json& difficulty, std::set<std::string>& seen) {
    if (!difficulty.is_object()) {
      Error("arrDifficulties", "an entry is not an object");
      return;
    }
    // On a const object, operator[] with a missing key is undefined behaviour, so contains() has
    // to come first, here and in the checks below.
    const std::string name = difficulty.contains("name") && difficulty["name"].is_string()
                                 ? difficulty["name"].get<std::string>() : std::string();
    const auto slot = std::find(kDifficultyNames.begin(), kDifficultyNames.end(), name);
    if (slot == kDifficultyNames.end()) {
      Error("difficulty \"" + name + "\"", "not a difficulty name (Easy, Medium, Hard, Legend)");
      return;
    }
    // The name is recorded before the content is looked at, so an entry with broken content is not
    // reported as missing too. For a repeated name, the figures of the first entry stand.
    if (!seen.insert(name).second) {
      Error("difficulty " + name, "appears twice");
      return;
    }
    DifficultyStats& stats = _report.difficulties[static_cast<size_t>(slot - kDifficultyNames.begin())];
    if (!difficulty.contains("arrStrings") || !difficulty["arrStrings"].is_array()) {
      Error(name, "\"arrStrings\" is missing or not an array");
      return;
    }
    std::vector<CheckedNote> notes;
    for (const auto& block : difficulty["arrStrings"]) {
      if (!block.is_object()) {
        Error(name, "a string block is not an object");
        continue;
      }
      // A block without "stringPos" counts as string 0.
      int stringPos = 0;
      if (block.contains("stringPos")) {
        if (!block["stringPos"].is_number_integer()) Error(name, "\"stringPos\" is not an integer");
        else stringPos = block["stringPos"].get<int>();
      }
      // Notes of a block with a bad string are still collected, so that links to their ids can be
      // resolved.
      if (stringPos < 0 || stringPos > 2) Error(name, "string " + std::to_string(stringPos) + " is not 0, 1 or 2");
      if (!block.contains("arrNotes") || !block["arrNotes"].is_array()) {
        Error(name, "a string block has no \"arrNotes\" array");
        continue;
      }
      for (const auto& note : block["arrNotes"]) CheckNote(name, note, stringPos, notes);
    }
    CheckPlay(name, notes, stats);
  }

  // Appends any note that is an object, even after errors, so that links to it do not cause
  // further messages. A missing id stays 0 and is then also reported by CheckPlay as not positive.
  void CheckNote(const std::string& name, const nlohmann::json& note, int stringPos, std::vector<CheckedNote>& notes) {
    if (!note.is_object()) {
      Error(name, "a note is not an object");
      return;
    }
    CheckedNote n;
    n.stringPos = stringPos;
    const std::string where = name + " note " + (note.contains("id") ? note["id"].dump() : std::string("?"));
    if (!note.contains("id") || !note["id"].is_number_integer()) Error(where, "\"id\" is missing or not an integer");
    else n.id = note["id"].get<int>();
    if (!note.contains("time") || !note["time"].is_number()) Error(where, "\"time\" is missing or not a number");
    else n.time = note["time"].get<double>();
    if (!note.contains("type") || !note["type"].is_string() || HasEscape(note["type"])) {
      Error(where, "\"type\" is missing or not a plain string");
    } else {
      n.type = note["type"].get<std::string>();
      if (std::find(kNoteTypes.begin(), kNoteTypes.end(), n.type) == kNoteTypes.end())
        Error(where, "type \"" + n.type + "\" is not a note type name");
    }
    if (!note.contains("duration") || !note["duration"].is_number()) Error(where, "\"duration\" is missing or not a number");
    else n.duration = note["duration"].get<double>();
    if (!note.contains("attribute") || !note["attribute"].is_string() || HasEscape(note["attribute"])) {
      Error(where, "\"attribute\" is missing or not a plain string");
    } else {
      n.attribute = note["attribute"].get<std::string>();
      if (!ParseNoteAttribute(n.attribute)) Error(where, "attribute \"" + n.attribute + "\" is not an attribute name");
    }
    if (!note.contains("noteIdTo") || !note["noteIdTo"].is_string() ||
        !ParseDecimal(note["noteIdTo"].get<std::string>(), n.noteIdTo)) {
      Error(where, "\"noteIdTo\" is missing or not a text holding an integer");
    }
    notes.push_back(std::move(n));
  }

  // Sorts the notes at the end, so the caller's order is lost.
  void CheckPlay(const std::string& name, std::vector<CheckedNote>& notes, DifficultyStats& stats) {
    stats.notes = static_cast<int>(notes.size());
    if (notes.empty()) {
      Error(name, "has no notes");
      return;
    }
    // Points into the notes vector, which must neither grow nor be reordered while this map is in
    // use. On a repeated id the first note stays in the map.
    std::map<int, const CheckedNote*> byId;
    std::map<int, int> parents;  // child id -> parent count
    for (const CheckedNote& n : notes) {
      const std::string where = name + " note " + std::to_string(n.id);
      if (n.id <= 0) Error(where, "ids must be positive");
      if (!byId.emplace(n.id, &n).second) Error(where, "id used twice");
      // The end of a hold counts too: with 60 seconds of audio, a note at 59.5 held for 1 second
      // is an error. A length of 0 turns the upper limit off.
      if (n.time < 0 || (_audioLength > 0 && n.time + n.duration > _audioLength))
        Error(where, "lies outside the song audio");
      if (n.duration < 0) Error(where, "negative duration");
      if (n.type == "Large" && n.duration <= 0) Error(where, "a Large note needs a duration");
      if (n.type != "Large" && n.duration != 0) Error(where, "only Large notes are held");
      stats.types[n.type]++;
      stats.attributes[n.attribute]++;
      if (n.attribute == "Fire") (n.duration > 0 ? stats.fireHolds : stats.fireTaps)++;
      if (n.noteIdTo != 0) parents[n.noteIdTo]++;
    }
    // Chains: each link names a later note of this difficulty, and each note has at most one parent.
    for (const CheckedNote& n : notes) {
      const std::string where = name + " note " + std::to_string(n.id);
      // Must be read before parents[n.id] below, because operator[] adds a zero entry that count()
      // would then find.
      const bool hasParent = parents.count(n.id) > 0;
      if (parents[n.id] > 1) Error(where, "two notes link to it");
      const bool linked = n.noteIdTo != 0 || hasParent;
      if (linked && n.type != "Connected" && n.type != "Node") Error(where, "chain notes are Connected or Node notes");
      if (!linked && (n.type == "Connected" || n.type == "Node")) Error(where, "a chain note outside any chain");
      if (n.type == "Connected" && hasParent) Error(where, "a Connected note must start its chain");
      if (n.type == "Node" && !hasParent) Error(where, "a Node note must follow another chain note");
      if (n.noteIdTo == 0) continue;
      const auto child = byId.find(n.noteIdTo);
      if (child == byId.end()) {
        Error(where, "links to missing note " + std::to_string(n.noteIdTo));
        continue;
      }
      // Equal times fail too, so a chain cannot link two notes of one chord.
      if (child->second->time <= n.time) Error(where, "links to a note that is not later");
      if (child->second->stringPos == n.stringPos) Error(where, "a chain step must change string");
    }
    for (const CheckedNote& n : notes) {
      if (n.type != "Connected") continue;
      ++stats.chains;
      bool crosses = false;
      // Follows the links from the chain's first note. Times have to rise at each step, which also
      // ends the walk on a loop: with 3 linking to 5 and 5 back to 3, it stops at the second link.
      for (const CheckedNote* at = &n; at->noteIdTo != 0;) {
        const auto child = byId.find(at->noteIdTo);
        if (child == byId.end() || child->second->time <= at->time) break;
        crosses = crosses || child->second->stringPos != at->stringPos;
        at = child->second;
      }
      if (crosses) ++stats.crossStringChains;
    }
    // A string plays one note at a time, and two fingers play at most two strings at once.
    std::sort(notes.begin(), notes.end(), [](const CheckedNote& a, const CheckedNote& b) { return a.time < b.time; });
    stats.firstTime = notes.front().time;
    stats.lastTime = notes.back().time;
    // Starts below zero so that a note at time 0 passes the test below.
    std::array<double, 3> busyUntil = {-1, -1, -1};
    for (const CheckedNote& n : notes) {
      // Already reported with its block; skipped here because the string is used as an index.
      if (n.stringPos < 0 || n.stringPos > 2) continue;
      // A touching start counts as an overlap: after a hold from 2.0 to 3.0, a note at 3.0 on the
      // same string is an error.
      if (n.time <= busyUntil[static_cast<size_t>(n.stringPos)])
        Error(name + " note " + std::to_string(n.id), "starts while its string still plays an earlier note");
      busyUntil[static_cast<size_t>(n.stringPos)] = std::max(busyUntil[static_cast<size_t>(n.stringPos)], n.time + n.duration);
    }
    std::vector<double> holdEnds;  // ends of the holds that started before the current instant
    for (size_t i = 0; i < notes.size();) {
      // Groups notes less than 1.5 ms after the first of the group, so starts 1 ms apart, the
      // writer's smallest step, still form one chord.
      size_t j = i;
      while (j < notes.size() && notes[j].time - notes[i].time < 0.0015) ++j;
      // Unlike the test per string, a hold that ends exactly now frees its finger.
      std::erase_if(holdEnds, [&](double end) { return end <= notes[i].time; });
      const int chord = static_cast<int>(j - i);
      stats.largestChord = std::max(stats.largestChord, chord);
      // With a hold from 1.0 to 3.0, a chord of two at 2.0 needs 2 + 1 = 3 strings and fails,
      // while the same chord at 3.0 passes.
      if (chord + static_cast<int>(holdEnds.size()) > 2)
        Error(name + " note " + std::to_string(notes[i].id), "needs more than two strings at once");
      // Added after the count, so that a chord's own holds are not counted twice.
      for (size_t k = i; k < j; ++k) {
        if (notes[k].duration > 0) holdEnds.push_back(notes[k].time + notes[k].duration);
      }
      i = j;
    }
  }

  double _audioLength;
  ChartCheckReport _report;
};

}  // namespace

ChartCheckReport ChartValidator::Check(const std::string& text, double audioLength) { return Checker(audioLength).Run(text); }

}  // namespace Kovo::Tools
