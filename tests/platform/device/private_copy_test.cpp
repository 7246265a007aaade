// The private copy of a song the player chose: whole or not at all, refused with a clear reason when
// the disk has no room, never leaving half a file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/disk_space.h"
#include "platform/device/private_copy.h"
#include "tests/common/fresh_test_dir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PrivateCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = KovoTesting::FreshTestDir("device");
    source = dir / "Music" / "My Song.mp3";
    fs::create_directories(source.parent_path());
    content.resize(300000);
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
    std::ofstream(source, std::ios::binary) << content;
    folder = (dir / "LocalSongs").string();
  }
  // Files left in the target folder.
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir, source;
  std::string folder, content;
};

TEST_F(PrivateCopyTest, CopiesWholeAndReusesTheSameFile) {
  auto copy = CopyIntoFolder(source.string(), folder);
  ASSERT_TRUE(copy.ok) << copy.error;
  EXPECT_EQ(copy.path, (fs::path(folder) / "My Song.mp3").string());
  EXPECT_EQ(Bytes(copy.path), content);
  // The same file again: no second copy.
  auto again = CopyIntoFolder("file://" + (dir / "Music" / "My%20Song.mp3").string(), folder);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.path, copy.path);
  // Another file of that name gets a name of its own.
  fs::path other = dir / "Other" / "My Song.mp3";
  fs::create_directories(other.parent_path());
  std::ofstream(other, std::ios::binary) << "different";
  auto third = CopyIntoFolder(other.string(), folder);
  ASSERT_TRUE(third.ok) << third.error;
  EXPECT_EQ(fs::path(third.path).filename(), "My Song (2).mp3");
  EXPECT_EQ(Left(), (std::vector<std::string>{"My Song (2).mp3", "My Song.mp3"}));
}

TEST_F(PrivateCopyTest, ADiskWithoutRoomIsRefusedBeforeAByteIsWritten) {
  PrivateCopyOptions options;
  options.freeBytes = [](const std::string&) { return std::optional<std::uint64_t>(100000); };
  auto copy = CopyIntoFolder(source.string(), folder, options);
  EXPECT_FALSE(copy.ok);
  EXPECT_NE(copy.error.find("Not enough free space"), std::string::npos) << copy.error;
  EXPECT_NE(copy.error.find("My Song.mp3"), std::string::npos) << copy.error;
  EXPECT_TRUE(Left().empty());
}

TEST_F(PrivateCopyTest, ADiskThatFillsDuringTheCopyLeavesNothingBehind) {
  // The file-size limit makes the disk refuse writes past 64 KiB, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto copy = CopyIntoFolder(source.string(), folder);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(copy.ok);
  EXPECT_NE(copy.error.find("the disk is full"), std::string::npos) << copy.error;
  EXPECT_TRUE(Left().empty());
}

TEST_F(PrivateCopyTest, WhatIsNoFileOfThisComputerIsRefused) {
  const struct {
    std::string source;
    std::string says;
  } cases[] = {
      {"https://example.com/song.mp3", "not a file of this computer"},
      {"file://otherhost/song.mp3", "not a file of this computer"},
      {"file:///bad%zzescape.mp3", "not a file of this computer"},
      {"", "not a file of this computer"},
      {(dir / "missing.mp3").string(), "couldn't be opened"},
      {(dir / "Music").string(), "is not a file"},
      {"/dev/full", "is not a file"},
  };
  for (const auto& c : cases) {
    auto copy = CopyIntoFolder(c.source, folder);
    EXPECT_FALSE(copy.ok) << c.source;
    EXPECT_NE(copy.error.find(c.says), std::string::npos) << c.source << ": " << copy.error;
  }
  EXPECT_TRUE(Left().empty());
  EXPECT_EQ(LocalPathOf("file:///home/me/a%3Bb.mp3"), std::optional<std::string>("/home/me/a;b.mp3"));
  EXPECT_EQ(LocalPathOf("file://localhost/x.mp3"), std::optional<std::string>("/x.mp3"));
  EXPECT_EQ(LocalPathOf("/plain/path.mp3"), std::optional<std::string>("/plain/path.mp3"));
  EXPECT_EQ(LocalPathOf("file:///nul%00byte"), std::nullopt);
}

TEST_F(PrivateCopyTest, APlainPathWithAPercentSignGivenTheFilePrefixIsStillItsFile) {
  // How a picked file's record names it: "file://" in front of the path as it is.
  for (const std::string name : {"100% hits.mp3", "50%off%zz.mp3", "a%3Bb.mp3"}) {
    const fs::path song = dir / name;
    std::ofstream(song) << "ID3 and some bytes";
    EXPECT_EQ(LocalPathOf("file://" + song.string()), std::optional<std::string>(song.string())) << name;
    const auto copy = CopyIntoFolder("file://" + song.string(), folder);
    EXPECT_TRUE(copy.ok) << name << ": " << copy.error;
  }
  // A real address of an existing file still decodes to it.
  std::ofstream(dir / "a;b.mp3") << "ID3";
  EXPECT_EQ(LocalPathOf("file://" + (dir / "a%3Bb.mp3").string()), std::optional<std::string>((dir / "a;b.mp3").string()));
}

TEST(DiskSpaceTest, FreeRoomOfTheDiskOrMinusOne) {
  const auto bytes = FreeBytes(KOVO_BINARY_DIR);
  ASSERT_TRUE(bytes);
  const auto space = fs::space(KOVO_BINARY_DIR);
  // The two readings are a moment apart; other programs write meanwhile.
  EXPECT_NEAR(static_cast<double>(*bytes), static_cast<double>(space.available), 64.0 * 1024 * 1024);
  EXPECT_EQ(FreeMegabytes(KOVO_BINARY_DIR), static_cast<int>(std::min<std::uint64_t>(*bytes >> 20, INT_MAX)));
  EXPECT_EQ(FreeMegabytes("/no/such/folder"), -1);
  EXPECT_FALSE(FreeBytes("/no/such/folder"));
}

}  // namespace
}  // namespace Platform
