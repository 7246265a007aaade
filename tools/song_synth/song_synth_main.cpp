// kovo_song_synth: synthesises the game's own songs and authors their charts.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/core/file_util.h"
#include "song_import/catalogue_record.h"
#include "song_import/chart_validator.h"
#include "song_import/chart_writer.h"
#include "tools/song_import/ogg_writer.h"
#include "song_import/song_code.h"
#include "tools/song_synth/score_charter.h"
#include "tools/song_synth/song_book.h"
#include "tools/song_synth/song_renderer.h"

// Returns 2 when the request cannot be accepted, 1 when charting, checking or writing fails, and 0
// on success or after a list. Option errors return through CLI11 with its own code. The chart is
// checked before the first file is written, so a rejected song leaves no new output.
int main(int argc, char** argv) {
  using namespace Kovo::Tools;
  CLI::App app{"Synthesises one of the game's own songs: its OGG clip, chart and catalogue record."};
  std::string code;
  std::string outDir;
  bool toDownload = false;
  float quality = 0.4f;
  bool list = false;
  app.add_option("--song", code, "song code");
  app.add_option("--out", outDir, "output folder (charts/, audio/, records/ are made in it)");
  std::string recordPath;
  app.add_option("--record", recordPath, "file the catalogue record goes to; records/<song>.json in --out by default");
  app.add_option("--quality", quality, "Vorbis quality, -0.1 to 1")->check(CLI::Range(-0.1f, 1.0f));
  app.add_flag("--to-download", toDownload, "the audio goes to a remote bundle");
  app.add_flag("--list", list, "print the song codes and stop");
  CLI11_PARSE(app, argc, argv);
  // Handled before the check for --song and --out, so that --list works alone. Marking those two
  // as required in CLI11 would break that.
  if (list) {
    for (const std::string& c : SongBook::Codes()) std::printf("%s\n", c.c_str());
    return 0;
  }
  if (code.empty() || outDir.empty()) {
    std::fprintf(stderr, "kovo_song_synth: --song and --out are needed\n");
    return 2;
  }
  const auto score = SongBook::Get(code);
  if (!score) {
    std::fprintf(stderr, "kovo_song_synth: no song %s in the song book\n", code.c_str());
    return 2;
  }
  if (toDownload && score->code == "Tutorial_Song") {
    // The first-run tutorial must play without a network.
    std::fprintf(stderr, "kovo_song_synth: the tutorial song always ships with the game\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const AudioBuffer audio = SongRenderer::Render(*score);
  const auto chart = ChartPipeline().Build(ScoreCharter::Source(*score));
  if (!chart) {
    std::fprintf(stderr, "kovo_song_synth: %s has no playable notes\n", code.c_str());
    return 1;
  }
  const std::string chartText = ChartWriter::Write(*chart);
  // The check reads the finished text, exactly as it will be saved, against the length of the
  // rendered audio, so rendering has to come first.
  const ChartCheckReport check = ChartValidator::Check(chartText, audio.Seconds());
  if (!check.Ok()) {
    for (const std::string& error : check.errors) std::fprintf(stderr, "kovo_song_synth: %s: %s\n", code.c_str(), error.c_str());
    return 1;
  }

  CatalogueRecord record;
  record.code = score->code;
  record.name = score->name;
  // One file name serves the clip, the chart and the default record path, which keeps the three
  // matched.
  record.song = SongCode::FileName(score->code);
  record.duration = audio.Seconds();
  record.durationString = CatalogueRecord::FormatDuration(audio.Seconds());
  record.style = score->style;
  record.dateCreated = score->dateCreated;
  // Uses the score's date and not the clock, so running the tool again does not change the
  // record's dates.
  record.dateUpdated = score->dateCreated;
  record.toDownload = toDownload;

  namespace fs = std::filesystem;
  const fs::path out(outDir);
  std::error_code ec;
  const fs::path recordFile = recordPath.empty() ? out / "records" / (record.song + ".json") : fs::path(recordPath);
  // The error code keeps create_directories from throwing and is not read afterwards; a folder
  // that could not be made shows up as a failed write below.
  for (const fs::path& folder : {out / "charts", out / "audio", recordFile.parent_path()}) fs::create_directories(folder, ec);
  std::string error;
  unsigned serial = 0;
  // Derives the Ogg stream serial from the song code, so a song keeps its serial between runs:
  // "AB" gives 65 * 31 + 66 = 2081. Overflow wraps, and the mask below keeps the value
  // non-negative as an int.
  for (unsigned char c : score->code) serial = serial * 31u + c;
  // The chain stops at the first write that fails, so the record is not written unless the clip
  // and chart were, and the message printed belongs to the failed step.
  if (!OggWriter::Write(audio, (out / "audio" / (record.song + ".ogg")).string(), quality, static_cast<int>(serial & 0x7FFFFFFF),
                        {{"TITLE", score->name}, {"ARTIST", "Kovo"}}, error) ||
      !Platform::WriteFileAtomic((out / "charts" / (record.song + ".json")).string(), chartText, false, &error) ||
      // The record last: the build takes it as the sign that the song is complete.
      !Platform::WriteFileAtomic(recordFile.string(), record.ToJson().dump(2) + "\n", false, &error)) {
    std::fprintf(stderr, "kovo_song_synth: %s\n", error.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("synthesised %s (%.1f s of audio) in %.2f s\n", code.c_str(), audio.Seconds(), seconds);
  // The index picks both the statistics and the name, so the report and kDifficultyNames must list
  // the difficulties in the same order.
  for (size_t d = 0; d < check.difficulties.size(); ++d) {
    const DifficultyStats& stats = check.difficulties[d];
    std::printf("  %s: %d notes, %d chains;", kDifficultyNames[d], stats.notes, stats.chains);
    for (const auto& [type, count] : stats.types) std::printf(" %s %d", type.c_str(), count);
    std::printf(";");
    for (const auto& [attribute, count] : stats.attributes) std::printf(" %s %d", attribute.c_str(), count);
    std::printf("\n");
  }
  return 0;
}
