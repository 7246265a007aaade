// kovo_song_import: imports song folders (song.ini, notes.mid, song.ogg, guitar.ogg) into the game's songs.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "song_import/song_folder_importer.h"
#include "tools/song_import/ogg_writer.h"

// Exits with 0 when all folders were imported, 2 when --code or --record is combined with several
// folders, and 3 when at least one folder was skipped. Command-line errors leave through CLI11
// with its own codes.
int main(int argc, char** argv) {
  CLI::App app{"Imports five-fret MIDI song folders as game songs: chart, mixed OGG clip and catalogue record."};
  std::vector<std::string> folders;
  // Options not given on the command line leave their fields alone, so the defaults of
  // ImportOptions hold, such as quality 0.4 and style "Rock".
  Kovo::Tools::ImportOptions options;
  bool chartsOnly = false;
  app.add_option("folders", folders, "song folders to import")->required();
  app.add_option("--out", options.outDir, "output folder (charts/, audio/, records/ are made in it)")->required();
  app.add_option("--code", options.code, "song code (one folder only); from the song's name by default");
  app.add_option("--record", options.recordPath,
                 "file the catalogue record goes to (one folder only); records/<song>.json in --out by default");
  app.add_option("--style", options.style, "genre when song.ini names none");
  app.add_option("--copyright", options.copyright, "copyright line for the audio's tags");
  app.add_option("--quality", options.quality, "Vorbis quality, -0.1 to 1")->check(CLI::Range(-0.1f, 1.0f));
  app.add_flag("--to-download", options.toDownload, "the audio goes to a remote bundle");
  app.add_flag("--charts-only", chartsOnly, "check the audio but write no OGG clip");
  CLI11_PARSE(app, argc, argv);
  // Tested before any import, because the same options go to each folder: two folders would share
  // one code or one record file.
  if ((!options.code.empty() || !options.recordPath.empty()) && folders.size() > 1) {
    std::fprintf(stderr, "kovo_song_import: --code and --record name one song; give one folder with them\n");
    return 2;
  }
  // The flag is the negative of the field, so without --charts-only the audio is written.
  options.writeAudio = !chartsOnly;
  options.encodeAudio = Kovo::Tools::OggWriter::Encode;

  const Kovo::Tools::SongFolderImporter importer;
  int skipped = 0;
  for (const std::string& folder : folders) {
    const Kovo::Tools::ImportResult result = importer.Import(folder, options);
    if (!result.ok) {
      // A skipped folder prints its reason to stderr and the loop goes on; its notes are not
      // printed.
      ++skipped;
      std::fprintf(stderr, "kovo_song_import: skipped %s: %s\n", folder.c_str(), result.error.c_str());
      continue;
    }
    std::printf("imported %s as %s in %.2f s\n", folder.c_str(), result.record.code.c_str(), result.seconds);
    for (const std::string& line : result.notes) std::printf("  %s\n", line.c_str());
  }
  // Each folder adds at most one to `skipped`, so the unsigned subtraction cannot wrap: five
  // folders with two skipped print "3 imported, 2 skipped".
  std::printf("%zu imported, %d skipped\n", folders.size() - static_cast<size_t>(skipped), skipped);
  // Skipped folders are reported, not fatal to the others; the exit code still tells the build.
  return skipped == 0 ? 0 : 3;
}
