// The song database and its catalogue (songs_data/song_data_base_reader.h, songs_data/song_data_base.h,
// songs_data/song_list_json.h). The fast reader promises the same result as the general one:
// both accept or both refuse (with CatalogueError), and what they accept holds the same catalogue text and
// chart texts, whose catalogue can be read. The catalogue promises records with finite durations and a
// lookup by code that finds each record or reports that its code is shared.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "songs_data/song_data_base.h"
#include "songs_data/song_list_json.h"
#include "fuzz/checks/fuzz_checks.h"
#include "songs_data/song_data_base_reader.h"

namespace Kovo::Fuzz {
namespace {

using Engine::SongsData::CatalogueError;
using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListJson;
using Engine::SongsData::SongListTrackJson;

struct Outcome {
  std::shared_ptr<SongDataBase> database;
  std::string error;
};

template <typename Read>
Outcome Attempt(Read&& read) {
  Outcome outcome;
  try {
    outcome.database = read();
    if (!outcome.database) outcome.error = "(returned no database and threw nothing)";
  } catch (const CatalogueError& error) {
    outcome.error = error.what();
    if (outcome.error.empty()) outcome.error = "(empty message)";
  }
  return outcome;
}

void CheckCatalogue(const char* reader, const SongListJson& list) {
  std::map<std::string, int, std::less<>> codes;
  for (const SongListTrackJson& track : list.arrTracks) {
    if (!std::isfinite(track.duration)) Broken(reader, "record '" + track.code + "' has a duration that is not finite");
    ++codes[track.code];
    // The date texts are outside data too; reading them must not fail whatever they hold.
    (void)track.DateCreated();
    (void)track.DateUpdated();
  }
  for (const auto& [code, count] : codes) {
    const SongListTrackJson* found = nullptr;
    bool refused = false;
    try {
      found = list.Find(code);
    } catch (const CatalogueError&) {
      refused = true;
    }
    if (count > 1 && !refused) Broken(reader, "Find('" + code + "') did not report the shared code");
    if (count == 1 && (refused || !found || found->code != code)) Broken(reader, "Find('" + code + "') missed its record");
  }
  if (!list.arrTracks.empty()) {
    try {
      if (list.Find("\x01 no such code \x01") && !codes.count("\x01 no such code \x01"))
        Broken(reader, "Find found a code no record has");
    } catch (const CatalogueError&) {
      Broken(reader, "Find of an absent code threw");
    }
  }
}

}  // namespace

bool CheckSongDataBase(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kReader = "SongDataBaseReader";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Outcome fast = Attempt([&] { return SongDataBaseReader::Read(text); });
  Outcome general = Attempt([&] { return SongDataBase::FromStoredJson(text); });
  if (fast.database && !general.database)
    Broken(kReader, "accepts a database that FromStoredJson refuses (" + general.error + ")");
  if (!fast.database && general.database)
    Broken(kReader, "refuses a database that FromStoredJson accepts (" + fast.error + ")");
  if (!fast.database) {
    if (fast.error.rfind("(", 0) == 0) Broken(kReader, fast.error);
    return false;
  }
  if (fast.database->JsonListSongs() != general.database->JsonListSongs())
    Broken(kReader, "reads another catalogue text than FromStoredJson");
  const auto& a = fast.database->JsonSongs();
  const auto& b = general.database->JsonSongs();
  if (a.size() != b.size()) Broken(kReader, "reads another number of chart texts than FromStoredJson");
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].text != b[i].text)
      Broken(kReader, "chart text #" + std::to_string(i) + " differs from FromStoredJson's");

  SongListJson* list = nullptr;
  try {
    list = &fast.database->TracksList();
  } catch (const CatalogueError& error) {
    Broken(kReader, std::string("accepted a database whose catalogue cannot be read: ") + error.what());
  }
  CheckCatalogue(kReader, *list);
  // The stored form written back reads as the same database.
  Outcome again = Attempt([&] { return SongDataBaseReader::Read(fast.database->ToStoredJson()); });
  if (!again.database) Broken(kReader, "refuses its own stored form: " + again.error);
  if (again.database->JsonListSongs() != fast.database->JsonListSongs() || again.database->JsonSongs().size() != a.size())
    Broken(kReader, "its stored form reads back as another database");
  return true;
}

bool CheckSongList(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kReader = "SongListJson";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SongListJson list;
  try {
    list = SongListJson::Parse(text);
  } catch (const CatalogueError& error) {
    if (std::string_view(error.what()).empty()) Broken(kReader, "a refusal with an empty message");
    return false;
  }
  CheckCatalogue(kReader, list);
  // Replacing a record changes only the first with that code.
  if (!list.arrTracks.empty()) {
    SongListJson copy = list;
    SongListTrackJson replacement = list.arrTracks.front();
    replacement.name += " (changed)";
    copy.UpdateInfo(replacement.code, replacement);
    if (!(copy.arrTracks.front() == replacement)) Broken(kReader, "UpdateInfo did not replace the first record");
    for (size_t i = 1; i < copy.arrTracks.size(); ++i)
      if (!(copy.arrTracks[i] == list.arrTracks[i])) Broken(kReader, "UpdateInfo changed a later record");
  }
  return true;
}

}  // namespace Kovo::Fuzz
