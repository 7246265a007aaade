#pragma once
// The classic song catalogue: its records in the order the song list shows them.
//
// Catalogue text: {"arrTracks": [{"code": "...", "name": "...", "song": "...", "duration": 215.3,
// "durationString": "3:35", "mode": "...", "style": "Rock", "deleted": 0, "dateCreated": "2020-01-31",
// "dateUpdated": "...", "price": 0, "toDownload": false, "jsonDowloaded": true, "isFromPhone": false,
// "isUri": false}, ...]}. Keys match the record's fields by exact name; an absent key keeps the field's
// default (empty, 0, false; "jsonDowloaded" true); other keys are ignored.
#include <stdexcept>
#include <string_view>
#include <vector>

#include "songs_data/song_list_track_json.h"

namespace Kovo::Engine::SongsData {

// A catalogue or song database that cannot be read, or an ambiguous lookup in it.
class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SongListJson {
 public:
  // The records in catalogue order.
  std::vector<SongListTrackJson> arrTracks;

  // Reads a catalogue text. Throws CatalogueError naming the record and key when the text is not JSON, is
  // not an object, or a known key holds the wrong JSON type (or an integer that does not fit 32 bits).
  static SongListJson Parse(std::string_view json);

  // The record with exactly this code, or null. Throws CatalogueError when two records share the code
  // (codes are unique by contract).
  SongListTrackJson* Find(std::string_view code);
  const SongListTrackJson* Find(std::string_view code) const;
  // Replaces the first record with this code by `info`; nothing changes when there is none.
  void UpdateInfo(std::string_view code, const SongListTrackJson& info);
};

}  // namespace Kovo::Engine::SongsData
