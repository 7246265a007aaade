/*
 * Rebuilds chart text as an ordered JSON document and dumps it on one line. Write picks the order
 * of the difficulties and hands each to Difficulty, which groups its notes by string, sorts each
 * group by time and passes times and durations through FloatNumber. The chart is only read:
 * sorting moves borrowed pointers, so the track must outlive the call but keeps its own note
 * order.
 */
#include "songs_data/chart_text_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Kovo::Engine::SongsData {
namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, as a JSON number (a float widened to double would
// print as 1.2300000190734863).
Json FloatNumber(float value) {
  // JSON has no NaN or infinity; the dump would print null, which the loader refuses as a number.
  if (!std::isfinite(value)) return 0.0;
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  double widened = 0;
  std::from_chars(text, result.ptr, widened);
  return widened;
}

Json Difficulty(const std::string& name, const DifficultyNotes& notes) {
  std::array<std::vector<const NoteInfo*>, 3> byString;
  for (const auto& note : notes.arrNotes) {
    if (!note) continue;
    // Clamping keeps the index within the array: a stringPos of 5 lands on string 2, -1 on string
    // 0.
    byString[static_cast<size_t>(std::clamp(note->stringPos, 0, 2))].push_back(note.get());
  }
  Json strings = Json::array();
  for (size_t s = 0; s < byString.size(); ++s) {
    auto& list = byString[s];
    // Stable, so notes with equal times keep their order in the chart.
    std::stable_sort(list.begin(), list.end(), [](const NoteInfo* a, const NoteInfo* b) { return a->time < b->time; });
    Json arrNotes = Json::array();
    for (const NoteInfo* note : list) {
      arrNotes.push_back({{"id", note->id},
                          {"time", FloatNumber(note->time)},
                          {"type", note->type},
                          {"duration", FloatNumber(note->duration)},
                          {"attribute", std::string(ToString(note->NoteAttribute()))},
                          {"noteIdTo", std::to_string(note->noteIdTo)}});
    }
    // A string without notes still gets its block, with an empty arrNotes.
    strings.push_back({{"stringPos", static_cast<int>(s)}, {"arrNotes", std::move(arrNotes)}});
  }
  return {{"name", name}, {"arrStrings", std::move(strings)}};
}

}  // namespace

std::string ChartTextWriter::Write(const TrackInfo& track) {
  Json difficulties = Json::array();
  std::vector<std::string> written;
  for (int i = 0; i < kDifficultiesCount; ++i) {
    const std::string name(ToString(static_cast<Difficulties>(i)));
    if (const DifficultyNotes* notes = track.FindDifficulty(name)) {
      difficulties.push_back(Difficulty(name, *notes));
      written.push_back(name);
    }
  }
  for (const auto& [name, notes] : track.arrDifficulties) {
    // Skips names already written above, since the loader refuses a repeated difficulty.
    if (std::find(written.begin(), written.end(), name) == written.end()) difficulties.push_back(Difficulty(name, notes));
  }
  Json chart = {{"internalCode", track.internalCode}, {"arrDifficulties", std::move(difficulties)}};
  // Codes of local songs come from file names, which need not be UTF-8.
  return chart.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Kovo::Engine::SongsData
