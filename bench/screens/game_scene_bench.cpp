// The whole game scene (stage, stage effects, HUD) playing the shipped three-minute song "War_Of_Freedom" on
// Legend with the autoplay driver, started as `kovo --song` starts it:
// - BM_HeadlessSong: the song from the first frame of the scene to its win, headless with no picture
//   drawn, as `kovo --headless --report` runs it: wall time, and how many times faster than the song.
// - BM_WindowedFrame: frames in a 540x960 window (a virtual display will do) with SDL's software renderer
//   (argument 0) or the default accelerated one (1; under a virtual display that is OpenGL drawn by the
//   CPU): mean and 99th-percentile duration of a whole frame (update, render, present) in mid-song, and
//   heap allocations per frame. In software it also reports the pixels filled (in screens' worth) by the
//   world and the interface, and how often the world's stable start (clear, board, strings) was copied
//   back instead of drawn (kept_restores) and kept anew (kept_snapshots).
#include <SDL.h>
#include <benchmark/benchmark.h>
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
#include "bench/common/allocation_counter.h"
#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas_renderer.h"
#include "scenes/game_over.h"
#include "scenes/game_scene.h"
#include "scenes/level_won.h"
#include "screens/ingame/ui_controller.h"
#include "bench/common/portrait_device.h"

namespace {

namespace fs = std::filesystem;
using namespace Kovo;

constexpr const char* kSong = "War_Of_Freedom";
constexpr int kDifficulty = 3;
constexpr double kFrame = 1.0 / 60;

// The content folder the build puts beside this program's folder (build/<preset>/content).
std::string ContentDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "content").string();
}

// A run of the game from its start, up to the game scene with the song loaded and counting in.
class GameRun {
 public:
  explicit GameRun(bool drawEveryFrame, Platform::RenderDevice& device) {
    Platform::Log::SetEchoToStderr(false);
    _dataDir = fs::temp_directory_path() / ("kovo_bench_screens_" + std::to_string(::getpid()));
    fs::remove_all(_dataDir);
    Platform::Application::SetPersistentDataPath(_dataDir.string());
    Platform::Application::SetContentPath(ContentDir());
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    world = std::make_unique<Platform::World>();
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
    _input = Platform::InputSystem::Install(*world, false);
    device.Install(*world);
    device.SetAutoRender(drawEveryFrame);
    GameScene::Register();
    RegisterLevelWonScene();
    RegisterGameOverScene();
    App::QuickPlay::Request request;
    request.code = kSong;
    request.difficulty = kDifficulty;
    request.autoplay = true;
    request.onFinished = [this](bool started, const std::string& why) {
      _started = started;
      _error = why;
    };
    App::BootScene::Register(std::move(request));
    (void)Platform::SceneManager::Instance().LoadSceneAsync(App::BootScene::kName);
    // Loading runs on background threads; the game's clock waits for it, as the headless game's does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!InGame() && std::chrono::steady_clock::now() < until) {
      world->RunFrame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~GameRun() {
    world.reset();
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
    Platform::Log::SetEchoToStderr(true);
  }
  bool InGame() const {
    const Platform::Scene* active = world->ActiveScene();
    return active && active->Name() == GameScene::kName;
  }
  const std::string& Error() const { return _error; }
  bool Won() const {
    const UIController* hud = UIController::Instance();
    return hud && hud->IsLeaving() && hud->LeavingFor() == "LevelWon";
  }
  static float SongSeconds() {
    const SessionData* session = SessionData::Instance();
    return session && session->clipSongSelected ? session->clipSongSelected->length() : 0;
  }

  std::unique_ptr<Platform::World> world;

 private:
  fs::path _dataDir;
  std::shared_ptr<Platform::InputSystem> _input;
  std::optional<bool> _started;
  std::string _error;
};

void BM_HeadlessSong(benchmark::State& state) {
  std::string error;
  Platform::RenderDeviceOptions options;
  options.headless = true;
  auto device = Platform::RenderDevice::Create(options, error);
  if (!device) return state.SkipWithError(error.c_str());
  double songSeconds = 0, wall = 0;
  long frames = 0;
  for (auto _ : state) {
    GameRun run(false, *device);
    if (!run.InGame()) return state.SkipWithError(("the song didn't start: " + run.Error()).c_str());
    songSeconds = GameRun::SongSeconds();
    const auto start = std::chrono::steady_clock::now();
    frames = 0;
    while (!run.Won() && frames < 60 * 600) {
      run.world->RunFrame(kFrame);
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!run.Won()) return state.SkipWithError("the song was not won");
    state.SetIterationTime(seconds);
    wall += seconds;
  }
  const double meanWall = wall / static_cast<double>(state.iterations());
  state.counters["song_s"] = songSeconds;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["wall_s"] = meanWall;
  state.counters["x_realtime"] = songSeconds / meanWall;
}
BENCHMARK(BM_HeadlessSong)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowedFrame(benchmark::State& state) {
  auto device = KovoBench::PortraitWindow(state, "Kovo frame benchmark", state.range(0) == 0);
  if (!device) return;
  GameRun run(true, *device);
  if (!run.InGame()) return state.SkipWithError(("the song didn't start: " + run.Error()).c_str());
  // Past the countdown and into the song: the pools have grown, pictures are uploaded, labels rasterised.
  for (int i = 0; i < 60 * 20; ++i) run.world->RunFrame(kFrame);
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations) + 1);
  double worldPixels = 0, worldQuads = 0, interfacePixels = 0;
  const long allocationsBefore = KovoBench::AllocationCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.world->RunFrame(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    samples.push_back(seconds);
    state.SetIterationTime(seconds);
    interfacePixels += static_cast<double>(Platform::CanvasRenderer::LastPixelsFilled());
    for (const Platform::Camera* camera : Platform::Camera::AllCameras()) {
      worldPixels += static_cast<double>(camera->LastPixelsFilled());
      worldQuads += camera->LastQuads();
    }
  }
  const long allocations = KovoBench::AllocationCount() - allocationsBefore;
  if (!GameEngine::instance() || GameEngine::instance()->NotesMisses() != 0)
    return state.SkipWithError("the song did not play on without a miss");
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double s : samples) sum += s;
  auto percentile = [&](double q) {
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0)] * 1e3;
  };
  state.counters["mean_ms"] = sum / static_cast<double>(samples.size()) * 1e3;
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p90_ms"] = percentile(0.90);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["max_ms"] = sorted.back() * 1e3;
  // Overdraw of the world as the software path fills it, in screens' worth of pixels.
  state.counters["world_screens"] = worldPixels / static_cast<double>(samples.size()) / (540.0 * 960.0);
  for (const Platform::Camera* camera : Platform::Camera::AllCameras()) {
    state.counters["kept_restores"] = static_cast<double>(camera->Output().Cache().Restores());
    state.counters["kept_snapshots"] = static_cast<double>(camera->Output().Cache().Snapshots());
  }
  state.counters["interface_screens"] = interfacePixels / static_cast<double>(samples.size()) / (540.0 * 960.0);
  state.counters["world_quads"] = worldQuads / static_cast<double>(samples.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
  state.SetLabel(device->DriverName());
}
BENCHMARK(BM_WindowedFrame)->Arg(0)->Arg(1)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
