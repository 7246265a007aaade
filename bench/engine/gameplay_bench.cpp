// A dense song played headless by the autoplay driver on the real gameplay stage: the cost of one frame
// (the whole frame loop: music clock, engine, spawner, note views, judge, buttons, offline audio) as its
// mean and 99th percentile after warm-up, the heap allocations per frame in steady state, and the time to
// load and order the chart when a game starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "data/session_data.h"
#include "engine/autoplay_driver.h"
#include "engine/configurator.h"
#include "engine/game_engine.h"
#include "engine/songs_data/chart_loader.h"
#include "engine/songs_data/song_data_base.h"
#include "engine/songs_data/track_info.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "scenes/gameplay_stage.h"

namespace {

using namespace Kovo;

constexpr float kNotesPerSecond = 10;
constexpr int kNotes = 6000;
constexpr float kSongSeconds = kNotes / kNotesPerSecond + 5;

// Ten notes a second over the three strings, repeating each second: taps, a hold, a chain of three notes
// across the strings, a star note.
std::string DenseChart() {
  struct Slot {
    int lane;
    const char* type;
    float duration;
    int link;  // offset to the next chain note, 0 for none
  };
  const Slot pattern[10] = {{0, "Normal", 0, 0},    {1, "Normal", 0, 0},    {2, "Normal", 0, 0},
                            {0, "Large", 0.3f, 0},  {1, "Connected", 0, 1}, {2, "Node", 0, 1},
                            {1, "Node", 0, 0},      {0, "Normal", 0, 0},    {2, "Star", 0, 0},
                            {1, "Normal", 0, 0}};
  std::string blocks[3];
  for (int i = 0; i < kNotes; ++i) {
    const Slot& slot = pattern[i % 10];
    const int id = i + 1;
    std::string& block = blocks[slot.lane];
    if (!block.empty()) block += ",";
    block += "{\"id\":" + std::to_string(id) + ",\"time\":" + std::to_string(1.0 + i / kNotesPerSecond) +
             ",\"type\":\"" + slot.type + "\",\"duration\":" + std::to_string(slot.duration) +
             ",\"attribute\":\"None\",\"noteIdTo\":\"" + std::to_string(slot.link ? id + slot.link : 0) + "\"}";
  }
  std::string text = R"({"internalCode":"BENCH","arrDifficulties":[{"name":"Medium","arrStrings":[)";
  for (int lane = 0; lane < 3; ++lane)
    text += std::string(lane ? "," : "") + "{\"stringPos\":" + std::to_string(lane) + ",\"arrNotes\":[" + blocks[lane] + "]}";
  return text + "]}]}";
}

const std::string& Chart() {
  static const std::string chart = DenseChart();
  return chart;
}

void BM_LoadAndOrderDenseChart(benchmark::State& state) {
  for (auto _ : state) {
    auto track = Engine::SongsData::ChartLoader::Load(Chart());
    track->GetDifficulty(Engine::SongsData::Difficulties::Medium).SortByTime();
    benchmark::DoNotOptimize(track);
  }
  state.counters["notes"] = kNotes;
}
BENCHMARK(BM_LoadAndOrderDenseChart)->Unit(benchmark::kMillisecond);

// The game scene of a dense song with the autoplay driver, playing.
class DenseSong {
 public:
  DenseSong() {
    Platform::Log::SetEchoToStderr(false);
    Platform::AudioMixer::Install(world, Platform::AudioOutputMode::Offline);
    std::vector<Engine::Config::Configurator::GameConfigInit> init = {
        {Engine::Config::Configurator::EditionName(), std::make_shared<Engine::Config::GameConfig>()}};
    Platform::GameObject::Create("Configurator").AddComponent<Engine::Config::Configurator>(std::move(init));
    SessionData& session = Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
    database = std::make_unique<Engine::SongsData::SongDataBase>(
        R"({"arrTracks": [{"code": "BENCH", "name": "Bench", "song": "bench"}]})",
        std::vector<Engine::SongsData::SongDataBase::NamedText>{{"bench", Chart()}});
    database->SetInstance();
    const int rate = 8000;
    session.clipSongSelected = Platform::AudioClip::Create(
        "silence", std::vector<float>(static_cast<size_t>(kSongSeconds * rate), 0.0f), 1, rate);
    session.codeSelectedSong = "BENCH";
    session.selectedDifficulty = static_cast<int>(Engine::SongsData::Difficulties::Medium);
    session.SpeedSliderValue = 0.5f;
    GameplayStageOptions options;
    options.autoplay = true;
    stage = BuildGameplayStage(options);
    stage.engine->StartGame();
    world.RunFrame(1.0 / 60);
    stage.engine->StartPlay();
  }
  ~DenseSong() { Platform::Log::SetEchoToStderr(true); }

  Platform::World world;
  std::unique_ptr<Engine::SongsData::SongDataBase> database;
  GameplayStage stage;
};

void BM_DenseSongFrame(benchmark::State& state) {
  DenseSong song;
  // Warm-up: the pools grow to the most views live at once, special mode comes and goes.
  for (int i = 0; i < 60 * 20; ++i) song.world.RunFrame(1.0 / 60);
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations) + 1);
  const long allocationsBefore = KovoBench::AllocationCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    song.world.RunFrame(1.0 / 60);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    samples.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  const long allocations = KovoBench::AllocationCount() - allocationsBefore;
  if (song.stage.engine->ActualState() != GameEngine::GameState::PLAYING || song.stage.engine->NotesMisses() != 0)
    state.SkipWithError("the song did not play through without a miss");
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double s : samples) sum += s;
  const size_t p99 = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1);
  state.counters["mean_ms"] = sum / static_cast<double>(samples.size()) * 1e3;
  state.counters["p99_ms"] = sorted[p99] * 1e3;
  state.counters["max_ms"] = sorted.back() * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(samples.size());
  state.counters["live_views"] = static_cast<double>(song.stage.engine->notesSpawner().notesUsed().size());
  state.counters["score"] = song.stage.engine->Score();
}
BENCHMARK(BM_DenseSongFrame)->Iterations(30000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
