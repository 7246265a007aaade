/*
 * Builds the five song folders by copying one generated folder and then changing or removing
 * single files in the copies, so that a broken folder has just the fault it is listed for.
 */
#include "tests/songs/song_folder_fixtures.h"

#include "tests/tools/song_fixtures.h"

namespace Kovo::Testing {

namespace fs = std::filesystem;
using namespace Kovo::Tools::Testing;

void MakePlayerSongFolders(const fs::path& songsDir) {
  fs::create_directories(songsDir);
  const fs::path made = MakeSongFolder("player_song_folder");
  auto copy = [&](const char* folder) {
    const fs::path dir = songsDir / folder;
    // Clearing the target first keeps files of an earlier call from mixing in.
    fs::remove_all(dir);
    fs::copy(made, dir, fs::copy_options::recursive);
    return dir;
  };
  copy(kGoodSongFolders[0].folder);
  const fs::path second = copy(kGoodSongFolders[1].folder);
  // Without a title of its own this copy would clash with the first and get a suffixed code.
  WriteText(second / "song.ini", "[song]\nname = Second Tune\nartist = Tester\ngenre = Pop\n");
  fs::remove(second / "guitar.ogg");

  fs::remove(copy(kBrokenSongFolders[0].folder) / "notes.mid");
  // A chart whose only note is outside every guitar difficulty's keys.
  WriteMidi(copy(kBrokenSongFolders[1].folder) / "notes.mid", {{40, 192, 24}}, {{0, 120}});
  WriteText(copy(kBrokenSongFolders[2].folder) / "song.ogg", "these bytes are no Ogg Vorbis stream");
}

}  // namespace Kovo::Testing
