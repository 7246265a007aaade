/*
 * Checks how the record of a local song is filled by its two constructors. The longer one takes
 * the values a file picker gives and falls back on the file name, while the shorter one opens the
 * file and reads its tags. The code comes from the path with spaces replaced, and the path itself
 * stays as given. A file that can't be read still makes a record, with its path as the name.
 */
#include "data/local_song_save_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace {

using Kovo::LocalSongSaveData;
using Kovo::Testing::Mp3;

TEST(LocalSongSaveData, CodeReplacesSpacesWithUnderscores) {
  EXPECT_EQ(LocalSongSaveData::CodeFromPath("/sdcard/My Music/a b.mp3"), "/sdcard/My_Music/a_b.mp3");
  // Two different files can end up with the same code, and the path is what tells them apart.
  LocalSongSaveData spaced("/m/a b.mp3", "t", "s", 1, false), underscored("/m/a_b.mp3", "t", "s", 1, false);
  EXPECT_EQ(spaced.code, underscored.code);
  EXPECT_NE(spaced.path, underscored.path);
}

TEST(LocalSongSaveData, PickedFileTakesThePickersValuesOrTheFileName) {
  struct Case {
    const char* path;
    const char* name;
    const char* style;
    const char* expectedName;
    const char* expectedStyle;
  } cases[] = {
      {"content://media/x.mp3", "Given", "Rock", "Given", "Rock"},
      {"content://com.android/document/primary%3AMusic%2FSong%20One.MP3", "", "", "Song%20One", "-----"},
      {"content://docs/Folder%2FTrack.mp3", "   ", "Pop", "Track", "Pop"},
      {"/music/plain.mp3.mp3", "", "", "plain", "-----"},
  };
  // In the second case the name starts after the last %2F and loses .MP3 in capitals, but %20 is
  // left undecoded: "Song%20One". A name of spaces counts as none, and a doubled ending goes
  // entirely, so plain.mp3.mp3 becomes "plain".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LocalSongSaveData song(c.path, c.name, c.style, 12.5f, true);
    EXPECT_EQ(song.name, c.expectedName);
    EXPECT_EQ(song.style, c.expectedStyle);
    EXPECT_EQ(song.path, c.path);
    EXPECT_FLOAT_EQ(song.duration, 12.5f);
    EXPECT_TRUE(song.isUri);
  }
}

TEST(LocalSongSaveData, FoundFileReadsTitleFirstGenreAndDurationFromTags) {
  struct Case {
    const char* file;
    const char* name;
    const char* style;
    float duration;  // seconds; negative: only "more than zero" is known
  } cases[] = {
      {"itunes10.mp3", "iTunes10MP3", "Heavy Metal", -1},
      {"extended-header.mp3", "Druids", "Folk/Power Metal", 0},
      {"ape-id3v1.mp3", "Title", "-----", -1},       // title in an ID3v1 tag, no genre
      {"bladeenc.mp3", "bladeenc", "-----", 3.55f},  // no tags: the file name; 28,422 bytes at 64 kbit/s
      {"lame_cbr.mp3", "lame_cbr", "-----", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LocalSongSaveData song(Mp3(c.file), false);
    EXPECT_EQ(song.name, c.name);
    EXPECT_EQ(song.style, c.style);
    EXPECT_EQ(song.code, Mp3(c.file));
    EXPECT_FALSE(song.isUri);
    // Zero is a real expectation and takes the other branch. For bladeenc.mp3 that branch checks
    // 28,422 * 8 / 64,000 = 3.553 seconds against 3.55.
    if (c.duration < 0) {
      EXPECT_GT(song.duration, 0.0f);
    } else {
      EXPECT_NEAR(song.duration, c.duration, 0.05f);
    }
  }
}

TEST(LocalSongSaveData, UntaggedCopyUnderSpacedNameAndFilesThatCannotBeRead) {
  Kovo::Testing::TempDir dir;
  const std::string copy = dir.File("My Song.MP3");
  std::filesystem::copy_file(Mp3("bladeenc.mp3"), copy);
  LocalSongSaveData song(copy, false);
  EXPECT_EQ(song.name, "My Song");
  // This holds because the temporary folder's own path has no spaces; the replacement covers the
  // whole path and not just the file name.
  EXPECT_EQ(song.code, dir.File("My_Song.MP3"));

  const std::string text = dir.File("notes.mp3");
  Kovo::Testing::WriteText(text, "this is not audio");
  Kovo::Testing::LogRecorder log;
  // Three ways to fail: a file without audio, no file, and a folder. The name is then the full
  // path, unlike the bare file name an untagged but readable song gets.
  for (const std::string& path : {text, dir.File("missing.mp3"), dir.Path().string()}) {
    SCOPED_TRACE(path);
    LocalSongSaveData unreadable(path, false);
    EXPECT_EQ(unreadable.name, path);
    EXPECT_EQ(unreadable.style, "-----");
    EXPECT_FLOAT_EQ(unreadable.duration, 0);
  }
  EXPECT_TRUE(log.Contains("could not be read"));
}

}  // namespace
