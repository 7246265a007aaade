// Cost of the platform services on the main thread: a facade call through the Java bridge to the
// desktop's SDK (target: under 2 us), and an analytics event logged through the facade (target: under
// 20 us on the main thread; the log's own thread writes the file meanwhile, and its pace is reported).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/common/allocation_counter.h"
#include "platform/analytics/analytics_log.h"
#include "platform/android/android_activity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/vessa/vessa_sdk.h"
#include "services/firebase_facade.h"
#include "services/remote_config_facade.h"
#include "engine/config/remote_values.h"

namespace {

namespace fs = std::filesystem;

// The desktop's Android side and SDK in a folder of the benchmark's own, with remote configuration
// holding its defaults.
struct Services {
  fs::path dir = fs::temp_directory_path() / "kovo-bench-services";
  Platform::World world;
  Services() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Platform::Log::SetMinimumLevel(Platform::LogLevel::Info);
    Platform::Log::SetEchoToStderr(false);
    Platform::AndroidActivity::Start({.deviceDirectory = (dir / "android").string()});
    Platform::VessaSdk::Start({.dataDirectory = (dir / "sdk").string()});
    Platform::AnalyticsLog::Open((dir / "analytics.jsonl").string());
    VessaCore::RemoteConfigFacade::Instance().Init();
    Platform::VessaSdk::WaitIdle();
  }
  ~Services() {
    Platform::AnalyticsLog::Close();
    Platform::VessaSdk::Stop();
    Platform::AndroidActivity::Stop();
    fs::remove_all(dir);
  }
};

void BM_FacadeCallThroughTheBridge(benchmark::State& state) {
  Services services;
  auto& remote = VessaCore::RemoteConfigFacade::Instance();
  const std::string key = Kovo::RemoteValues::inter_post_game;
  bool any = false;
  const long before = KovoBench::AllocationCount();
  for (auto _ : state) {
    any ^= remote.GetBooleanValue(key);
    benchmark::DoNotOptimize(any);
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(KovoBench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FacadeCallThroughTheBridge)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEventOnTheMainThread(benchmark::State& state) {
  Services services;
  auto& analytics = VessaCore::FirebaseFacade::Instance();
  std::int64_t level = 0;
  for (auto _ : state) analytics.LogLevelStart(level++);
  // After the timed loop: how long the log's thread still takes to have every event in the file.
  const auto start = std::chrono::steady_clock::now();
  Platform::AnalyticsLog::Flush();
  const double drain = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["events_written"] = static_cast<double>(level);
  state.counters["seconds_to_drain"] = drain;
}
BENCHMARK(BM_AnalyticsEventOnTheMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
