#pragma once
// The content build's last step: turns what the producers wrote into the content build folder into the game's
// content folder (catalogue, local bundles, built-in resources, the song database) and the folder of the
// default content server (remote bundles). It packs what exists, so a producer that is not there yet only
// leaves its part out, and it rewrites only what changed.
//
// What producers write into the content build folder:
//   songs/catalogue.json       the song catalogue {"arrTracks": [...]}, records in list order; a record whose
//                              audio is downloaded on demand has "toDownload": true
//   songs/charts/<song>.json   the chart of each record, <song> being the record's "song"
//   songs/audio/<song>.ogg     the audio of each record
//   skins/<skin>/<file>        skin pictures, built-in resources "<skin>/<file>"
//   <folder>/<file>            any other folder (ui, sounds, fonts, lang, ...): built-in resources "<folder>/<file>"
// Files at the top of the content build folder (manifests) are not packed.
//
// What it writes into the content folder:
//   catalog.json                           the catalogue (format in platform/content/content_catalog.h)
//   bundles/songdatabase/SongDataBase.json the song database, key "Kovo_2/Songs/SongDataBase", type
//                                          "SongDataBase": {"m_JsonListSongs": "<catalogue text>",
//                                          "m_JsonSongs": [{"name": "<song>", "text": "<chart text>"}, ...]}
//   bundles/songs/<song>.ogg               audio shipped with the game, key "Kovo_2/Songs/<song>.ogg", type "audio"
//   resources/<path>                       built-in resources; each is also the key "Kovo_2/<path>" of the local
//                                          bundle "resources", typed by extension (texture, audio, json, text,
//                                          font, bytes)
// and into the server folder: songs/<song>.ogg, the remote bundle "song_<song>" of each "toDownload" song, key
// "Kovo_2/Songs/<song>.ogg", with its size and SHA-256 in the catalogue.
#include <string>
#include <vector>

namespace Kovo::Tools {

class BundlePacker {
 public:
  struct Options {
    std::string buildDir;   // what the producers wrote
    std::string outDir;     // the game's content folder
    std::string serverDir;  // the default content server's folder
    // Folders copied into the built-in resources as they stand (content sources of this repository).
    std::vector<std::string> resourceDirs;
  };
  struct Report {
    int songs = 0;
    int remoteSongs = 0;
    int resources = 0;
    int filesWritten = 0;
    int filesRemoved = 0;
    std::vector<std::string> warnings;
  };

  static constexpr const char* kEditionPrefix = "Kovo_2/";
  static constexpr const char* kSongDataBaseKey = "Kovo_2/Songs/SongDataBase";

  explicit BundlePacker(Options options) : _options(std::move(options)) {}
  // Packs everything. False, with the reason in `error`, when the output cannot be written or the song
  // catalogue is not valid; missing inputs only add warnings to the report.
  bool Pack(Report& report, std::string& error);

 private:
  Options _options;
};

}  // namespace Kovo::Tools
