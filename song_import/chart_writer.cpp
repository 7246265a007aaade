/*
 * Writes an authored chart as JSON text. For each difficulty, Write first settles every note's
 * type and link from its chain group, then sorts the notes into one block per string. Ids come
 * from a note's index in the whole difficulty, so the links stay valid across blocks. The ordered
 * JSON type keeps the keys in the order they are assigned, which makes the order of the
 * assignments part of the output.
 */
#include "song_import/chart_writer.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace Kovo::Tools {

namespace {

// Chart numbers are read as 32-bit floats; milliseconds keep the files short and exact enough.
double Millis(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

// The members of each chain group of two or more notes, in time order.
std::map<int, std::vector<size_t>> ChainMembers(const DifficultyChart& notes) {
  std::map<int, std::vector<size_t>> chains;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (notes[i].chain >= 0) chains[notes[i].chain].push_back(i);
  }
  std::erase_if(chains, [](const auto& entry) { return entry.second.size() < 2; });
  return chains;
}

// A hold wins over a star: a star note with a duration is written as "Large".
const char* PlainTypeName(const ChartNote& note) {
  if (note.duration > 0) return "Large";
  if (note.star) return "Star";
  return "Normal";
}

}  // namespace

const char* ChartWriter::NoteTypeName(const DifficultyChart& notes, size_t index) {
  const ChartNote& note = notes[index];
  if (note.chain >= 0) {
    // Groups the whole chart again on each call; Write does this once per difficulty instead.
    const auto chains = ChainMembers(notes);
    const auto found = chains.find(note.chain);
    if (found != chains.end()) return found->second.front() == index ? "Connected" : "Node";
  }
  return PlainTypeName(note);
}

std::string ChartWriter::Write(const AuthoredChart& chart) {
  nlohmann::ordered_json root;
  root["internalCode"] = chart.internalCode;
  nlohmann::ordered_json difficulties = nlohmann::ordered_json::array();
  for (int d = 0; d < kDifficultyCount; ++d) {
    const DifficultyChart& notes = chart.difficulties[static_cast<size_t>(d)];
    // Ids follow time order (index + 1); a chain links each note to the next note of its group. A group left
    // with a single note is a plain note.
    std::vector<int> next(notes.size(), 0);
    std::vector<const char*> types(notes.size());
    for (size_t i = 0; i < notes.size(); ++i) types[i] = PlainTypeName(notes[i]);
    // Overrides the plain types set above, so a held or star note inside a chain becomes
    // "Connected" or "Node".
    for (const auto& [group, members] : ChainMembers(notes)) {
      for (size_t k = 0; k < members.size(); ++k) {
        types[members[k]] = k == 0 ? "Connected" : "Node";
        // Members at indexes 3, 5 and 8 have ids 4, 6 and 9, so 4 links to 6 and 6 to 9, while the
        // last keeps 0 for no link.
        if (k + 1 < members.size()) next[members[k]] = static_cast<int>(members[k + 1]) + 1;
      }
    }
    nlohmann::ordered_json strings = nlohmann::ordered_json::array();
    for (int s = 0; s < 3; ++s) {
      nlohmann::ordered_json arrNotes = nlohmann::ordered_json::array();
      for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].stringPos != s) continue;
        const bool large = std::string_view(types[i]) == "Large";
        nlohmann::ordered_json note;
        note["id"] = static_cast<int>(i) + 1;
        note["time"] = Millis(notes[i].time);
        note["type"] = types[i];
        // A chain note loses its duration here, since the validator accepts one on Large notes
        // alone.
        note["duration"] = large ? Millis(notes[i].duration) : 0.0;
        note["attribute"] = NoteAttributeName(notes[i].attribute);
        note["noteIdTo"] = std::to_string(next[i]);
        arrNotes.push_back(std::move(note));
      }
      // A string without notes gets no block.
      if (arrNotes.empty()) continue;
      nlohmann::ordered_json block;
      block["stringPos"] = s;
      block["arrNotes"] = std::move(arrNotes);
      strings.push_back(std::move(block));
    }
    nlohmann::ordered_json difficulty;
    difficulty["name"] = kDifficultyNames[static_cast<size_t>(d)];
    difficulty["arrStrings"] = std::move(strings);
    difficulties.push_back(std::move(difficulty));
  }
  root["arrDifficulties"] = std::move(difficulties);
  return root.dump() + "\n";
}

}  // namespace Kovo::Tools
