/*
 * Base fixture that ties the preferences to a folder named after the running suite and test, so
 * tests do not read each other's saved values. TearDown gives back the log but leaves the folder
 * on disk.
 */
#pragma once
// Gives each test its own empty preferences file and captures the log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace Kovo::Engine::SongsData {

class PrefsSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::path(KOVO_BINARY_DIR) / "test-data" / "songs_data" /
           (std::string(info->test_suite_name()) + "." + info->name());
    // Files of an earlier run must go before Reload, or their values would be read again.
    std::filesystem::remove_all(_dir);
    Platform::Application::SetPersistentDataPath(_dir.string());
    Platform::Prefs::Reload();
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    // The listener holds this and must not outlive the fixture.
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }
  std::filesystem::path PrefsFile() const { return _dir / Platform::Prefs::kFileName; }

  std::vector<std::string> logLines;

 private:
  std::filesystem::path _dir;
};

}  // namespace Kovo::Engine::SongsData
