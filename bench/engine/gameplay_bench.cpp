// A dense song played headless by the autoplay driver on the real gameplay stage: the cost of one frame
// (the whole frame loop: music clock, engine, spawner, note views, judge, buttons, offline audio) as its
// mean and 99th percentile after warm-up, the heap allocations per frame in steady state, and the time to
// load and order the chart when a game starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "bench/engine/song_stage.h"
#include "engine/gameplay/game_engine.h"
#include "songs_data/chart_loader.h"
#include "songs_data/track_info.h"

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
  std::vector<KovoBench::ChartNote> notes;
  notes.reserve(kNotes);
  for (int i = 0; i < kNotes; ++i) {
    const Slot& slot = pattern[i % 10];
    const int id = i + 1;
    notes.push_back({id, slot.lane, 1.0 + i / kNotesPerSecond, slot.type, slot.duration, slot.link ? id + slot.link : 0});
  }
  return KovoBench::ChartText(notes, "Medium");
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

void BM_DenseSongFrame(benchmark::State& state) {
  KovoBench::SongStage song(Chart(), kSongSeconds, static_cast<int>(Engine::SongsData::Difficulties::Medium));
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
