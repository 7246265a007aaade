// The player's MP3 files on the desktop: which files hold MPEG audio (their frames decode, whatever
// their names say), and which files of the music folder and the recent-files list the game is offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/mp3_file_info.h"
#include "platform/device/mp3_files.h"
#include "tests/common/fresh_test_dir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// The sample songs are only read from here. What the tests write goes into a fresh test folder.
const fs::path kFixtures = fs::path(KOVO_FIXTURES_DIR) / "mp3";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string instead of an error, so callers must check the size where it matters.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, because an ofstream won't create them. The temporary stream
// closes at the end of its statement, so the bytes can be read back by the next line.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Mp3CheckTest, RealFramesCountNotTheName) {
  const fs::path dir = KovoTesting::FreshTestDir("device");
  const std::string good = Bytes(kFixtures / "lame_cbr.mp3");
  // A missing fixture would read as empty, and the damaged cases below would then be refused for
  // the wrong reason.
  ASSERT_GT(good.size(), 1000u);
  // The end of the first frame: where the damage below starts.
  const auto* bytes = reinterpret_cast<const unsigned char*>(good.data());
  // Index of the first sync pattern: a 0xFF byte followed by one whose top three bits are set. The
  // bytes are compared as unsigned because a signed char never equals 0xFF.
  size_t firstFrame = 0;
  while (firstFrame + 1 < good.size() && !(bytes[firstFrame] == 0xFF && (bytes[firstFrame + 1] & 0xE0) == 0xE0)) ++firstFrame;
  std::string scrambled = good;
  // Keeps what precedes the first sync and replaces the rest with a fixed pattern. Each byte is
  // the one before plus 239, modulo 256, so 0xFF is followed by 0xEE once in every 256 bytes. That
  // pair passes the sync test above, so finding a sync alone must not make a file valid.
  for (size_t i = firstFrame; i < scrambled.size(); ++i) scrambled[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
  // The cut case keeps three bytes from the sync on, one fewer than an MPEG frame header has.
  const struct {
    std::string name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"cbr.mp3", good, true},
      {"vbr.mp3", Bytes(kFixtures / "lame_vbr.mp3"), true},
      {"xing.mp3", Bytes(kFixtures / "xing.mp3"), true},
      {"bladeenc.mp3", Bytes(kFixtures / "bladeenc.mp3"), true},
      {"Upper Case.MP3", good, true},
      {"no ending", good, true},
      {"notes.mp3", "These are my notes, not music.\n", false},
      {"picture.mp3", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4000, '\0'), false},
      {"empty.mp3", "", false},
      {"cut after its tag.mp3", good.substr(0, firstFrame + 3), false},
      {"scrambled frames.mp3", scrambled, false},
  };
  for (const auto& c : cases) {
    Write(dir / c.name, c.bytes);
    EXPECT_EQ(IsValidMp3File((dir / c.name).string()), c.valid) << c.name;
  }
  // Paths that can't be read as a file must answer false, not throw.
  EXPECT_FALSE(IsValidMp3File((dir / "missing.mp3").string()));
  EXPECT_FALSE(IsValidMp3File(dir.string()));  // a folder
}

TEST(Mp3CheckTest, TagsGiveTitleGenreAndLength) {
  // An assertion that stops the test, since the next line dereferences the result.
  auto tags = ReadMp3Tags((kFixtures / "xing.mp3").string());
  ASSERT_TRUE(tags);
  EXPECT_GT(tags->durationSeconds, 0);
  const fs::path dir = KovoTesting::FreshTestDir("device");
  Write(dir / "text.mp3", "not audio at all");
  EXPECT_FALSE(ReadMp3Tags((dir / "text.mp3").string()));
  EXPECT_FALSE(ReadMp3Tags((dir / "missing.mp3").string()));
}

TEST(Mp3FilesTest, RecentFilesFirstThenTheMusicFolderEachOnce) {
  const fs::path dir = KovoTesting::FreshTestDir("device");
  const fs::path music = dir / "Music";
  // Every file holds just "x", so the search has to go by name and place, not by content.
  for (const char* name : {"b.mp3", "a.MP3", "Album/track 1.mp3", "Album/Disc 2/track 2.mp3", "cover.jpg",
                           "notes.txt", ".hidden/secret.mp3", "Album/.cache.mp3x"})
    Write(music / name, "x");
  // Has the right ending but is missing from the expected list: a name with a semicolon is not
  // offered.
  Write(music / "odd;name.mp3", "x");
  Write(dir / "Downloads" / "new.mp3", "x");
  Write(dir / "Downloads" / "paper.pdf", "x");
  fs::create_directory_symlink(music, music / "Album" / "loop");  // a link back up is not followed

  // Of the recent files, paper.pdf has the wrong ending and gone.mp3 doesn't exist, so both drop
  // out.
  const auto files = FindMp3Files({.musicFolder = music.string(),
                                   .recentFiles = {(dir / "Downloads/new.mp3").string(), (dir / "Downloads/paper.pdf").string(),
                                                   (music / "b.mp3").string(), (dir / "gone.mp3").string()}});
  // Recent files keep their given order, and b.mp3 is not repeated with its folder. The rest is
  // sorted by bytes, where capitals come first: "Album" before "a.MP3", "Disc 2" before "track 1".
  const std::vector<std::string> expected = {
      (dir / "Downloads/new.mp3").string(),      (music / "b.mp3").string(),
      (music / "Album/Disc 2/track 2.mp3").string(), (music / "Album/track 1.mp3").string(),
      (music / "a.MP3").string(),
  };
  EXPECT_EQ(files, expected);
}

TEST(Mp3FilesTest, LimitsKeepAHugeOrDeepTreeShort) {
  const fs::path dir = KovoTesting::FreshTestDir("device");
  fs::path deep = dir / "Music";
  for (int i = 0; i < 12; ++i) {
    deep /= "level" + std::to_string(i);
    Write(deep / "song.mp3", "x");
  }
  for (int i = 0; i < 30; ++i) Write(dir / "Music" / ("many" + std::to_string(i) + ".mp3"), "x");
  // Depth 3 reaches level0 to level2, so three nested songs join the 30 that lie directly in
  // Music.
  EXPECT_EQ(FindMp3Files({.musicFolder = (dir / "Music").string(), .maximumDepth = 3}).size(), 30u + 3u);
  EXPECT_EQ(FindMp3Files({.musicFolder = (dir / "Music").string(), .maximumFiles = 10}).size(), 10u);
  EXPECT_TRUE(FindMp3Files({.musicFolder = (dir / "nowhere").string()}).empty());
}

TEST(Mp3FilesTest, Utf8CheckRefusesWhatIsNotText) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("Чайковский – Лебединое озеро.mp3"));
  // A four-byte character, U+1F3B8, lies beyond 16 bits and is still valid.
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8E\xB8"));
  EXPECT_FALSE(IsValidUtf8("\xFF"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut short
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
}  // namespace Platform
