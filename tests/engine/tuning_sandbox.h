/*
 * SetUp points the process-wide content path at a fresh folder and sorts log lines into three
 * lists by level, and TearDown puts the path and the log output back. A test writes its file with
 * WriteTuning before the code it exercises reads it.
 */
#pragma once
// Gives each tuning test its own content folder and captures the log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "tests/common/fresh_test_dir.h"

namespace Kovo::Engine::Config {

class TuningSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    contentDir = KovoTesting::FreshTestDir("engine");
    std::filesystem::create_directories(contentDir / "config");
    _previousContent = Platform::Application::ContentPath();
    Platform::Application::SetContentPath(contentDir.string());
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      (level >= Platform::LogLevel::Error ? errors : (level == Platform::LogLevel::Warning ? warnings : others))
          .emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
    Platform::Application::SetContentPath(_previousContent);
    Platform::Application::ClearQuitRequest();
  }
  // Writes the content folder's tuning file.
  std::string WriteTuning(const std::string& text) {
    auto path = contentDir / "config" / "GameConfig.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path contentDir;
  std::vector<std::string> errors, warnings, others;

 private:
  std::string _previousContent;
};

}  // namespace Kovo::Engine::Config
