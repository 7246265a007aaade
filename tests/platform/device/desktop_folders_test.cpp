// The desktop's music folder and recent-files list as the desktop records them: the XDG user directories
// and "recently-used.xbel".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/device/desktop_folders.h"
#include "tests/common/fresh_test_dir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// A folder of this process's own: ctest runs each test in a process of its own, in parallel, and another
// test of this file empties "test-data/device" while this one's settings must stay in place.
const fs::path kRoot = fs::path(KOVO_BINARY_DIR) / "test-data" / ("desktop-folders-" + std::to_string(getpid()));
const fs::path kConfig = kRoot / "xdg-config";
const fs::path kMusic = kRoot / "Tunes";

// GLib reads where the settings live once per program: they must be in place before its first use.
class XdgEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fs::remove_all(kRoot);
    fs::create_directories(kConfig);
    std::ofstream(kConfig / "user-dirs.dirs") << "# written by the test\nXDG_MUSIC_DIR=\"" << kMusic.string() << "\"\n";
    setenv("XDG_CONFIG_HOME", kConfig.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(kRoot); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new XdgEnvironment);

TEST(DesktopFoldersTest, TheMusicFolderIsTheOneTheDesktopNames) {
  DesktopFolders::Reload();
  EXPECT_EQ(DesktopFolders::Music(), kMusic.string());
}

TEST(DesktopFoldersTest, RecentFilesAreTheListsLocalFilesNewestFirst) {
  const fs::path dir = KovoTesting::FreshTestDir("device");
  const fs::path list = dir / "recently-used.xbel";
  std::ofstream(list) << R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/me/Music/old%20song.mp3" added="2024-01-01T10:00:00Z" modified="2024-01-01T10:00:00Z" visited="2024-01-01T10:00:00Z"/>
  <bookmark href="https://example.com/page" added="2024-01-03T10:00:00Z" modified="2024-01-03T10:00:00Z" visited="2024-01-03T10:00:00Z"/>
  <bookmark href="file:///home/me/Downloads/new.mp3" added="2024-02-01T10:00:00Z" modified="2024-02-01T10:00:00Z" visited="2024-02-01T10:00:00Z"/>
</xbel>
)";
  EXPECT_EQ(DesktopFolders::RecentFiles(list.string()),
            (std::vector<std::string>{"/home/me/Downloads/new.mp3", "/home/me/Music/old song.mp3"}));
  EXPECT_TRUE(DesktopFolders::RecentFiles((dir / "none.xbel").string()).empty());
  std::ofstream(dir / "broken.xbel") << "<xbel><bookmark href=";
  EXPECT_TRUE(DesktopFolders::RecentFiles((dir / "broken.xbel").string()).empty());
}

}  // namespace
}  // namespace Platform
