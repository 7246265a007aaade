// The game's command line (app/options/options.h). The input is the arguments after the program's name, separated by
// NUL bytes. Parsing ends the run with the help (exit 0, text printed) or a refusal (another exit code, the
// reason printed), or gives options the game can run with: a positive frame count, finite run and screenshot
// times that are not negative, a frame rate of 1 to 1000, a note speed within 0..1, a song together with a
// difficulty 0..3, a report only when headless, keys autoplay only with autoplay, a screenshot with its time,
// and no scene with a song.
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options/options.h"
#include "fuzz/checks/fuzz_checks.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "ParseOptions";

void Require(bool holds, const char* what) {
  if (!holds) Broken(kReader, std::string("accepted a command line whose ") + what);
}

void CheckRunnable(const App::Options& o, const std::vector<std::string>& args) {
  auto given = [&](std::string_view flag) {
    for (const std::string& arg : args)
      if (arg == flag || arg.starts_with(std::string(flag) + "=")) return true;
    return false;
  };
  if (o.frames) Require(*o.frames > 0, "frame count is not positive");
  if (o.seconds) Require(std::isfinite(*o.seconds) && *o.seconds >= 0, "run time is not a finite time >= 0");
  Require(o.fps >= 1 && o.fps <= 1000, "frame rate is outside 1..1000");
  if (o.speed) Require(std::isfinite(*o.speed) && *o.speed >= 0 && *o.speed <= 1, "note speed is outside 0..1");
  Require(o.song.empty() == !o.difficulty.has_value(), "song and difficulty do not come together");
  if (o.difficulty) Require(*o.difficulty >= 0 && *o.difficulty <= 3, "difficulty names none");
  Require(o.reportFile.empty() || o.headless, "report is asked for without --headless");
  Require(!o.autoplayKeys || o.autoplay, "keys autoplay is on without autoplay");
  Require(std::isfinite(o.screenshotAt) && o.screenshotAt >= 0, "screenshot time is not a finite time >= 0");
  Require(o.screenshotFile.empty() || given("--at"), "screenshot has no time");
  Require(o.scene.empty() || o.song.empty(), "scene and song are both given");
  Require(!(o.listSongs && (!o.song.empty() || !o.reportFile.empty())), "song list comes with a song or a report");
  // A name that is given is not empty: an empty one would silently mean a default.
  for (auto [flag, value] : {std::pair{"--data-dir", &o.dataDir}, {"--content-dir", &o.contentDir}, {"--log-file", &o.logFile},
                             {"--scene", &o.scene}, {"--song", &o.song}, {"--report", &o.reportFile},
                             {"--screenshot", &o.screenshotFile}})
    Require(!given(flag) || !value->empty(), "named file, folder, scene or song is empty");
}

}  // namespace

bool CheckCommandLine(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  if (!text.empty()) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t end = text.find('\0', from);
      args.emplace_back(text.substr(from, end - from));
      if (end == std::string_view::npos) break;
      from = end + 1;
    }
  }
  // Few programs are given more; more only slows the fuzzing down.
  if (args.size() > 64) args.resize(64);
  std::string program = "kovo";
  std::vector<char*> argv{program.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  App::Options options;
  std::ostringstream out;
  std::ostringstream err;
  const std::optional<int> exit = App::ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), options, out, err);
  if (exit) {
    if (*exit == 0 && out.str().empty()) Broken(kReader, "ended the run with success and printed nothing");
    if (*exit != 0 && err.str().empty()) Broken(kReader, "refused a command line without a reason");
    return false;
  }
  CheckRunnable(options, args);
  return true;
}

}  // namespace Kovo::Fuzz
