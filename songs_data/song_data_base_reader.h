#pragma once
// Reads the stored form of the song database in one pass with the song data's JSON cursor. The chart texts
// are most of the file and are copied in whole runs between escapes, several times faster than a general
// JSON reader, which keeps the start-up load short. The result equals SongDataBase::FromStoredJson's.
#include <memory>
#include <string_view>

#include "songs_data/song_data_base.h"

namespace Kovo {

class SongDataBaseReader {
 public:
  // The database of a stored form {"m_JsonListSongs": "...", "m_JsonSongs": [{"name": "...", "text": "..."}]}
  // (other keys ignored). Throws Engine::SongsData::CatalogueError saying what is wrong and where when the
  // text is not that form or its catalogue cannot be read.
  static std::shared_ptr<Engine::SongsData::SongDataBase> Read(std::string_view stored);
};

}  // namespace Kovo
