// Cost of the frame loop: per component update with 10,000 components, per routine resumption with 10,000
// waiting routines, and allocations per frame in steady state.
#include <benchmark/benchmark.h>


#include "bench/common/allocation_counter.h"
#include "platform/core/world.h"

namespace {

// The least an Update can do, so the time measured is that of the loop calling it and not of the
// component's work.
struct Counter : Platform::Component {
  long ticks = 0;
  void Update() override { ++ticks; }
};

// Only carries the routines. It has no Update of its own that would add to the frame's cost.
struct Host : Platform::Component {};

// Never finishes: each resumption adds one tick and waits for the next frame. The coroutine keeps
// a reference, so ticks must outlive every resumption.
Platform::Routine Forever(long& ticks) {
  for (;;) {
    ++ticks;
    co_await Platform::NextFrame();
  }
}

void BM_ComponentUpdates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Create is given no world, so the world has to exist before the first object is made.
  Platform::World world;
  for (int i = 0; i < n; ++i) Platform::GameObject::Create("c").AddComponent<Counter>();
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  long before = KovoBench::AllocationCount();
  for (auto _ : state) world.RunFrame(1.0 / 60);
  // The rate is component updates per second, and inverting it gives seconds per update: 10,000
  // components in a 50 microsecond frame give 5e-9, that is 5 ns.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(KovoBench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComponentUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResumptions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Platform::World world;
  Host& host = Platform::GameObject::Create("host").AddComponent<Host>();
  long ticks = 0;
  // All n routines sit on one component, so a frame resumes n coroutines without walking n
  // objects.
  for (int i = 0; i < n; ++i) host.StartRoutine(Forever(ticks));
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  long before = KovoBench::AllocationCount();
  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(KovoBench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutineResumptions)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
