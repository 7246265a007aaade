/*
 * Fixture that points the platform layer at a fresh directory before a test and restores the log
 * settings after it. The data path must be set before Prefs::Reload, so that the reload looks in
 * the new directory.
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
#include "tests/common/fresh_test_dir.h"

namespace Kovo::Engine::SongsData {

class PrefsSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = KovoTesting::FreshTestDir("songs_data");
    Platform::Application::SetPersistentDataPath(_dir.string());
    Platform::Prefs::Reload();
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to be removed before logLines is destroyed.
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }
  std::filesystem::path PrefsFile() const { return _dir / Platform::Prefs::kFileName; }

  std::vector<std::string> logLines;

 private:
  std::filesystem::path _dir;
};

}  // namespace Kovo::Engine::SongsData
