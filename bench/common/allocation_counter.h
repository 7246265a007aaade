#pragma once
// Linking kovo_bench_alloc replaces the global operator new so every heap allocation is counted.
namespace KovoBench {
long AllocationCount();
}  // namespace KovoBench
