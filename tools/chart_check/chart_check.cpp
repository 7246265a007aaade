// chart_check: loads chart files (or packed song databases) the way the game does and prints, per
// difficulty, how many notes of each kind they hold. Exits with 1 when any chart would fail in the game:
// it does not load, it names a difficulty the game cannot select, or a note's type is not a note type.
#include <CLI/CLI.hpp>

#include <array>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "songs_data/chart_loader.h"
#include "songs_data/song_data_base.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace {

using namespace Kovo::Engine::SongsData;

// Prints the counts of one chart; returns the number of problems found.
int Report(const std::string& label, const TrackInfo& track, std::ostream& out) {
  int problems = 0;
  out << label << ": chart '" << track.internalCode << "'\n";
  // The game's difficulties in their order, then any other names the file uses.
  std::vector<std::string> names;
  for (int i = 0; i < kDifficultiesCount; ++i) {
    std::string name(ToString(static_cast<Difficulties>(i)));
    if (track.FindDifficulty(name)) names.push_back(name);
  }
  // Takes only names that ParseDifficulties rejects, so a difficulty found by the loop above is
  // not listed twice.
  for (const auto& entry : track.arrDifficulties)
    if (!ParseDifficulties(entry.first)) names.push_back(entry.first);

  for (const std::string& name : names) {
    // The lookup is dereferenced unchecked, so `names` may hold only difficulties the track has:
    // the first loop tested each lookup, and the second took its names from the track's own
    // entries.
    const DifficultyNotes& notes = *track.FindDifficulty(name);
    std::array<int, kNoteTypeCount> byType{};
    std::map<std::string, std::pair<int, int>> unknownTypes;  // type -> count, first id
    int chains = 0, holds = 0, effects = 0;
    for (const auto& note : notes.arrNotes) {
      if (auto type = ParseNoteType(note->type)) {
        ++byType[static_cast<size_t>(*type)];
      } else {
        // try_emplace stores the id only when the type is new, so the first id stays while the
        // count grows: ids 7 and 9 with the same unknown type end as count 2, id 7.
        auto [entry, added] = unknownTypes.try_emplace(note->type, 0, note->id);
        ++entry->second.first;
      }
      // These three counts are independent of the type and of each other: one long note that
      // starts a chain raises both chains and holds, even when its type is unknown.
      if (note->isStartConnectedNode()) ++chains;
      if (note->duration > 0) ++holds;
      if (note->NoteAttribute() != NoteAttribute::None) ++effects;
    }
    out << "  " << (name.empty() ? "(no name)" : name) << ": " << notes.arrNotes.size() << " notes (";
    bool firstType = true;
    for (int i = 0; i < kNoteTypeCount; ++i) {
      if (byType[static_cast<size_t>(i)] == 0) continue;
      out << (firstType ? "" : ", ") << ToString(static_cast<NoteType>(i)) << " " << byType[static_cast<size_t>(i)];
      firstType = false;
    }
    // firstType is still true here when no known type was printed. That means either a difficulty
    // without notes, shown as "empty", or one whose notes all have unknown types.
    out << (firstType ? (notes.arrNotes.empty() ? "empty" : "no known type") : "") << "), " << chains << " chains, " << holds << " holds, " << effects
        << " stage effects\n";
    if (!ParseDifficulties(name)) {
      out << "  error: difficulty '" << name << "' is not Easy, Medium, Hard or Legend (exact case); it can never be played\n";
      ++problems;
    }
    for (const auto& [type, info] : unknownTypes) {
      out << "  error: " << info.first << " note(s) of type '" << type << "' (first: id " << info.second
          << "), which is not a note type (exact case); the game refuses them when they come up\n";
      // Counts once per distinct type and difficulty, not per note: five notes sharing one bad
      // type add 1.
      ++problems;
    }
  }
  for (int i = 0; i < kDifficultiesCount; ++i) {
    std::string_view name = ToString(static_cast<Difficulties>(i));
    // A missing difficulty is only mentioned; it does not raise `problems`, so it cannot fail the
    // run.
    if (!track.FindDifficulty(name)) out << "  note: no '" << name << "' difficulty\n";
  }
  return problems;
}

// Returns a problem count that main adds up. A file that cannot be read or loaded counts as one
// problem, and loader warnings are printed without being counted.
int CheckChart(const std::string& path) {
  auto text = Platform::ReadFile(path);
  if (!text) {
    std::cerr << path << ": error: cannot be read\n";
    return 1;
  }
  try {
    std::vector<std::string> warnings;
    auto track = ChartLoader::Load(*text, &warnings);
    for (const std::string& warning : warnings) std::cout << path << ": warning: " << warning << "\n";
    return Report(path, *track, std::cout);
  } catch (const ChartLoadError& error) {
    std::cerr << path << ": error: " << error.what() << "\n";
    return 1;
  }
}

int CheckDataBase(const std::string& path) {
  auto text = Platform::ReadFile(path);
  if (!text) {
    std::cerr << path << ": error: cannot be read\n";
    return 1;
  }
  try {
    std::shared_ptr<SongDataBase> db = SongDataBase::FromStoredJson(*text);
    int problems = 0;
    std::cout << path << ": " << db->TracksList().arrTracks.size() << " catalogue records, " << db->JsonSongs().size()
              << " chart texts\n";
    for (const SongListTrackJson& record : db->TracksList().arrTracks) {
      std::string label = path + " [" + record.code + "]";
      // The inner try keeps one song's failure from ending the loop: it adds one problem and the
      // next record is still checked. A CatalogueError from loading the database itself reaches
      // the outer catch, since there are no records to go through then.
      try {
        problems += Report(label, *db->GetTrackJson(record.code), std::cout);
      } catch (const std::exception& error) {
        std::cerr << label << ": error: " << error.what() << "\n";
        ++problems;
      }
    }
    return problems;
  } catch (const CatalogueError& error) {
    std::cerr << path << ": error: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Loads Kovo chart files as the game does and counts their notes per difficulty."};
  std::vector<std::string> files;
  bool database = false;
  // ExistingFile makes the parser refuse a missing path or a directory before any file is checked.
  app.add_option("FILE", files, "chart files (or song databases with --database)")->required()->check(CLI::ExistingFile);
  app.add_flag("--database", database, "the files are packed song databases; check every catalogue song's chart");
  CLI11_PARSE(app, argc, argv);
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);

  int problems = 0;
  for (const std::string& file : files) problems += database ? CheckDataBase(file) : CheckChart(file);
  if (problems > 0) std::cerr << problems << " problem(s) found\n";
  // The count is reduced to 0 or 1 because an exit status may keep only its low eight bits, where
  // 256 problems would read as success.
  return problems > 0 ? 1 : 0;
}
