#pragma once
// A content folder, a cache folder and a content server (a folder for file:// and a loopback HTTP server),
// made fresh for each test, with the content system configured on them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content_catalog.h"
#include "platform/content/content_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/sha256.h"
#include "tests/platform/net/frame_pump.h"
#include "tests/platform/net/loopback_server.h"

namespace KovoTest {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("kovo_content_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(root);
    contentDir = root / "content";
    cacheDir = root / "cache";
    serverDir = root / "content-server";
    fs::create_directories(contentDir);
    fs::create_directories(serverDir);
  }
  void TearDown() override {
    Platform::ContentSystem::Instance().Configure(Settings());
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Settings over the fixture's folders, with the HTTP server (or the file:// folder) as content server.
  Platform::ContentSystem::Settings Settings(bool http = true) const {
    Platform::ContentSystem::Settings s;
    s.contentPath = contentDir.string();
    s.cachePath = cacheDir.string();
    s.serverUrl = http ? server.Url("/bundles") : "file://" + serverDir.string();
    s.stallSeconds = 5;
    return s;
  }

  void AddLocalBundle(const std::string& name) {
    std::string error;
    ASSERT_TRUE(catalog.AddBundle({name, false, "bundles/" + name, "", 0, ""}, &error)) << error;
  }
  // A file in a local bundle, under a key.
  void AddLocal(const std::string& bundle, const std::string& path, const std::string& data, const std::string& key,
                const std::string& type) {
    if (!catalog.Bundle(bundle)) AddLocalBundle(bundle);
    WriteBytes(contentDir / "bundles" / bundle / path, data);
    std::string error;
    ASSERT_TRUE(catalog.AddEntry({key, bundle, path, type}, &error)) << error;
  }
  // A remote bundle of one file, on both the HTTP server (under /bundles/) and in the file:// folder.
  void AddRemote(const std::string& bundle, const std::string& remotePath, const std::string& data,
                 const std::string& key, const std::string& type) {
    std::string error;
    ASSERT_TRUE(catalog.AddBundle({bundle, true, "", remotePath, static_cast<std::int64_t>(data.size()),
                                   Platform::Sha256::Of(data)},
                                  &error))
        << error;
    ASSERT_TRUE(catalog.AddEntry({key, bundle, "", type}, &error)) << error;
    WriteBytes(serverDir / remotePath, data);
    server.Serve("/bundles/" + remotePath, Body(data));
  }
  // Writes the catalogue and configures the content system on the folders.
  void Start(bool http = true) {
    WriteBytes(contentDir / Platform::ContentCatalog::kFileName, catalog.ToJson().dump(2));
    Platform::ContentSystem::Instance().Configure(Settings(http));
  }

  template <typename Op> bool Finish(const std::shared_ptr<Op>& op, double limit = 10) {
    return RunFramesUntil(world, [&] { return op->IsDone(); }, limit);
  }

  Platform::ContentSystem& Content() { return Platform::ContentSystem::Instance(); }

  Platform::World world;
  LoopbackServer server;
  Platform::ContentCatalog catalog;
  fs::path root, contentDir, cacheDir, serverDir;
};

}  // namespace KovoTest
