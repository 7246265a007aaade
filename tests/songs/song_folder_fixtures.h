#pragma once
// A songs folder as a player fills it: two song folders that play and three that cannot, made small on the fly
// (ten-second synthesised tones, short charts).
#include <filesystem>
#include <string>

namespace Kovo::Testing {

// A folder that plays: its folder name, its song's title and the code the game gives it.
struct GoodSongFolder {
  const char* folder;
  const char* title;
  const char* code;
};
inline constexpr GoodSongFolder kGoodSongFolders[] = {
    {"A Test Tune", "Test Tune", "Folder_Test_Tune"},       // song.ogg and guitar.ogg
    {"B Second Tune", "Second Tune", "Folder_Second_Tune"},  // song.ogg alone
};

// A folder that cannot play, and the reason the game gives.
struct BrokenSongFolder {
  const char* folder;
  const char* reason;
};
inline constexpr BrokenSongFolder kBrokenSongFolders[] = {
    {"C No Chart", "no chart (notes.mid)"},
    {"D Chart Without Notes", "the chart has no guitar notes"},
    {"E Unreadable Audio", "not a readable Ogg Vorbis file: song.ogg"},
};

// Makes the five folders in `songsDir` (created when missing).
void MakePlayerSongFolders(const std::filesystem::path& songsDir);

}  // namespace Kovo::Testing
