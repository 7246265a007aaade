/*
 * Fills Options from argv in three stages: checks on single values, the needs and excludes
 * relations between options, and last the rules that compare fields already filled. The last are
 * thrown as CLI11 errors, so every refusal leaves through one handler that prints it and returns
 * an exit code. Fields may already be written when a later stage refuses the command line, so the
 * struct is only meaningful when no code comes back.
 */
#include "app/options/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "localization/localization_manager.h"

namespace Kovo::App {
namespace {

// Range checks let NaN through (every comparison with it is false), and a run whose length is NaN never
// ends: every number given must be finite. Words that are no numbers are left to the option's own reading.
const CLI::Validator Finite(
    [](std::string& text) -> std::string {
      // An empty result accepts the value, any other text is the reason for refusing it. "nan" and
      // "inf" convert to a double and are refused here; "abc" does not convert, so it passes here
      // and is refused later.
      double value = 0;
      if (CLI::detail::lexical_cast(text, value) && !std::isfinite(value)) return "must be a finite number, not " + text;
      return {};
    },
    "FINITE");

// An empty text is no name: an empty --data-dir would silently mean the default folder, an empty --song
// the tutorial. A text that starts like an option is the next option, whose value was forgotten: taken as a
// name, "--scene --report r.json" would look for a scene "--report" (write "./--x" for such a file).
const CLI::Validator NotEmpty(
    [](std::string& text) -> std::string {
      if (text.empty()) return "must not be empty";
      // Only a double dash counts as an option, so a name such as "-take1" passes.
      if (text.starts_with("--")) return "is missing its value (" + text + " is an option)";
      return {};
    },
    "TEXT");

}  // namespace

// Looks at the text alone, not at the disk, so a path to a file that does not exist still counts.
// The length test must come first: for "mp3", size() - 4 would wrap round to a huge start and
// substr would throw. "Song.MP3" is lower-cased to ".mp3" and matches.
bool IsSongFilePath(const std::string& song) {
  if (song.size() < 4) return false;
  std::string ending = song.substr(song.size() - 4);
  // A path may hold bytes above 127, which are negative where char is signed; tolower is undefined
  // for those without the cast.
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".mp3";
}

std::optional<int> ParseOptions(int argc, char** argv, Options& o, std::ostream& out, std::ostream& err) {
  CLI::App app{"Kovo: a three-string guitar rhythm game"};
  app.add_flag("--headless", o.headless, "Run without a window: offline audio, fixed frame duration");
  app.add_flag("--real-time", o.realTime,
               "With --headless: frames of fixed duration at the wall clock's pace, so what answers after real "
               "seconds (the ad network, loading) comes at the same point of the run as in a window");
  app.add_option("--scene", o.scene, "Scene to start in")->check(NotEmpty);
  // The checks run in the order they are added, so "nan" is refused as not finite before the range
  // is looked at.
  app.add_option("--frames", o.frames, "Quit after this many frames")->check(Finite)->check(CLI::PositiveNumber);
  app.add_option("--seconds", o.seconds, "Quit after this many seconds (simulated when headless)")
      ->check(Finite)
      ->check(CLI::NonNegativeNumber);
  app.add_option("--fps", o.fps, "Target frame rate (the fixed frame rate when headless)")
      ->check(Finite)
      ->check(CLI::Range(1, 1000));
  app.add_option("--data-dir", o.dataDir, "Persistent-data directory (save file, preferences, logs)")->check(NotEmpty);
  app.add_option("--content-dir", o.contentDir, "Content folder (bundles, settings)")->check(NotEmpty);
  app.add_option("--songs-dir", o.songsDir,
                 "Folder of your own song folders (song.ini, notes.mid, song.ogg); default: songs/ in the data directory")
      ->check(NotEmpty);
  app.add_option("--log-file", o.logFile, "Also write the log to this file")->check(NotEmpty);
  // The accepted codes come from the localization manager, so its list and this option cannot
  // drift apart.
  const auto languages = LocalizationManager::SupportedLanguages();
  app.add_option("--language", o.language, "Play in this language instead of the device's")
      ->check(CLI::IsMember(std::vector<std::string>(languages.begin(), languages.end())));

  auto* song = app.add_option("--song", o.song, "Play this song at once: its catalogue code, or the path of an MP3 file (added to your local songs)")->check(NotEmpty);
  auto* difficulty = app.add_option("--difficulty", o.difficulty, "Difficulty of --song: 0 Easy, 1 Medium, 2 Hard, 3 Legend (catalogue songs)")
                         ->check(Finite)
                         ->check(CLI::Range(0, 3));
  // The two go together: --song without --difficulty is refused, and so is the reverse. What
  // counts is that the option was given, so --difficulty 0 satisfies the rule.
  song->needs(difficulty);
  difficulty->needs(song);
  app.add_option("--speed", o.speed, "Note speed of the quick play, 0 to 1 (default: the saved setting)")
      ->check(Finite)
      ->check(CLI::Range(0.0f, 1.0f));
  // Holds the raw word until the parse is over. expected(0, 1) allows a bare --autoplay, which
  // then takes "touch"; without the option the string stays empty.
  std::string autoplayInput;
  auto* autoplay = app.add_option("--autoplay", autoplayInput,
                                  "Let the autoplay driver play every note: by touch (the default) or with the lane keys")
                       ->expected(0, 1)
                       ->default_str("touch")
                       ->check(CLI::IsMember({"touch", "keys"}));
  auto* list = app.add_flag("--list-songs", o.listSongs, "Print the song catalogue, one JSON object per line, and quit");
  auto* report = app.add_option("--report", o.reportFile,
                                "With --headless: end the run when the results are in and write a JSON report to FILE")
                     ->check(NotEmpty);
  auto* chartOut = app.add_option("--chart-out", o.chartOut,
                                  "With --song: write the chart that was played (the song's, or the one generated "
                                  "from an MP3) to FILE in the chart text format")
                      ->check(NotEmpty);
  // As --song in turn needs --difficulty, --chart-out requires both.
  chartOut->needs(song);
  app.add_option("--script", o.scriptFile, "Replay timed input from a script file")->check(NotEmpty)->check(CLI::ExistingFile);
  auto* shot = app.add_option("--screenshot", o.screenshotFile, "Save the frame shown at --at seconds as a PNG")
                   ->check(NotEmpty);
  auto* at = app.add_option("--at", o.screenshotAt, "Time of --screenshot, seconds (simulated when headless)")
                 ->check(Finite)
                 ->check(CLI::NonNegativeNumber);
  // Only emptiness is checked here; the text is passed on as it was typed, so a misspelt key is
  // not refused by this parse.
  app.add_option("--ads", o.ads,
                 "Ad network: fill=0..1 (share of loads that fill), load=s, video=s, close=s (close button "
                 "after), fail=none|load|show; e.g. fill=0.5,load=2")
      ->check(NotEmpty);
  // screenshotAt is 0 by default, which is also a valid time, so the field cannot show whether a
  // time was given. Requiring the pair settles it: --at 0 has to be written out.
  shot->needs(at);
  at->needs(shot);
  list->excludes(song)->excludes(report);
  try {
    app.parse(argc, argv);
    // The count separates the three cases: absent gives 0 and both fields false, bare --autoplay
    // gives autoplay alone, and "--autoplay keys" gives both.
    o.autoplay = autoplay->count() > 0;
    o.autoplayKeys = o.autoplay && autoplayInput == "keys";
    if (!o.reportFile.empty() && !o.headless) throw CLI::ValidationError("--report", "needs --headless");
    if (o.realTime && !o.headless) throw CLI::ValidationError("--real-time", "needs --headless");
    // An empty string can stand for "not given" here because NotEmpty refuses an empty value for
    // either option.
    if (!o.scene.empty() && !o.song.empty()) throw CLI::ValidationError("--scene", "cannot be combined with --song");
    // A chart generated from an MP3 has three difficulties; Legend exists only in the catalogue's charts.
    if (IsSongFilePath(o.song) && o.difficulty && *o.difficulty > 2)
      throw CLI::ValidationError("--difficulty", "an MP3 file is charted at 0 Easy, 1 Medium or 2 Hard; 3 Legend is for catalogue songs");
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err);
  }
  return std::nullopt;
}

}  // namespace Kovo::App
