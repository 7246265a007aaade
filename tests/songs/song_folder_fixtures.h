#pragma once
// A songs folder as a player fills it: two song folders that play and three that cannot, made small on the fly
// (ten-second synthesised tones, short charts).
#include <filesystem>
#include <string>

#include "song_import/song_folder_importer.h"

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

// A folder that cannot play, the reason the game logs and the language-table key of what the player reads.
struct BrokenSongFolder {
  const char* folder;
  const char* reason;
  Tools::ImportProblem problem;
  const char* shownKey;
};
inline constexpr BrokenSongFolder kBrokenSongFolders[] = {
    {"C No Chart", "no chart (notes.mid)", Tools::ImportProblem::NoChart, "SongFolderNoChart"},
    {"D Chart Without Notes", "the chart has no guitar notes", Tools::ImportProblem::DamagedChart, "SongFolderDamagedChart"},
    {"E Unreadable Audio", "not a readable Ogg Vorbis file: song.ogg", Tools::ImportProblem::DamagedAudio,
     "SongFolderDamagedAudio"},
};

// Makes the five folders in `songsDir` (created when missing).
void MakePlayerSongFolders(const std::filesystem::path& songsDir);

}  // namespace Kovo::Testing
