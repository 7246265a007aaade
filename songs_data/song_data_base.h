#pragma once
// The song database: one content object carrying the classic catalogue and the chart text of every
// classic song. It parses the catalogue on first use, caches each chart the first time it is asked for,
// and makes a song's audio ready to play. The content loader owns it and publishes it once as Instance.
//
// Stored form (the content file packed under the key "Kovo_2/Songs/SongDataBase"), one JSON object:
//   {"m_JsonListSongs": "<catalogue text, see song_list_json.h>",
//    "m_JsonSongs": [{"name": "<the song value of a catalogue record>", "text": "<chart text, see
//                      chart_loader.h>"}, ...]}
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "songs_data/song_list_json.h"
#include "songs_data/track_info.h"
#include "platform/core/routine.h"

namespace Platform {
class AudioClip;
class Component;
}  // namespace Platform

namespace Kovo::Engine::SongsData {

class SongDataBase {
 public:
  // One chart text, named by the catalogue record's `song`.
  struct NamedText {
    std::string name;
    std::string text;
  };
  // One cached chart.
  struct Track {
    std::string code;
    std::shared_ptr<TrackInfo> trackInfo;
  };

  // Download or copy progress, 0..1.
  using ProgressCallback = std::function<void(float)>;
  // The outcome of making a song's audio ready: success, the clip (or null), the record (or nothing) and an
  // error text (empty on success).
  using LoadedCallback = std::function<void(bool ok, std::shared_ptr<Platform::AudioClip> clip,
                                            std::optional<SongListTrackJson> track, const std::string& error)>;
  // Fetches a classic song's audio on the host (from the shipped bundles or after a download). The song
  // content subsystem installs it at start-up; it must call onLoaded exactly once.
  using ClassicTrackSource =
      std::function<void(Platform::Component& host, const SongListTrackJson& track, ProgressCallback onProgress,
                         LoadedCallback onLoaded)>;
  // Copies and loads a local song's audio in a routine on the host, and returns that routine. The local
  // songs subsystem installs it.
  using LocalTrackSource = std::function<Platform::RoutineHandle(
      Platform::Component& host, const SongListTrackJson& track, LoadedCallback onLoaded)>;

  SongDataBase() = default;
  SongDataBase(std::string jsonListSongs, std::vector<NamedText> jsonSongs);
  SongDataBase(const SongDataBase&) = delete;
  SongDataBase& operator=(const SongDataBase&) = delete;
  // Unpublishes itself when it is the published database.
  ~SongDataBase();

  // Reads the stored form. Throws CatalogueError when it is not that form or its catalogue cannot be read
  // (charts are checked when they are first played, or beforehand with the chart_check tool).
  static std::shared_ptr<SongDataBase> FromStoredJson(std::string_view text);
  // The stored form of this database (what the content packer writes).
  std::string ToStoredJson() const;

  // The published database, or null before the content loader published one.
  static SongDataBase* Instance();
  // Publishes this database as Instance and starts an empty chart cache.
  void SetInstance();

  // The catalogue document and the chart texts as stored.
  const std::string& JsonListSongs() const { return m_JsonListSongs; }
  const std::vector<NamedText>& JsonSongs() const { return m_JsonSongs; }

  // The parsed catalogue; parsed on first use, and again on each use while it has no records. Throws
  // CatalogueError when the catalogue text cannot be read.
  SongListJson& TracksList();
  // The catalogue record with this code, or null.
  SongListTrackJson* GetSongListTrackJson(std::string_view code);
  // The chart of a classic song, parsed on the first request and the same object on every later one.
  // Throws ChartLoadError for a bad chart (nothing is cached then) and std::out_of_range when the code is
  // not in the catalogue or its record names no chart text.
  std::shared_ptr<TrackInfo> GetTrackJson(std::string_view code);
  // Parses one chart text into a new chart (see ChartLoader::Load).
  static std::shared_ptr<TrackInfo> GetTrackInfoFromJson(std::string_view jsonString);

  // Makes a song's audio ready: a classic song through the installed classic source, a local one through
  // the local source (after stopping a local load still running on the same host). Remembers the track
  // and the difficulty for the local-song analysis. Without a source, onLoaded reports the failure at once.
  void SetTrackToUse(Platform::Component& host, const SongListTrackJson& track, int difficulty,
                     ProgressCallback onProgress, LoadedCallback onLoaded);
  // Installs (or, with an empty function, removes) the sources SetTrackToUse hands songs to.
  static void SetClassicTrackSource(ClassicTrackSource source);
  static void SetLocalTrackSource(LocalTrackSource source);

  // The chart cache, in the order charts were first asked for.
  std::vector<Track>& Tracks() { return _tracks; }
  // Local-song state: the song selected in the list, the track being made ready, the difficulty to
  // generate a chart for, and the clip being analysed.
  std::optional<SongListTrackJson>& TrackJsonSelected() { return _trackJsonSelected; }
  const std::optional<SongListTrackJson>& TrackJsonToLoad() const { return _trackJsonToLoadTemp; }
  int difficultySelectedToAnalyzeLocalSong() const { return _difficultySelectedToAnalyzeLocalSong; }
  void SetDifficultySelectedToAnalyzeLocalSong(int difficulty) { _difficultySelectedToAnalyzeLocalSong = difficulty; }
  std::shared_ptr<Platform::AudioClip>& clipToAnalize() { return _clipToAnalize; }

 private:
  std::string m_JsonListSongs;
  std::vector<NamedText> m_JsonSongs;
  std::optional<SongListJson> _tracksList;
  std::vector<Track> _tracks;
  std::optional<SongListTrackJson> _trackJsonSelected;
  std::optional<SongListTrackJson> _trackJsonToLoadTemp;
  int _difficultySelectedToAnalyzeLocalSong = 0;
  std::shared_ptr<Platform::AudioClip> _clipToAnalize;
  // The local load in progress and the host it runs on; the host is only compared, never used, because
  // it may be gone by the next call.
  Platform::RoutineHandle _localLoad;
  const Platform::Component* _localLoadHost = nullptr;
};

}  // namespace Kovo::Engine::SongsData
