// The app shell's start-up, scene change and menu frames:
// - BM_StartToMenu: the game binary started as a process with `--scene Menu` (arg 0 headless, 1 windowed in
//   a virtual display), until its log says the menu accepts input (StartUpTimer): the wall time from the
//   spawn, and the time the game itself logs since its start.
// - BM_MenuToGame: from the change to "GameScene" asked for a shipped song (as the song list's Play does,
//   its audio loaded on selection) until the game scene's first frame, through the loading screen, at real
//   frame times, headless.
// - BM_MenuFrame: frames of the idle menu in a 540x960 window with SDL's software renderer (a virtual
//   display will do): mean and 99th-percentile duration of a whole frame (update, render, present) and heap
//   allocations per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/boot_scene.h"
#include "app/quick_play.h"
#include "app/start_up_timer.h"
#include "bench/common/allocation_counter.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"
#include "platform/ui/event_system.h"
#include "scenes/game_over.h"
#include "scenes/game_scene.h"
#include "scenes/level_won.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/mode_selection_scene.h"
#include "scenes/settings_scene.h"
#include "scenes/song_list_scene.h"
#include "bench/common/portrait_device.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn hands the child this
// process's environment, including the display that xvfb-run sets.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Kovo;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kSong = "War_Of_Freedom";

// Resolves the running executable through Linux's /proc and goes up two levels:
// /b/bench/shell_bench gives /b. If the link cannot be read the result is an empty path, so "app"
// and "content" are then looked up from the working directory.
fs::path BuildDir() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

// The process id keeps benchmarks running side by side apart. The same name gives the same path
// within one process, so a second call wipes the first caller's folder: its user must be finished
// by then. Failures throw.
fs::path FreshDataDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("kovo_bench_shell_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Nearest-rank percentile, without interpolation; the samples come by value because they are
// sorted here. Five samples with q 0.5 give ceil(2.5) = 3, so index 2, the middle one; q 1.0 gives
// index 4, the largest. There must be at least one sample.
double Percentile(std::vector<double> samples, double q) {
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size())));
  return samples[std::min(samples.size() - 1, rank > 0 ? rank - 1 : 0)];
}

// The scene's name alone is not enough: its EventSystem object must also exist and carry an
// enabled dispatcher. A missing piece at each step counts as "not yet", so this can be polled from
// the very first frame.
bool MenuAcceptsInput(const Platform::World& world) {
  const Platform::Scene* scene = world.ActiveScene();
  if (!scene || scene->Name() != MenuScene::kName) return false;
  const Platform::GameObject* events = scene->FindByName("EventSystem");
  const auto* dispatcher = events ? events->GetComponent<Platform::EventSystem>() : nullptr;
  return dispatcher && dispatcher->IsActiveAndEnabled();
}

// ---- Start-up of the binary ---------------------------------------------------------------------------------

struct StartUp {
  double spawnToMenu = 0;  // wall seconds from the spawn to the log line
  double logged = 0;       // the seconds the game logged
  std::string error;
};

// Runs the game once, reading its stderr through a pipe until the start-up line is complete, then
// ends it. The times mean something only when `error` is empty.
StartUp StartBinary(bool windowed, const fs::path& dataDir) {
  StartUp result;
  const std::string binary = (BuildDir() / "app" / "kovo").string();
  std::vector<std::string> args = {binary, "--scene", "Menu", "--data-dir", dataDir.string(), "--seconds", "20"};
  if (!windowed) args.push_back("--headless");
  // These pointers lead into the strings of `args`, so they are taken only after its last
  // push_back; growing the vector later could move the characters. The list must end with a null.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {0, 0, "no pipe"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both actions run in the child: its stderr becomes the pipe's write end, and it gives up the
  // read end, which belongs to this process.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  // Taken before the spawn, so the cost of creating the process is part of the measured time.
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end, read would never report the end of the stream, and a game
  // that died early would be waited for until the deadline.
  close(pipeFds[1]);
  // posix_spawn returns its error instead of setting errno. Leaving here also keeps a pid of 0
  // from reaching kill below, which would signal this whole process group.
  if (spawned != 0) {
    close(pipeFds[0]);
    return {0, 0, "the game binary could not be started: " + binary};
  }
  std::string text;
  const std::string marker = App::StartUpTimer::kLogLine;
  const auto deadline = start + std::chrono::seconds(20);
  bool found = false;
  while (!found && Clock::now() < deadline) {
    pollfd fd{pipeFds[0], POLLIN, 0};
    // The 100 ms limit lets the loop look at the deadline even when the game logs nothing; a
    // timeout and an interrupted wait both just try again.
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    const size_t at = text.find(marker);
    // A read can end in the middle of the line, so the text is gathered and the newline awaited
    // too; otherwise "1.234" might be parsed as "1.2".
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      result.spawnToMenu = std::chrono::duration<double>(Clock::now() - start).count();
      // stod stops at the first character after the number, and throws if no number follows the
      // marker.
      result.logged = std::stod(text.substr(at + marker.size()));
      found = true;
    }
  }
  // Reached with or without a result. Until waitpid collects it, a child that has already exited
  // keeps its pid, so the signal cannot hit an unrelated process.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipeFds[0]);
  if (!found) result.error = "the menu never accepted input; the game said:\n" + text.substr(0, 2000);
  return result;
}

void BM_StartToMenu(benchmark::State& state) {
  const bool windowed = state.range(0) == 1;
  if (windowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
    // Copied into a string because the name is needed after the video subsystem has been shut
    // down.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // These SDL drivers initialise without a screen, so a successful init does not prove that a
    // window can be shown.
    if (driver == "offscreen" || driver == "dummy") return state.SkipWithError("no display (run it under xvfb-run)");
  }
  // Made once for all the iterations: only the first start finds it empty, later ones find
  // whatever the earlier ones left.
  const fs::path dataDir = FreshDataDir("start");
  std::vector<double> spawn, logged;
  for (auto _ : state) {
    const StartUp run = StartBinary(windowed, dataDir);
    if (!run.error.empty()) return state.SkipWithError(run.error.c_str());
    // With UseManualTime this is the time reported, so ending the child and waiting for it stay
    // out of it.
    state.SetIterationTime(run.spawnToMenu);
    spawn.push_back(run.spawnToMenu);
    logged.push_back(run.logged);
  }
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  state.counters["median_ms"] = Percentile(spawn, 0.5) * 1e3;
  state.counters["max_ms"] = Percentile(spawn, 1.0) * 1e3;
  state.counters["logged_median_ms"] = Percentile(logged, 0.5) * 1e3;
  state.SetLabel(windowed ? "windowed" : "headless");
}
BENCHMARK(BM_StartToMenu)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- A run of the shell in this process ---------------------------------------------------------------------

class ShellRun {
 public:
  // Sets up process-wide paths and logging as well as the world, so runs must follow one another,
  // not overlap. No frame is run here: the caller drives the boot scene to the menu with RunUntil.
  // The device must outlive the run.
  ShellRun(Platform::RenderDevice& device, bool drawEveryFrame) {
    Platform::Log::SetEchoToStderr(false);
    _dataDir = FreshDataDir("run");
    Platform::Application::SetPersistentDataPath(_dataDir.string());
    Platform::Application::SetContentPath((BuildDir() / "content").string());
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    world = std::make_unique<Platform::World>();
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
    _input = Platform::InputSystem::Install(*world, false);
    device.Install(*world);
    device.SetAutoRender(drawEveryFrame);
    GameScene::Register();
    RegisterLevelWonScene();
    RegisterGameOverScene();
    RegisterSongListScene();
    RegisterLoadingScene();
    RegisterMenuScene();
    RegisterModeSelectionScene();
    RegisterSettingsScene();
    App::BootScene::Register(std::nullopt, "en", MenuScene::kName);
    (void)Platform::SceneManager::Instance().LoadSceneAsync(App::BootScene::kName);
  }
  ~ShellRun() {
    // The world goes first, while its data folder still exists; whatever it writes on the way down
    // is then removed with the folder.
    world.reset();
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
    Platform::Log::SetEchoToStderr(true);
  }
  // Frames at real frame times until `done` (true) or `seconds` have passed (false).
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    auto last = Clock::now();
    while (Clock::now() < deadline) {
      if (done()) return true;
      const auto now = Clock::now();
      // The step is the measured time since the last frame, capped at 0.1 s: after a frame that
      // blocked for 0.8 s the world advances by 0.1 s only.
      world->RunFrame(std::min(std::chrono::duration<double>(now - last).count(), 0.1));
      last = now;
      // Leaves processor time to other threads between frames; it also adds at least half a
      // millisecond per frame to the time BM_MenuToGame measures.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // One last look, so a condition met by the final frame before the deadline still counts.
    return done();
  }

  std::unique_ptr<Platform::World> world;

 private:
  fs::path _dataDir;
  std::shared_ptr<Platform::InputSystem> _input;
};

std::unique_ptr<Platform::RenderDevice> HeadlessDevice(benchmark::State& state) {
  std::string error;
  Platform::RenderDeviceOptions options;
  options.headless = true;
  auto device = Platform::RenderDevice::Create(options, error);
  if (!device) state.SkipWithError(error.c_str());
  return device;
}

void BM_MenuToGame(benchmark::State& state) {
  auto device = HeadlessDevice(state);
  if (!device) return;
  std::vector<double> samples;
  for (auto _ : state) {
    // Each iteration boots a new shell on the shared device, and none of that is timed.
    ShellRun run(*device, false);
    if (!run.RunUntil([&] { return MenuAcceptsInput(*run.world); }, 30)) return state.SkipWithError("the menu never came");
    // The song list's Play: the song's audio is in (loaded on selection), then the change is asked for.
    App::QuickPlay::Request request;
    request.code = kSong;
    request.difficulty = 2;
    auto& play = Platform::GameObject::Create("Play").AddComponent<App::QuickPlay>(std::move(request));
    // Waits for the request to leave both pending states, whatever the outcome; the check after it
    // accepts Started alone, so a failed load is not measured.
    if (!run.RunUntil([&] { return play.status() != App::QuickPlay::Status::Waiting &&
                                   play.status() != App::QuickPlay::Status::LoadingAudio; }, 30) ||
        play.status() != App::QuickPlay::Status::Started)
      return state.SkipWithError("the song could not be started");
    const auto start = Clock::now();
    auto inGame = [&] {
      const Platform::Scene* scene = run.world->ActiveScene();
      return scene && scene->Name() == GameScene::kName && scene->FindByName("EventSystem") != nullptr;
    };
    if (!run.RunUntil(inGame, 30)) return state.SkipWithError("the game scene never came");
    // RunUntil checks before it runs a frame, so it returned without running one after the scene
    // was found.
    run.world->RunFrame(kFrame);  // its first frame
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
  }
  state.counters["median_ms"] = Percentile(samples, 0.5) * 1e3;
  state.counters["max_ms"] = Percentile(samples, 1.0) * 1e3;
}
BENCHMARK(BM_MenuToGame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  auto device = KovoBench::PortraitWindow(state, "Kovo menu benchmark");
  if (!device) return;
  ShellRun run(*device, true);
  if (!run.RunUntil([&] { return MenuAcceptsInput(*run.world); }, 30)) return state.SkipWithError("the menu never came");
  // Past the opening animations, the coin balance and the music's start.
  for (int i = 0; i < 60 * 3; ++i) run.world->RunFrame(kFrame);
  std::vector<double> samples;
  // Reserved up front so that push_back does not allocate inside the loop and add to the count of
  // the frames.
  samples.reserve(static_cast<size_t>(state.max_iterations) + 1);
  const long allocationsBefore = KovoBench::AllocationCount();
  for (auto _ : state) {
    const auto start = Clock::now();
    run.world->RunFrame(kFrame);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    samples.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  // Read before the statistics, since each Percentile call copies the samples to the heap.
  const long allocations = KovoBench::AllocationCount() - allocationsBefore;
  double sum = 0;
  for (double s : samples) sum += s;
  state.counters["mean_ms"] = sum / static_cast<double>(samples.size()) * 1e3;
  state.counters["p50_ms"] = Percentile(samples, 0.50) * 1e3;
  state.counters["p99_ms"] = Percentile(samples, 0.99) * 1e3;
  state.counters["max_ms"] = Percentile(samples, 1.0) * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
  state.SetLabel(device->DriverName());
}
// 3000 frames of 1/60 s are 50 s of menu time; the 99th percentile is then the 2970th fastest
// frame, with 30 at or above it.
BENCHMARK(BM_MenuFrame)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
