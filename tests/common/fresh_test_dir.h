#pragma once
// An empty folder for the running test: build/<preset>/test-data/<area>/<suite>.<test>, removed and made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace KovoTesting {

inline std::filesystem::path FreshTestDir(const std::string& area) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::path(KOVO_BINARY_DIR) / "test-data" / area /
                   (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace KovoTesting
