// The song list ("ClassicMusicSelection") with a catalogue of 1,000 songs, drawn by SDL's software renderer
// into a 540x960 window (a virtual display will do; without one, the same size offscreen):
// - BM_OpenList: from asking for the scene to the end of its first drawn frame (building 1,000 rows, their
//   texts and the layout). Target: under 100 ms.
// - BM_ScrollFrame: whole frames while the list scrolls at a steady, fast pace, over rows seen for the first
//   time (0: their texts are made as they come into view) or seen before (1), then BM_IdleFrame, frames
//   while nothing moves: mean and 99th-percentile duration, and heap allocations per frame. Targets: 99th
//   percentile under 8 ms; no allocation per idle frame (nor per frame over rows seen before).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "data/song_info.h"
#include "songs_data/song_data_base.h"
#include "localization/localization_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"
#include "platform/ui/scroll_view.h"
#include "scenes/song_list_scene.h"
#include "screens/song_list/song_list_controller.h"

namespace {

namespace fs = std::filesystem;
using namespace Kovo;

constexpr double kFrame = 1.0 / 60;
constexpr int kSongs = 1000;

std::string ContentDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "content").string();
}

// A catalogue of many songs with varied names, genres and lengths, some of them still to download.
std::string Catalogue(int songs) {
  static const char* genres[] = {"Rock", "Metal", "Pop", "Blues", "Electronic", "Funk", "Punk"};
  std::string list = R"({"arrTracks": [{"code": "Tutorial_Song", "name": "First Steps", "song": "tutorial"})";
  for (int i = 0; i < songs; ++i) {
    list += R"(, {"code": "Song_)" + std::to_string(i) + R"(", "name": "Song number )" + std::to_string(i) +
            R"(", "song": "song_)" + std::to_string(i) + R"(", "duration": )" + std::to_string(90 + i % 200) +
            R"(, "style": ")" + genres[i % 7] + "\"" + (i % 5 == 4 ? R"(, "toDownload": true)" : "") + "}";
  }
  return list + "]}";
}

class ListRun {
 public:
  explicit ListRun(Platform::RenderDevice& device) {
    Platform::Log::SetEchoToStderr(false);
    _dataDir = fs::temp_directory_path() / ("kovo_bench_song_list_" + std::to_string(::getpid()));
    fs::remove_all(_dataDir);
    Platform::Application::SetPersistentDataPath(_dataDir.string());
    Platform::Application::SetContentPath(ContentDir());
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "QwErTyUiOpAsDfGhJkLzXcVbNm");
    world = std::make_unique<Platform::World>();
    Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
    _input = Platform::InputSystem::Install(*world, false);
    device.Install(*world);
    {
      Platform::World::ConstructionScope scope(*world);
      auto& language = Platform::GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
      language.m_JsonLang = LocalizationManager::ShippedLanguageFiles();
      language.m_ForceLang = true;
      language.m_LangTest = "en";
      SaveData::Options options;
      options.directory = _dataDir.string();
      options.encipher = false;
      options.flushToDisk = false;
      SaveData& save = Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
      // Bests on every third song, so the rows show scores and stars.
      for (int i = 0; i < kSongs; i += 3) {
        SongInfo info;
        info.code = "Song_" + std::to_string(i);
        info.score = {1000 + i, 0, 0};
        info.stars = {1 + i % 3, 0, 0};
        save.SaveTrackInfo(info);
      }
      Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
    }
    world->RunFrame(kFrame);
    _database = std::make_shared<Engine::SongsData::SongDataBase>(Catalogue(kSongs),
                                                                  std::vector<Engine::SongsData::SongDataBase::NamedText>{});
    _database->SetInstance();
    Platform::SceneManager::Register(SongListScene::kName, [this](Platform::Scene&) { list = BuildSongListScene(); });
  }
  ~ListRun() {
    world.reset();
    _database.reset();
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
    Platform::Log::SetEchoToStderr(true);
  }
  // Asks for the list and runs frames until its first frame has been drawn; the seconds that took.
  double Open() {
    const auto start = std::chrono::steady_clock::now();
    auto load = Platform::SceneManager::Instance().LoadSceneAsync(SongListScene::kName);
    for (int i = 0; i < 600 && !(load && load->IsDone() && Active()); ++i) world->RunFrame(kFrame);
    world->RunFrame(kFrame);  // the frame that shows it
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  bool Active() const {
    const Platform::Scene* active = world->ActiveScene();
    return active && active->Name() == SongListScene::kName;
  }

  std::unique_ptr<Platform::World> world;
  SongListScene list;

 private:
  fs::path _dataDir;
  std::shared_ptr<Platform::InputSystem> _input;
  std::shared_ptr<Engine::SongsData::SongDataBase> _database;
};

std::unique_ptr<Platform::RenderDevice> Window(benchmark::State& state) {
  std::string error;
  Platform::RenderDeviceOptions options;
  options.width = 540;
  options.height = 960;
  options.software = true;
  options.resizable = false;
  options.title = "Kovo song list benchmark";
  const bool display = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetCurrentVideoDriver() &&
                       std::string(SDL_GetCurrentVideoDriver()) != "offscreen" &&
                       std::string(SDL_GetCurrentVideoDriver()) != "dummy";
  if (!display) options.headless = true;
  auto device = Platform::RenderDevice::Create(options, error);
  if (!device) state.SkipWithError(error.c_str());
  else state.SetLabel(device->DriverName() + (display ? "" : " (offscreen)"));
  return device;
}

struct FrameFigures {
  std::vector<double> samples;
  long allocations = 0;
};

void Report(benchmark::State& state, const FrameFigures& f) {
  std::vector<double> sorted = f.samples;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double s : sorted) sum += s;
  auto percentile = [&](double q) {
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0)] * 1e3;
  };
  state.counters["mean_ms"] = sum / static_cast<double>(sorted.size()) * 1e3;
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["max_ms"] = sorted.back() * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(f.allocations) / static_cast<double>(sorted.size());
}

void BM_OpenList(benchmark::State& state) {
  auto device = Window(state);
  if (!device) return;
  ListRun run(*device);
  double rows = 0;
  for (auto _ : state) {
    const double seconds = run.Open();
    if (!run.Active()) return state.SkipWithError("the list never showed");
    state.SetIterationTime(seconds);
    rows = static_cast<double>(run.list.controller->Rows().size());
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenList)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frames of the open list; `scrolling` moves it a steady step each frame, top to bottom and back. With
// `warm`, the whole list has been scrolled through once before: every row has been drawn, so its texts are
// made, and what is left is the frame's own work.
void Frames(benchmark::State& state, bool scrolling, bool warm) {
  auto device = Window(state);
  if (!device) return;
  ListRun run(*device);
  run.Open();
  if (!run.Active()) return state.SkipWithError("the list never showed");
  for (int i = 0; i < 60; ++i) run.world->RunFrame(kFrame);  // settled: labels made, pictures uploaded
  Platform::ScrollView& scroll = *run.list.scroll;
  // 36 rows a second, six or seven screens' worth: a fast flick, so new rows keep coming into view.
  const float step = 36.0f / static_cast<float>(kSongs) / 60.0f;
  if (warm) {
    for (float p = 1; p > 0; p -= 5.0f / static_cast<float>(kSongs)) {
      scroll.SetVerticalNormalizedPosition(p);
      run.world->RunFrame(kFrame);
    }
    scroll.SetVerticalNormalizedPosition(1);
    for (int i = 0; i < 10; ++i) run.world->RunFrame(kFrame);
  }
  float position = 1, direction = -1;
  FrameFigures figures;
  figures.samples.reserve(static_cast<size_t>(state.max_iterations) + 1);
  const long before = KovoBench::AllocationCount();
  for (auto _ : state) {
    if (scrolling) {
      position += direction * step;
      if (position <= 0 || position >= 1) direction = -direction;
      scroll.SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
    }
    const auto start = std::chrono::steady_clock::now();
    run.world->RunFrame(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.samples.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  figures.allocations = KovoBench::AllocationCount() - before;
  Report(state, figures);
}

// Argument 0: rows come into view for the first time; 1: every row has been drawn before.
void BM_ScrollFrame(benchmark::State& state) { Frames(state, true, state.range(0) == 1); }
void BM_IdleFrame(benchmark::State& state) { Frames(state, false, false); }
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
