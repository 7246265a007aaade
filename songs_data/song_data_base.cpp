/*
 * Turns a catalogue text and named chart texts into playable charts on demand, and hands audio
 * loading to installed sources. A chart request goes from song code to catalogue record, from the
 * record's song to a chart text, and from there through the loader into the cache. The published
 * instance and the two audio sources are process-wide, while the parsed catalogue and cached
 * charts belong to one database. Sources must be installed before SetTrackToUse, which otherwise
 * reports failure through onLoaded.
 */
#include "songs_data/song_data_base.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "songs_data/chart_loader.h"
#include "platform/core/log.h"

namespace Kovo::Engine::SongsData {
namespace {

// Returns a reference to the pointer, so publishing and unpublishing assign through it. The
// pointer does not own the database.
SongDataBase*& PublishedInstance() {
  static SongDataBase* instance = nullptr;
  return instance;
}

SongDataBase::ClassicTrackSource& ClassicSource() {
  static SongDataBase::ClassicTrackSource source;
  return source;
}

SongDataBase::LocalTrackSource& LocalSource() {
  static SongDataBase::LocalTrackSource source;
  return source;
}

}  // namespace

SongDataBase::SongDataBase(std::string jsonListSongs, std::vector<NamedText> jsonSongs)
    : m_JsonListSongs(std::move(jsonListSongs)), m_JsonSongs(std::move(jsonSongs)) {}

SongDataBase::~SongDataBase() {
  // Only the published database clears the pointer; destroying one that was replaced must not
  // unpublish its successor.
  if (PublishedInstance() == this) PublishedInstance() = nullptr;
}

std::shared_ptr<SongDataBase> SongDataBase::FromStoredJson(std::string_view text) {
  using Json = nlohmann::json;
  Json document;
  try {
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    // Not only syntax: a number beyond the range of a double is refused as out_of_range.
    throw CatalogueError(std::string("Song database is not valid JSON (") + error.what() + ")");
  }
  if (!document.is_object()) throw CatalogueError("Song database must be a JSON object");
  auto list = document.find("m_JsonListSongs");
  if (list == document.end() || !list->is_string())
    throw CatalogueError("Song database needs the catalogue text \"m_JsonListSongs\" (a string)");
  auto songs = document.find("m_JsonSongs");
  if (songs == document.end() || !songs->is_array())
    throw CatalogueError("Song database needs the chart texts \"m_JsonSongs\" (an array)");

  std::vector<NamedText> texts;
  texts.reserve(songs->size());
  for (size_t i = 0; i < songs->size(); ++i) {
    const Json& entry = (*songs)[i];
    auto name = entry.is_object() ? entry.find("name") : entry.end();
    auto chart = entry.is_object() ? entry.find("text") : entry.end();
    // The object test comes first, so for an entry of another type the two iterators are neither
    // compared nor dereferenced.
    if (!entry.is_object() || name == entry.end() || !name->is_string() || chart == entry.end() || !chart->is_string())
      throw CatalogueError("Song database chart #" + std::to_string(i) + " must be {\"name\": string, \"text\": string}");
    texts.push_back({name->get<std::string>(), chart->get<std::string>()});
  }
  // A catalogue that cannot be read would fail every later use; refuse the database now instead.
  SongListJson::Parse(list->get_ref<const std::string&>());
  // The parse above serves only as a check; the new database parses the text again on the first
  // TracksList call.
  return std::make_shared<SongDataBase>(list->get<std::string>(), std::move(texts));
}

std::string SongDataBase::ToStoredJson() const {
  nlohmann::ordered_json document;
  document["m_JsonListSongs"] = m_JsonListSongs;
  document["m_JsonSongs"] = nlohmann::ordered_json::array();
  for (const NamedText& text : m_JsonSongs)
    document["m_JsonSongs"].push_back({{"name", text.name}, {"text", text.text}});
  // dump throws if a stored text is not valid UTF-8.
  return document.dump();
}

SongDataBase* SongDataBase::Instance() { return PublishedInstance(); }

// Only the cache's references are dropped: charts already handed out live on with their holders,
// and the parsed catalogue is kept.
void SongDataBase::SetInstance() {
  PublishedInstance() = this;
  _tracks.clear();
}

SongListJson& SongDataBase::TracksList() {
  // If Parse throws, the previous state stays, so the next call tries again. Once there are
  // records the list is not rebuilt here, which keeps record pointers from GetSongListTrackJson
  // usable.
  if (!_tracksList || _tracksList->arrTracks.empty()) _tracksList = SongListJson::Parse(m_JsonListSongs);
  return *_tracksList;
}

SongListTrackJson* SongDataBase::GetSongListTrackJson(std::string_view code) { return TracksList().Find(code); }

std::shared_ptr<TrackInfo> SongDataBase::GetTrackJson(std::string_view code) {
  for (const Track& track : _tracks)
    if (track.code == code) return track.trackInfo;

  const SongListTrackJson* record = TracksList().Find(code);
  if (!record) throw std::out_of_range("Song '" + std::string(code) + "' is not in the catalogue");
  const NamedText* chart = nullptr;
  for (const NamedText& text : m_JsonSongs) {
    // The first text with a matching name wins. Code "a1" with song "tune" finds the text "tune"
    // but is cached as "a1", so a second code naming "tune" gets its own chart object.
    if (text.name == record->song) {
      chart = &text;
      break;
    }
  }
  if (!chart)
    throw std::out_of_range("Song '" + std::string(code) + "' names the chart '" + record->song +
                            "', which the song database does not hold");
  // Parsing comes before the cache entry is added; a chart that throws leaves no entry, and a
  // later request parses it again.
  std::shared_ptr<TrackInfo> info = GetTrackInfoFromJson(chart->text);
  _tracks.push_back({std::string(code), info});
  return info;
}

std::shared_ptr<TrackInfo> SongDataBase::GetTrackInfoFromJson(std::string_view jsonString) {
  std::vector<std::string> warnings;
  auto track = ChartLoader::Load(jsonString, &warnings);
  // Warnings are logged after loading because the message needs the chart's internalCode; if Load
  // throws, those collected so far are dropped.
  for (const std::string& warning : warnings) Platform::Log::Warning("Chart '", track->internalCode, "': ", warning);
  return track;
}

void SongDataBase::SetTrackToUse(Platform::Component& host, const SongListTrackJson& track, int difficulty,
                                 ProgressCallback onProgress, LoadedCallback onLoaded) {
  _trackJsonToLoadTemp = track;
  _difficultySelectedToAnalyzeLocalSong = difficulty;
  // A classic request also stops the local load on this host. A load running on a different host
  // is left alone.
  if (_localLoadHost == &host) {
    _localLoad.Stop();
    _localLoadHost = nullptr;
  }
  // Captures onLoaded by reference, so it may only be called before the callback is moved into a
  // source.
  auto fail = [&](const std::string& error) {
    Platform::Log::Error(error);
    if (onLoaded) onLoaded(false, nullptr, std::nullopt, error);
  };

  if (!track.isFromPhone) {
    if (!ClassicSource()) return fail("Song '" + track.code + "' cannot be loaded: no classic song source is installed");
    ClassicSource()(host, track, std::move(onProgress), std::move(onLoaded));
    return;
  }
  if (!LocalSource()) return fail("Song '" + track.code + "' cannot be loaded: no local song source is installed");
  // Local sources take no progress callback, so onProgress goes unused on this path.
  _localLoad = LocalSource()(host, track, std::move(onLoaded));
  _localLoadHost = &host;
}

void SongDataBase::SetClassicTrackSource(ClassicTrackSource source) { ClassicSource() = std::move(source); }
void SongDataBase::SetLocalTrackSource(LocalTrackSource source) { LocalSource() = std::move(source); }

}  // namespace Kovo::Engine::SongsData
