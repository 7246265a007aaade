// libFuzzer entry point of CheckLocalScanCache (fuzz/checks).
#include "fuzz/checks/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Kovo::Fuzz::RunAsFuzzInput(Kovo::Fuzz::CheckLocalScanCache, data, size);
}
