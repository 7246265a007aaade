// The local-song analysis: seconds of one core per minute of audio for decoding and for the beat detector,
// whether a four-minute song's chart is complete within a second, and the main-thread cost of the one frame
// that turns the finished analysis into the chart.
//
// Run: build/release/bench/bench_beat (or build/dev/bench/bench_beat)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "songs_data/difficulty_notes.h"
#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_finder.h"
#include "platform/beat/beat_frames.h"
#include "platform/core/file_util.h"
#include "songs/local/local_chart_generator.h"

namespace {

using namespace Platform;

// The mixed audio of an imported song of the build's song set (4.6 minutes), when the set holds it.
const std::string& SongBytes() {
  static const std::string bytes = ReadFile(std::string(KOVO_SONG_OUTPUT_DIR) + "/audio/feelings.ogg").value_or("");
  return bytes;
}

// Four minutes of MP3: the BladeEnc test file (64 kbit/s mono, plain frames) repeated.
const std::string& Mp3Bytes() {
  static const std::string bytes = [] {
    const auto one = ReadFile(std::string(KOVO_FIXTURES_DIR) + "/mp3/bladeenc.mp3");
    const auto clip = one ? AudioClip::LoadFromMemory(std::string_view(*one), "one.mp3") : nullptr;
    std::string all;
    if (!clip) return all;
    const int copies = static_cast<int>(240.0 / clip->length()) + 1;
    for (int i = 0; i < copies; ++i) all += *one;
    return all;
  }();
  return bytes;
}

BeatFinding Analyse(const AudioClip& clip, int difficulty) {
  const BeatDetectorSettings settings = Kovo::LocalChartGenerator::DetectorSettings(difficulty);
  BeatFrameAnalyzer analyzer(clip.frequency(), settings.frameSeconds);
  analyzer.Reserve(clip.length());
  analyzer.FeedInterleaved(clip.Data(), clip.channels());
  return FindBeats(analyzer.Finish(), settings);
}

void Report(benchmark::State& state, double audioSeconds) {
  // Audio seconds per second of one core, and core seconds per audio minute.
  state.counters["x_realtime"] = benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["s_per_audio_min"] =
      benchmark::Counter(audioSeconds / 60 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["audio_s"] = audioSeconds;
}

// The detector alone, on decoded samples (what the worker thread does after the clip is loaded).
void BM_BeatAnalysis_Song(benchmark::State& state) {
  const auto clip = SongBytes().empty() ? nullptr : AudioClip::LoadFromMemory(std::string_view(SongBytes()), "song.ogg");
  if (!clip) {
    state.SkipWithError("the imported songs are not built");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Analyse(*clip, 2).beats.data());
  Report(state, clip->length());
}
BENCHMARK(BM_BeatAnalysis_Song)->Unit(benchmark::kMillisecond);

// From encoded bytes to the complete beat list: decoding plus the detector.
void DecodeAndAnalyse(benchmark::State& state, const std::string& bytes, const char* name) {
  if (bytes.empty()) {
    state.SkipWithError("input missing");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto clip = AudioClip::LoadFromMemory(std::string_view(bytes), name);
    if (!clip) {
      state.SkipWithError("decoding failed");
      return;
    }
    seconds = clip->length();
    benchmark::DoNotOptimize(Analyse(*clip, 2).beats.data());
  }
  Report(state, seconds);
}
void BM_DecodeAndAnalyse_SongOgg(benchmark::State& state) { DecodeAndAnalyse(state, SongBytes(), "song.ogg"); }
BENCHMARK(BM_DecodeAndAnalyse_SongOgg)->Unit(benchmark::kMillisecond);
void BM_DecodeAndAnalyse_FourMinuteMp3(benchmark::State& state) { DecodeAndAnalyse(state, Mp3Bytes(), "tone.mp3"); }
BENCHMARK(BM_DecodeAndAnalyse_FourMinuteMp3)->Unit(benchmark::kMillisecond);

// The frame the analysis ends in: every beat of the song's Hard analysis through the chart rules into notes.
void BM_ChartFromBeats_Song(benchmark::State& state) {
  const auto clip = SongBytes().empty() ? nullptr : AudioClip::LoadFromMemory(std::string_view(SongBytes()), "song.ogg");
  if (!clip) {
    state.SkipWithError("the imported songs are not built");
    return;
  }
  const BeatFinding found = Analyse(*clip, 2);
  size_t notes = 0;
  for (auto _ : state) {
    Kovo::Engine::SongsData::DifficultyNotes chart;
    Kovo::LocalChartGenerator generator;
    generator.Begin(2, Kovo::LocalChartGenerator::SeedFor("song", 2));
    int id = 1;
    for (const Beat& beat : found.beats) generator.OnBeat(beat.kind, static_cast<float>(beat.time), chart, id);
    notes = chart.arrNotes.size();
    benchmark::DoNotOptimize(chart.arrNotes.data());
  }
  state.counters["beats"] = static_cast<double>(found.beats.size());
  state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_ChartFromBeats_Song)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
