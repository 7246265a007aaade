#pragma once
// The classic catalogue as text, for `kovo --list-songs`: one JSON object per line, in list order.
#include <iosfwd>

namespace Kovo {

namespace Engine::SongsData {
class SongDataBase;
}

class SongListPrinter {
 public:
  // One line per record: {"code", "name", "style", "duration", "toDownload", "notes": {"Easy": n, ...}} with
  // the note count of each difficulty the chart holds; a record whose chart cannot be read has "chartError"
  // (the reason) instead of "notes".
  static void Print(Engine::SongsData::SongDataBase& database, std::ostream& out);
  // Loads the song database through the content system (no frame loop needed) and prints it. Returns 0, or 1
  // after writing the reason to `err` when the database cannot be loaded within the time limit.
  static int LoadAndPrint(std::ostream& out, std::ostream& err, double timeoutSeconds = 30);
};

}  // namespace Kovo
