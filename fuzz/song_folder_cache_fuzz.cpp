// libFuzzer entry point of CheckSongFolderCache (fuzz/checks).
#include "fuzz/checks/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Kovo::Fuzz::RunAsFuzzInput(Kovo::Fuzz::CheckSongFolderCache, data, size);
}
