// libFuzzer entry point of CheckLegacyValues (fuzz/checks).
#include "fuzz/checks/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Kovo::Fuzz::RunAsFuzzInput(Kovo::Fuzz::CheckLegacyValues, data, size);
}
