// kovo_song_catalogue: joins catalogue records, in song-list order, into the catalogue document.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <set>

#include "platform/core/file_util.h"
#include "song_import/catalogue_record.h"

// The catalogue is written only after all records have passed. The first unreadable, invalid or
// duplicate one ends the run with 1 and leaves an existing output file as it was.
int main(int argc, char** argv) {
  CLI::App app{"Writes the song catalogue {\"arrTracks\": [...]} from record files, in the order given."};
  std::vector<std::string> records;
  std::string out;
  app.add_option("records", records, "record files in song-list order")->required();
  app.add_option("--out", out, "catalogue file to write")->required();
  CLI11_PARSE(app, argc, argv);

  // ordered_json keeps keys in the order they were inserted instead of sorting them, and the array
  // follows the command line.
  nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
  std::set<std::string> codes;
  for (const std::string& path : records) {
    const auto text = Platform::ReadFile(path);
    if (!text) {
      std::fprintf(stderr, "kovo_song_catalogue: cannot read %s\n", path.c_str());
      return 1;
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw; the error
    // branch below tests for it to print "not JSON".
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    std::string error;
    const auto record = Kovo::Tools::CatalogueRecord::FromJson(json, error);
    if (!record) {
      std::fprintf(stderr, "kovo_song_catalogue: %s: %s\n", path.c_str(), json.is_discarded() ? "not JSON" : error.c_str());
      return 1;
    }
    // The game looks songs up by code and fails on duplicates.
    if (!codes.insert(record->code).second) {
      std::fprintf(stderr, "kovo_song_catalogue: the code %s is used twice\n", record->code.c_str());
      return 1;
    }
    tracks.push_back(record->ToJson());
  }
  nlohmann::ordered_json catalogue;
  catalogue["arrTracks"] = std::move(tracks);
  std::string error;
  if (!Platform::WriteFileAtomic(out, catalogue.dump(2) + "\n", false, &error)) {
    std::fprintf(stderr, "kovo_song_catalogue: %s\n", error.c_str());
    return 1;
  }
  // `tracks` has been moved from by now, so the count comes from `codes`, which holds one entry
  // per accepted record.
  std::printf("catalogue: %zu songs\n", codes.size());
  return 0;
}
