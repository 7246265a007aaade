// Save() and Load() of a large player record (500 song results, 1,000 local songs), in both build kinds,
// with and without the flush to disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/encript_util.h"
#include "data/save_data.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

using Kovo::SaveData;

// A run of the game with a large record, in a private folder under the working directory (a real disk,
// not a memory file system, so the flush costs what it costs).
class LargeRecordRun {
 public:
  // Leaves a filled record in memory and the same record on disk, so a benchmark can load or
  // measure the file at once. A failure aborts, since no figure would mean anything without the
  // record.
  LargeRecordRun(bool encipher, bool flush) {
    Platform::Log::SetMinimumLevel(Platform::LogLevel::Warning);
    // Set before the component is created, so the pass phrase is there for its first enciphered
    // save.
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "BenchmarkPassPhraseAbcdefgh");
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the string must be
    // writable and is copied to _dir only afterwards.
    std::string pattern = (std::filesystem::current_path() / "kovo-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    _dir = pattern;
    _world = std::make_unique<Platform::World>();
    SaveData::Options options;
    options.directory = _dir;
    options.encipher = encipher;
    options.flushToDisk = flush;
    save = &Platform::GameObject::Create("SaveData").AddComponent<SaveData>(options);
    Kovo::PlayerValues& v = save->PlayerValues();
    // Scores grow with the index, so entries differ in value and length: song 7 has 7000, 14000
    // and 21000.
    for (int i = 0; i < 500; ++i) {
      Kovo::SongInfo info("SONG" + std::to_string(i) + "METAL");
      info.score = {1000 * i, 2000 * i, 3000 * i};
      info.stars = {1, 2, 3};
      info.hitrate = {55.5f, 71.25f, 93.75f};
      v.songsInfo.push_back(info);
    }
    for (int i = 0; i < 1000; ++i)
      v.lstLocalSongs.emplace_back("/storage/emulated/0/Music/Artist " + std::to_string(i) + "/Some Song Title " +
                                       std::to_string(i) + ".mp3",
                                   "Some Song Title " + std::to_string(i), "Progressive Rock", 245.32f, false);
    v.coins = 123456;
    if (!save->Save()) std::abort();
  }
  // The world goes first, so the save component no longer exists when its folder is deleted. The
  // error code keeps a failed removal from throwing out of the destructor.
  ~LargeRecordRun() {
    _world.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // Throws if the file is missing; the save at the end of the constructor has already written it.
  std::size_t FileSize() const { return std::filesystem::file_size(save->FilePath()); }

  // Not owned: it points to a component of _world and is valid only as long as that world.
  SaveData* save = nullptr;

 private:
  std::string _dir;
  std::unique_ptr<Platform::World> _world;
};

void BM_Save(benchmark::State& state) {
  LargeRecordRun run(state.range(0) != 0, state.range(1) != 0);
  for (auto _ : state) {
    // Changes the record before each save, so no iteration writes the same data as the one before.
    run.save->PlayerValues().playCounter++;
    if (!run.save->Save()) state.SkipWithError("save failed");
  }
  state.counters["file_bytes"] = static_cast<double>(run.FileSize());
}

void BM_Load(benchmark::State& state) {
  // The flush is off because it concerns only the constructor's save, which isn't timed.
  LargeRecordRun run(state.range(0) != 0, false);
  for (auto _ : state) {
    run.save->Load();
    benchmark::DoNotOptimize(run.save->PlayerValues().coins);
  }
  // Checks the record after the last load: both lost songs and songs added again on each load
  // would change the count from 1000.
  if (run.save->PlayerValues().lstLocalSongs.size() != 1000) state.SkipWithError("load lost songs");
  state.counters["file_bytes"] = static_cast<double>(run.FileSize());
}

// The parts of a save and a load, to see where the time goes.
void BM_RecordToJsonText(benchmark::State& state) {
  LargeRecordRun run(false, false);
  for (auto _ : state) benchmark::DoNotOptimize(run.save->PlayerValues().ToJsonText(state.range(0) != 0));
}

void BM_Encrypt(benchmark::State& state) {
  LargeRecordRun run(true, false);
  // Prepared outside the loop, so the figure covers the encryption alone. The throughput below
  // counts bytes of this plain text, not of the result.
  const std::string text = run.save->PlayerValues().ToJsonText(false);
  for (auto _ : state) benchmark::DoNotOptimize(Kovo::EncriptUtil::Encrypt(text, "BenchmarkPassPhraseAbcdefgh"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Decrypt(benchmark::State& state) {
  LargeRecordRun run(true, false);
  // Encrypted once before the loop with the same pass phrase that Decrypt is given; a different
  // one would not time a real decryption.
  const std::string cipherText =
      *Kovo::EncriptUtil::Encrypt(run.save->PlayerValues().ToJsonText(false), "BenchmarkPassPhraseAbcdefgh");
  for (auto _ : state) benchmark::DoNotOptimize(Kovo::EncriptUtil::Decrypt(cipherText, "BenchmarkPassPhraseAbcdefgh"));
}

void BM_RecordFromJsonText(benchmark::State& state) {
  LargeRecordRun run(false, false);
  const std::string text = run.save->PlayerValues().ToJsonText(false);
  // Times both steps together: parsing the text into a JSON tree and building the record from it.
  for (auto _ : state) benchmark::DoNotOptimize(Kovo::PlayerValues::FromJson(nlohmann::json::parse(text)));
}

BENCHMARK(BM_RecordToJsonText)->ArgNames({"indented"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFromJsonText)->Unit(benchmark::kMillisecond);
// The product gives four runs: plain or enciphered, each without and with the flush.
BENCHMARK(BM_Save)->ArgNames({"enciphered", "flush"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->ArgNames({"enciphered"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
