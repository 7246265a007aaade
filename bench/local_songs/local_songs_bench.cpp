// The player's own songs: a four-minute MP3 of real music decoded and charted (target: under 1 s, at least
// 240x real time, on one core), the device scan of a folder of 1,000 tagged MP3 files (target: at least 1,000
// files per second on a second scan), and the game's frames while a song's chart is being made on the
// worker thread (target: no frame above 8 ms because of it).
//
// The music is the build's synthesised "Sunset Drive" looped to four minutes and encoded with LAME at
// 128 kbit/s stereo, as a player's file would be.
#include <benchmark/benchmark.h>

#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine/song_stage.h"
#include "data/save_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mp3_file_info.h"
#include "platform/beat/beat_detector.h"
#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/mp3_files.h"
#include "screens/song_list/local_song_scan.h"
#include "songs/local/analyzer_bridge.h"
#include "tests/common/mp3_encoder.h"

namespace {

namespace fs = std::filesystem;
using Platform::AudioClip;

constexpr double kSongSeconds = 240;

// Four minutes of the synthesised song as MP3 bytes (made once).
const std::string& FourMinuteMp3() {
  static const std::string bytes = [] {
    const auto song = AudioClip::LoadFromFile(std::string(KOVO_SONG_OUTPUT_DIR) + "/audio/sunset_drive.ogg");
    if (!song) return std::string();
    const auto data = song->Data();
    const size_t wanted = static_cast<size_t>(kSongSeconds * song->frequency()) * static_cast<size_t>(song->channels());
    std::vector<float> samples;
    samples.reserve(wanted);
    while (samples.size() < wanted) samples.insert(samples.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), wanted - samples.size())));
    return KovoTesting::EncodeMp3(samples, song->channels(), song->frequency(), {"Sunset Drive", "Kovo", "Synthwave"}, 128);
  }();
  return bytes;
}

void ReportRealTime(benchmark::State& state, double audioSeconds) {
  state.counters["x_realtime"] =
      benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["audio_s"] = audioSeconds;
}

// Runs the chart generator's whole analysis of a clip in a world of its own, as the game does after the
// clip is loaded, until its chart is complete.
size_t ChartOf(std::shared_ptr<AudioClip> clip, int difficulty) {
  Platform::World world;
  auto& bridge = Platform::GameObject::Create("AnalyzerBridge").AddComponent<Kovo::AnalyzerBridge>();
  world.RunFrame(1.0 / 60);
  bridge.InitAudioAnalysis(std::move(clip), difficulty, "bench");
  while (!bridge.IsChartComplete()) {
    world.RunFrame(0);
    std::this_thread::yield();
  }
  return bridge.Notes().arrNotes.size();
}

// Encoded bytes to the complete chart: decoding plus the detector plus the chart rules (Hard).
void BM_DecodeAndChart_FourMinuteMp3(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  const std::string& bytes = FourMinuteMp3();
  if (bytes.empty()) {
    state.SkipWithError("the synthesised songs are not built");
    return;
  }
  double seconds = 0;
  size_t notes = 0;
  for (auto _ : state) {
    std::string error;
    std::shared_ptr<AudioClip> clip =
        AudioClip::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "song.mp3", error);
    if (!clip) {
      state.SkipWithError(("decoding failed: " + error).c_str());
      return;
    }
    seconds = clip->length();
    notes = ChartOf(std::move(clip), 2);
  }
  ReportRealTime(state, seconds);
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["mp3_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_DecodeAndChart_FourMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A folder of 1,000 tagged MP3 files (a short LAME file with its own title, artist and genre each), in
// 20 album folders of 50.
struct ThousandFiles {
  fs::path folder;
  std::vector<std::string> paths;
  ThousandFiles() {
    folder = fs::temp_directory_path() / ("kovo_bench_scan_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::vector<float> second(22050);
    for (size_t i = 0; i < second.size(); ++i) second[i] = 0.3f * static_cast<float>(std::sin(static_cast<double>(i) * 0.06));
    const std::string mp3 = KovoTesting::EncodeMp3(second, 1, 22050, {}, 64);
    for (int i = 0; i < 1000; ++i) {
      const fs::path file = folder / ("Album " + std::to_string(i / 50)) / ("Track " + std::to_string(i) + ".mp3");
      fs::create_directories(file.parent_path());
      std::string error;
      (void)Platform::WriteFileAtomic(file.string(), mp3, false, &error);
      TagLib::MPEG::File tagged(file.c_str());
      tagged.tag()->setTitle(TagLib::String("Song number " + std::to_string(i), TagLib::String::UTF8));
      tagged.tag()->setArtist("Bench Band");
      tagged.tag()->setGenre(i % 2 ? "Rock" : "Electronic");
      tagged.save();
      paths.push_back(file.string());
    }
  }
  ~ThousandFiles() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Kovo::LocalSongsDevice DeviceOver(const fs::path& folder) {
  Kovo::LocalSongsDevice device;
  device.musicDirectory = [folder] { return folder.string(); };
  device.mp3Files = [folder] { return Platform::FindMp3Files({.musicFolder = folder.string()}); };
  device.isValidMp3 = [](const std::string& path) { return Platform::IsValidMp3File(path); };
  return device;
}

double ScanSeconds(Kovo::SaveData& save, const Kovo::LocalSongsDevice& device, Kovo::Mp3CheckCache& cache, size_t* found) {
  const auto start = std::chrono::steady_clock::now();
  Kovo::LocalSongScan scan(device, &cache);
  while (!scan.Step(save, 1e9)) {
  }
  *found = scan.Found().size();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// range(0): 0 = a second scan (every file saved already), 1 = a scan with an empty saved list and the
// check cache of an earlier run (every file is added again, its tags read, none checked).
void BM_LocalScan_ThousandTaggedMp3(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  static ThousandFiles files;
  const Kovo::LocalSongsDevice device = DeviceOver(files.folder);
  Platform::World world;
  const fs::path data = files.folder.string() + "-data";
  Kovo::SaveData::Options options;
  options.directory = data.string();
  options.encipher = false;
  options.flushToDisk = false;
  auto& save = Platform::GameObject::Create("SaveData").AddComponent<Kovo::SaveData>(std::move(options));
  world.RunFrame(1.0 / 60);
  Kovo::Mp3CheckCache cache((data / Kovo::Mp3CheckCache::kFileName).string());
  size_t found = 0;
  const double first = ScanSeconds(save, device, cache, &found);
  state.counters["first_scan_files_per_s"] = static_cast<double>(found) / first;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      state.PauseTiming();
      save.PlayerValues().lstLocalSongs.clear();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(ScanSeconds(save, device, cache, &found));
  }
  state.counters["files"] = static_cast<double>(found);
  state.counters["files_per_s"] =
      benchmark::Counter(static_cast<double>(found) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::error_code ec;
  fs::remove_all(data, ec);
}
BENCHMARK(BM_LocalScan_ThousandTaggedMp3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The game's frames (a dense 60-second chart played by the autoplay driver) while the chart of the
// four-minute MP3 is made beside it, from the analysis's start to 30 frames after its end, paced at 60 frames
// per second; range(0) = 0 plays 90 frames without an analysis, for comparison. The time is the whole frame
// loop's (without drawing); chart_done_frame_ms is the frame that turned the beats into notes.
void BM_GameFrames_WhileCharting(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  const std::string& bytes = FourMinuteMp3();
  std::string error;
  std::shared_ptr<AudioClip> clip =
      bytes.empty() ? nullptr
                    : AudioClip::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "song.mp3", error);
  if (!clip) {
    state.SkipWithError("no song");
    return;
  }
  std::vector<KovoBench::ChartNote> notes;
  for (int i = 0; i < 480; ++i) notes.push_back({i + 1, i % 3, 1.0 + 0.125 * i});
  const std::string chart = KovoBench::ChartText(notes, "Hard");
  std::vector<double> frames;
  double worst = 0, endFrame = 0;
  int chartingFrames = 0;
  for (auto _ : state) {
    KovoBench::SongStage stage(chart, 62, 2);
    auto& bridge = Platform::GameObject::Create("AnalyzerBridge").AddComponent<Kovo::AnalyzerBridge>();
    stage.RunFrame();
    if (state.range(0) == 1) bridge.InitAudioAnalysis(clip, 2, "bench");
    int after = 0;
    int count = 0;
    // Frames paced at 60 per second, as the game runs: the analysis spans as many frames as it would.
    auto tick = std::chrono::steady_clock::now();
    while (after < 30 && count < 1200) {
      tick += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(tick);
      const bool wasComplete = state.range(0) == 0 || bridge.IsChartComplete();
      const auto start = std::chrono::steady_clock::now();
      stage.RunFrame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frames.push_back(ms);
      worst = std::max(worst, ms);
      if (!wasComplete && bridge.IsChartComplete()) endFrame = ms;
      if (state.range(0) == 0 ? count >= 60 : bridge.IsChartComplete()) ++after;
      if (state.range(0) == 1 && !bridge.IsChartComplete()) ++chartingFrames;
      ++count;
    }
  }
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["p50_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  state.counters["max_ms"] = worst;
  if (state.range(0) == 1) {
    state.counters["chart_done_frame_ms"] = endFrame;
    state.counters["charting_frames"] = static_cast<double>(chartingFrames) / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_GameFrames_WhileCharting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
