#pragma once
// The classic catalogue and the player's song folders as text, for `kovo --list-songs`: one JSON object per
// line, in list order.
#include <iosfwd>
#include <vector>

namespace Kovo {

namespace Engine::SongsData {
class SongDataBase;
}

struct PlayerSongFolder;

class SongListPrinter {
 public:
  // One line per record: {"code", "name", "style", "duration", "toDownload", "notes": {"Easy": n, ...}} with
  // the note count of each difficulty the chart holds; a record whose chart cannot be read has "chartError"
  // (the reason) instead of "notes".
  static void Print(Engine::SongsData::SongDataBase& database, std::ostream& out);
  // One line per song folder: a playable one as a catalogue record plus "folder" (its folder's name); one
  // that cannot be played as {"folder", "folderError"}.
  static void PrintFolders(const std::vector<PlayerSongFolder>& folders, std::ostream& out);
  // Loads the song database through the content system (no frame loop needed) and prints it, then imports
  // the player's song folders (the cache spares the unchanged ones) and prints them. Returns 0, or 1 after
  // writing the reason to `err` when the database cannot be loaded within the time limit.
  static int LoadAndPrint(std::ostream& out, std::ostream& err, double timeoutSeconds = 30);
};

}  // namespace Kovo
