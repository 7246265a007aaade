// Loading a dense chart: the parse and chain linking that run when a song is first played.
#include <benchmark/benchmark.h>

#include <string>

#include "songs_data/chart_loader.h"

namespace {

using Kovo::Engine::SongsData::ChartLoader;

// One difficulty of `count` notes, 12 per second, over the three strings, with a chain of three notes
// crossing strings every 10 notes, a hold every 7 and stage effects sprinkled in.
std::string DenseChart(int count) {
  const char* attributes[] = {"None", "None", "None", "Splash", "Drum", "None", "Fire", "Explotion"};
  std::string blocks[3];
  for (int i = 0; i < count; ++i) {
    int id = i + 1;
    int lane = (i * 7 / 3) % 3;
    bool chainStart = i % 10 == 0 && i + 2 < count;
    bool chainMiddle = i % 10 == 1 && i + 1 < count;
    std::string to = chainStart || chainMiddle ? std::to_string(id + 1) : "0";
    const char* type = chainStart || chainMiddle || i % 10 == 2 ? "Connected" : (i % 7 == 3 ? "Large" : (i % 50 == 5 ? "Star" : "Normal"));
    std::string& block = blocks[lane];
    if (!block.empty()) block += ",";
    block += "{\"id\":" + std::to_string(id) + ",\"time\":" + std::to_string(1.0 + i / 12.0) + ",\"type\":\"" + type +
             "\",\"duration\":" + (i % 7 == 3 ? "0.4" : "0") + ",\"attribute\":\"" + attributes[i % 8] +
             "\",\"noteIdTo\":\"" + to + "\"}";
  }
  std::string text = R"({"internalCode":"BENCH","arrDifficulties":[{"name":"Legend","arrStrings":[)";
  for (int lane = 0; lane < 3; ++lane)
    text += std::string(lane ? "," : "") + "{\"stringPos\":" + std::to_string(lane) + ",\"arrNotes\":[" + blocks[lane] + "]}";
  return text + "]}]}";
}

void BM_LoadDenseChart(benchmark::State& state) {
  const std::string text = DenseChart(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto track = ChartLoader::Load(text);
    benchmark::DoNotOptimize(track);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadDenseChart)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
