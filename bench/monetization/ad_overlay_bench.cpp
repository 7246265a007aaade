// The desktop ad network's video over a scene: frames in a 540x960 window (a virtual display will do) with
// SDL's software renderer, while the house advert counts down: mean and 99th-percentile duration of a whole
// frame (update, render, present) and heap allocations per frame. The target is a 99th percentile under 8 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/allocation_counter.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"
#include "platform/vessa/ad_video_overlay.h"
#include "bench/common/portrait_device.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void BM_AdVideoFrame(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  auto device = KovoBench::PortraitWindow(state, "Kovo ad video benchmark");
  if (!device) return;
  auto world = std::make_unique<Platform::World>();
  Platform::AudioMixer::Install(*world, Platform::AudioOutputMode::Offline);
  auto input = Platform::InputSystem::Install(*world, false);
  device->Install(*world);
  device->SetAutoRender(true);

  // A minute of a quiet tone stands for the song's music: mixing it is part of the frame.
  std::vector<float> samples(44100 * 2 * 60);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.01f);
  auto music = Platform::AudioClip::Create("tone", std::move(samples), 2, 44100);
  Platform::AdVideoOverlay::SetAdvertSource(
      [music] { return Platform::HouseAdvert{"Escape from Chaosland", "Metal", "Play it now in Kovo", music, 10}; });
  Platform::AdVideoOverlay::Play({.lengthSeconds = 600, .closeAfterSeconds = 1});
  // The video is up, its texts rasterised and its close button shown.
  for (int i = 0; i < 120; ++i) world->RunFrame(kFrame);
  if (!Platform::AdVideoOverlay::Instance() || !Platform::AdVideoOverlay::Instance()->Showing())
    return state.SkipWithError("the video did not open");

  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations) + 1);
  const long allocationsBefore = KovoBench::AllocationCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world->RunFrame(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  const long allocations = KovoBench::AllocationCount() - allocationsBefore;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double s : times) sum += s;
  auto percentile = [&](double q) {
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0)] * 1e3;
  };
  state.counters["mean_ms"] = sum / static_cast<double>(times.size()) * 1e3;
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["max_ms"] = sorted.back() * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(times.size());
  Platform::AdVideoOverlay::SetAdvertSource(nullptr);
  world.reset();
}
BENCHMARK(BM_AdVideoFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
