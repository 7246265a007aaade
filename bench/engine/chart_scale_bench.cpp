// How the cost of a whole headless play grows with the notes of its chart: one iteration builds the gameplay
// stage, loads the chart and lets the autoplay driver play the song to its end, frame by frame (the whole
// frame loop: music clock, engine, spawner, note views, judge, buttons, offline audio). A chart that costs
// the same per note whatever its size shows `ns_per_note` flat across 3k, 30k and 100k notes.
//
// Charts (argument 0), over a song of the tutorial's length unless said otherwise:
//   0 plain  taps evenly spread over the song, string after string;
//   1 long   holds instead, each half as long as the gap to the next note of its string;
//   2 chain  chains of every note of each second of the song, each step onto the next string (the
//            longer the chart, the longer its chains, so a chain note stays as long on screen);
//   3 dense  every note on one string, 0.1 ms apart (a song just long enough for them).
// Argument 1 is the number of notes. `ns_per_note` is the processor time of the run divided by its notes
// (processor time, so that other work on a shared machine does not count); the reported time is the wall
// time. A run longer than KOVO_BENCH_RUN_CAP seconds of wall time (120 by default) is stopped and reported
// as an error, so a chart that does not scale cannot hang the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/engine/song_stage.h"
#include "engine/gameplay/game_engine.h"
#include "songs_data/chart_enums.h"

namespace {

using namespace Kovo;
using KovoBench::ChartNote;

enum Kind { kPlain = 0, kLong = 1, kChain = 2, kDense = 3 };

// The tutorial song's length (96 beats at 80 beats a minute); notes lie between 1 s and 1 s before its end.
constexpr double kSongSeconds = 72;
constexpr double kFirstNote = 1;
constexpr double kDenseGap = 0.0001;

double SongSeconds(Kind kind, int count) {
  if (kind == kDense) return kFirstNote + count * kDenseGap + 3;
  return kSongSeconds;
}

std::vector<ChartNote> Notes(Kind kind, int count) {
  std::vector<ChartNote> notes;
  notes.reserve(static_cast<size_t>(count));
  const double gap = kind == kDense ? kDenseGap : (kSongSeconds - 2 * kFirstNote) / count;
  for (int i = 0; i < count; ++i) {
    ChartNote note;
    note.id = i + 1;
    note.lane = kind == kDense ? 1 : i % 3;
    note.time = kFirstNote + i * gap;
    switch (kind) {
      case kLong:
        note.type = "Large";
        note.duration = gap * 3 / 2;  // half the gap to the next note on the same string
        break;
      case kChain: {
        // A chain ends where the next note falls in another whole second of the song.
        const auto second = [&](int index) { return static_cast<int>(kFirstNote + index * gap); };
        note.type = i > 0 && second(i - 1) == second(i) ? "Node" : "Connected";
        if (i + 1 < count && second(i + 1) == second(i)) note.noteIdTo = note.id + 1;
        break;
      }
      case kPlain:
      case kDense:
        break;
    }
    notes.push_back(note);
  }
  return notes;
}

const std::string& Chart(Kind kind, int count) {
  static std::map<std::pair<int, int>, std::string> charts;
  auto [it, added] = charts.try_emplace({kind, count});
  if (added) it->second = KovoBench::ChartText(Notes(kind, count), "Easy");
  return it->second;
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double RunCapSeconds() {
  const char* text = std::getenv("KOVO_BENCH_RUN_CAP");
  const double cap = text ? std::atof(text) : 0;
  return cap > 0 ? cap : 120;
}

void BM_WholeSongPerNote(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const std::string& chart = Chart(kind, count);
  const double cap = RunCapSeconds();
  const auto easy = static_cast<int>(Engine::SongsData::Difficulties::Easy);
  std::vector<double> frames;
  double total = 0;
  long long notesPlayed = 0;
  size_t views = 0;
  size_t components = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    KovoBench::SongStage song(chart, static_cast<float>(SongSeconds(kind, count)), easy);
    frames.clear();
    bool capped = false;
    while (!song.Finished()) {
      const auto before = std::chrono::steady_clock::now();
      song.RunFrame();
      const auto after = std::chrono::steady_clock::now();
      frames.push_back(std::chrono::duration<double>(after - before).count());
      if (std::chrono::duration<double>(after - start).count() > cap) {
        capped = true;
        break;
      }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = ProcessorSeconds() - processorStart;
    state.SetIterationTime(seconds);
    if (capped) {
      const std::string message = "did not finish in " + std::to_string(static_cast<int>(cap)) + " s";
      state.SkipWithError(message.c_str());
      break;
    }
    total += processor;
    const auto* combo = song.stage.engine->comboCountContainer();
    const NotesSpawner& spawner = song.stage.engine->notesSpawner();
    components = song.world.ComponentCount();
    views = spawner.PoolSizeNormal() + spawner.PoolSizeLarge() + spawner.PoolSizeConnected();
    notesPlayed = 0;
    if (combo)
      for (int hits : combo->GetNoteHits()) notesPlayed += hits;
  }
  if (frames.empty() || state.iterations() == 0) return;
  std::sort(frames.begin(), frames.end());
  const size_t p99 =
      std::min(frames.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(frames.size()))) - 1);
  const double runs = static_cast<double>(state.iterations());
  state.counters["notes"] = count;
  state.counters["ns_per_note"] = total / runs / count * 1e9;
  state.counters["frame_p99_ms"] = frames[p99] * 1e3;
  state.counters["frame_max_ms"] = frames.back() * 1e3;
  state.counters["hits"] = static_cast<double>(notesPlayed);
  // The most views live at once (the pools only grow).
  state.counters["views"] = static_cast<double>(views);
  // Components the frame loop walks at the end.
  state.counters["components"] = static_cast<double>(components);
}

void Charts(benchmark::internal::Benchmark* b) {
  for (int kind : {kPlain, kLong, kChain})
    for (int count : {3000, 30000, 100000}) b->Args({kind, count});
  for (int count : {5000, 30000, 100000}) b->Args({kDense, count});
}
BENCHMARK(BM_WholeSongPerNote)->Apply(Charts)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
