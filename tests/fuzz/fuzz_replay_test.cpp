// Replays every saved fuzz finding (tests/fixtures/fuzz/<target>/) through the check its fuzz target runs,
// so a mended reader stays mended in every build, not only the fuzzing one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/checks/fuzz_checks.h"

namespace Kovo::Fuzz {

// Test names and messages show a target by its name.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FindingsOf(const std::string& target) {
  std::vector<fs::path> files;
  const fs::path folder = fs::path(KOVO_FIXTURES_DIR) / "fuzz" / target;
  if (fs::is_directory(folder))
    for (const auto& item : fs::directory_iterator(folder))
      if (item.is_regular_file()) files.push_back(item.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EverySavedFindingKeepsTheReadersPromises) {
  const Target target = GetParam();
  const auto files = FindingsOf(target.name);
  // Each target keeps at least the inputs that once broke it or that the fuzzer needed long to reach.
  ASSERT_FALSE(files.empty()) << "no saved inputs under tests/fixtures/fuzz/" << target.name;
  for (const fs::path& file : files) {
    const std::string bytes = ReadBytes(file);
    try {
      target.check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& error) {
      ADD_FAILURE() << file.filename().string() << ": " << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets().begin(), Targets().end()),
                         [](const ::testing::TestParamInfo<Target>& target) { return std::string(target.param.name); });

}  // namespace
}  // namespace Kovo::Fuzz
