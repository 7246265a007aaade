/*
 * Binds each flag to a field of the caller's Options, so a field keeps its default when its flag
 * is absent, then has CLI11 parse argv and turns an early end of the parse into an exit code.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

namespace Kovo::App {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Kovo: a three-string guitar rhythm game"};
  app.add_flag("--headless", o.headless, "Run without a window: offline audio, fixed frame duration");
  app.add_option("--scene", o.scene, "Scene to start in");
  app.add_option("--frames", o.frames, "Quit after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--seconds", o.seconds, "Quit after this many seconds (simulated when headless)")->check(CLI::NonNegativeNumber);
  app.add_option("--fps", o.fps, "Target frame rate (the fixed frame rate when headless)")->check(CLI::Range(1, 1000));
  app.add_option("--data-dir", o.dataDir, "Persistent-data directory (save file, preferences, logs)");
  app.add_option("--content-dir", o.contentDir, "Content folder (bundles, settings)");
  app.add_option("--log-file", o.logFile, "Also write the log to this file");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here too: exit prints the text and returns 0 for help, non-zero for a bad
    // flag, so callers must test whether there is a value, not whether it is zero.
    return app.exit(e);
  }
  return std::nullopt;
}

}  // namespace Kovo::App
