// Start-up cost of the song database: from asking the content system for it (catalogue read included) to the
// published database, for the shipped song set's size and for a catalogue four times larger; the parse alone;
// and the allocations of an idle frame once the content and network systems are installed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bench/common/allocation_counter.h"
#include "songs_data/song_data_base.h"
#include "platform/content/content_catalog.h"
#include "platform/content/content_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/web_request.h"
#include "songs/game_content_loaders.h"
#include "songs_data/song_data_base_reader.h"

namespace {

namespace fs = std::filesystem;
using Kovo::Engine::SongsData::SongDataBase;

// A chart of about three minutes: notes on all three strings per difficulty, some held and chained.
std::string Chart(int song, const int (&counts)[4]) {
  static const char* kNames[] = {"Easy", "Medium", "Hard", "Legend"};
  nlohmann::json difficulties = nlohmann::json::array();
  for (int d = 0; d < 4; ++d) {
    nlohmann::json strings = nlohmann::json::array();
    for (int s = 0; s < 3; ++s) {
      nlohmann::json notes = nlohmann::json::array();
      // Deals the notes out to the strings in turn: string 0 gets i = 0, 3, 6, string 1 gets 1, 4,
      // 7. Ids therefore stay unique within a difficulty. Times spread over 180 seconds after a 2
      // second lead-in: with 300 notes the step is 0.6 s, so i = 1 falls at 2.6 s. A chained note
      // names id i + 4, three places on and so on the same string: id 1 points to id 4.
      for (int i = s; i < counts[d]; i += 3)
        notes.push_back({{"id", i + 1}, {"time", 2.0 + i * 180.0 / counts[d]}, {"type", i % 11 == 0 ? "Large" : "Normal"},
                         {"duration", i % 11 == 0 ? 0.75 : 0.0}, {"attribute", i % 7 == 0 ? "Fire" : "None"},
                         {"noteIdTo", i % 13 == 0 ? std::to_string(i + 4) : "0"}});
      strings.push_back({{"stringPos", s}, {"arrNotes", std::move(notes)}});
    }
    difficulties.push_back({{"name", kNames[d]}, {"arrStrings", std::move(strings)}});
  }
  // Returned as text, since the database takes each chart as a named string.
  return nlohmann::json{{"internalCode", "song" + std::to_string(song)}, {"arrDifficulties", std::move(difficulties)}}.dump();
}

// A content folder holding a song database of `songs` songs.
struct ContentFolder {
  fs::path root;
  size_t databaseBytes = 0;
  explicit ContentFolder(int songs) {
    // The process id keeps parallel runs apart. Two folders with the same song count in one
    // process would share this path, and the first to be destroyed would delete it for both.
    root = fs::temp_directory_path() / ("kovo_bench_content_" + std::to_string(::getpid()) + "_" + std::to_string(songs));
    fs::create_directories(root / "bundles/songdatabase");
    nlohmann::ordered_json catalogue = {{"arrTracks", nlohmann::ordered_json::array()}};
    std::vector<SongDataBase::NamedText> charts;
    // Notes per difficulty, 3400 for each song, so 12 songs hold 40800.
    const int counts[4] = {300, 600, 1000, 1500};
    for (int i = 0; i < songs; ++i) {
      std::string song = "song_" + std::to_string(i);
      catalogue["arrTracks"].push_back({{"code", "Code_" + std::to_string(i)}, {"name", "Song " + std::to_string(i)},
                                        {"song", song}, {"duration", 185.5}, {"durationString", "3:05"},
                                        {"style", "Rock"}, {"toDownload", i % 3 == 0}});
      // The name must equal the track's "song" value above, as both come from the same string.
      charts.push_back({song, Chart(i, counts)});
    }
    std::string stored = SongDataBase(catalogue.dump(), std::move(charts)).ToStoredJson();
    databaseBytes = stored.size();
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(root / "bundles/songdatabase/SongDataBase.json", std::ios::binary) << stored;
    Platform::ContentCatalog catalog;
    std::string error;
    catalog.AddBundle({"songdatabase", false, "bundles/songdatabase", "", 0, ""}, &error);
    catalog.AddEntry({"Kovo_2/Songs/SongDataBase", "songdatabase", "SongDataBase.json", "SongDataBase"}, &error);
    std::ofstream(root / Platform::ContentCatalog::kFileName) << catalog.ToJson().dump(1);
  }
  // Also removes the cache, which Settings() places below the same root.
  ~ContentFolder() { fs::remove_all(root); }
  Platform::ContentSystem::Settings Settings() const {
    Platform::ContentSystem::Settings s;
    s.contentPath = root.string();
    s.cachePath = (root / "cache").string();
    // The constructor makes no such directory, so the songs have to come from the content path.
    s.serverUrl = "file://" + (root / "server").string();
    return s;
  }
};

// Shipped set: 12 songs; the larger one stands for a catalogue that has grown.
void BM_SongDataBaseStartup(benchmark::State& state) {
  // Keeps informational log lines out of the timed loop.
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  Kovo::RegisterGameContentLoaders();
  ContentFolder folder(static_cast<int>(state.range(0)));
  auto& content = Platform::ContentSystem::Instance();
  for (auto _ : state) {
    // Configured again in every iteration, inside the timing, so that each one pays for the set-up
    // as a start of the game does.
    content.Configure(folder.Settings());
    auto load = content.LoadAssetAsync<SongDataBase>("Kovo_2/Songs/SongDataBase");
    while (!load->IsDone()) Platform::ContentSystem::Poll();
    auto database = load->ResultAs<SongDataBase>();
    if (!database) state.SkipWithError(load->Error().c_str());
    else database->SetInstance();
    benchmark::DoNotOptimize(database->TracksList().arrTracks.size());
    content.Release(load);
  }
  state.counters["database_MB"] = static_cast<double>(folder.databaseBytes) / 1e6;
}
// Wall time, because the main thread's CPU time would miss work done on other threads or spent
// waiting.
BENCHMARK(BM_SongDataBaseStartup)->Arg(12)->Arg(28)->Unit(benchmark::kMillisecond)->UseRealTime();

// The song database this build ships (run `cmake --build` first so the content is packed).
void BM_ShippedSongDataBaseStartup(benchmark::State& state) {
  Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
  Kovo::RegisterGameContentLoaders();
  Platform::ContentSystem::Settings settings;
  settings.contentPath = KOVO_CONTENT_DIR;
  settings.cachePath = (fs::temp_directory_path() / "kovo_bench_cache").string();
  // Points nowhere on purpose: the database has to be found in the packed content.
  settings.serverUrl = "file:///nonexistent";
  // With an error code a missing file is reported through `ec` instead of an exception, and the
  // benchmark is skipped before it configures anything.
  std::error_code ec;
  const auto bytes = fs::file_size(fs::path(KOVO_CONTENT_DIR) / "bundles/songdatabase/SongDataBase.json", ec);
  if (ec) {
    // The two texts are joined by the compiler, so KOVO_CONTENT_DIR must be a string literal.
    state.SkipWithError("no packed content in " KOVO_CONTENT_DIR);
    return;
  }
  auto& content = Platform::ContentSystem::Instance();
  for (auto _ : state) {
    content.Configure(settings);
    auto load = content.LoadAssetAsync<SongDataBase>("Kovo_2/Songs/SongDataBase");
    while (!load->IsDone()) Platform::ContentSystem::Poll();
    auto database = load->ResultAs<SongDataBase>();
    if (!database) {
      // Leaves the loop before the null database would be used below.
      state.SkipWithError(load->Error().c_str());
      break;
    }
    database->SetInstance();
    benchmark::DoNotOptimize(database->TracksList().arrTracks.size());
    content.Release(load);
  }
  state.counters["database_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ShippedSongDataBaseStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SongDataBaseParse(benchmark::State& state) {
  ContentFolder folder(static_cast<int>(state.range(0)));
  std::ifstream in(folder.root / "bundles/songdatabase/SongDataBase.json", std::ios::binary);
  // Read into memory ahead of the loop, so the disk plays no part in the result.
  std::string text(std::istreambuf_iterator<char>(in), {});
  for (auto _ : state) {
    // Both readers get the same text, so the two runs with 7 songs compare directly. The parsed
    // result is destroyed within the iteration, and freeing it is timed too.
    if (state.range(1)) benchmark::DoNotOptimize(Kovo::SongDataBaseReader::Read(text));
    else benchmark::DoNotOptimize(SongDataBase::FromStoredJson(text));
  }
}
// Second argument: 1 for the single-pass reader the loader uses, 0 for the general JSON reader.
BENCHMARK(BM_SongDataBaseParse)->Args({7, 0})->Args({7, 1})->Args({28, 1})->Unit(benchmark::kMillisecond);

// An idle frame with the content and network systems installed allocates nothing.
void BM_IdleFrameWithContentAndNet(benchmark::State& state) {
  // Declared before the world, so the files are deleted only after the world is gone.
  ContentFolder folder(1);
  Platform::World world;
  auto& content = Platform::ContentSystem::Instance();
  content.Configure(folder.Settings());
  auto load = content.LoadAssetAsync<SongDataBase>("Kovo_2/Songs/SongDataBase");
  // Fetches a local file, which puts the network system to use without a server.
  auto request = Platform::WebRequest::Get("file://" + (folder.root / Platform::ContentCatalog::kFileName).string());
  while (!load->IsDone() || !request->IsDone()) world.RunFrame(1.0 / 60);
  // Lets work left over from the load and the request settle before counting starts.
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  // Read right before the loop, so set-up allocations don't count.
  long before = KovoBench::AllocationCount();
  for (auto _ : state) world.RunFrame(1.0 / 60);
  // An average: 5 allocations over 1000 frames show as 0.005, so even a rare one keeps the value
  // above zero.
  state.counters["allocs_per_frame"] =
      static_cast<double>(KovoBench::AllocationCount() - before) / static_cast<double>(state.iterations());
  // Held until here, so the measured frames run with the database still loaded.
  content.Release(load);
}
BENCHMARK(BM_IdleFrameWithContentAndNet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
