#pragma once
// One song as the song lists and loaders see it: a record of the classic catalogue, or the record of one of
// the player's own MP3 files.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Kovo::Engine::SongsData {

class SongListTrackJson {
 public:
  SongListTrackJson() = default;

  // The record of a local song from its saved entry (any type with the members code, name, style, duration,
  // path and isUri): those are copied (path into `song`), isFromPhone and jsonDowloaded are true, the rest
  // keeps its defaults.
  template <typename LocalEntry>
    requires requires(const LocalEntry& e) { e.code; e.name; e.style; e.duration; e.path; e.isUri; }
  explicit SongListTrackJson(const LocalEntry& entry)
      : code(entry.code),
        name(entry.name),
        song(entry.path),
        duration(static_cast<float>(entry.duration)),
        style(entry.style),
        isFromPhone(true),
        isUri(entry.isUri) {}

  // Song code: unique in the catalogue; the key of the song's scores, download flag and selection.
  std::string code;
  // Title shown in the list.
  std::string name;
  // Catalogue record: base name of the chart text and the audio asset. Local record: file path or URI.
  std::string song;
  // Length in seconds.
  float duration = 0;
  std::string durationString;
  std::string mode;
  // Genre shown in the list.
  std::string style;
  // 1 marks a deleted song.
  int deleted = 0;
  std::string dateCreated;
  std::string dateUpdated;
  int price = 0;
  // The audio lives in a remote bundle and must be downloaded before play.
  bool toDownload = false;
  // The song's data is present; a record with false is never playable.
  bool jsonDowloaded = true;
  // The record stands for a local song.
  bool isFromPhone = false;
  // Local record only: `song` is a content URI rather than a file path.
  bool isUri = false;

  // The audio can be played without a download: always for shipped audio, otherwise when the preference
  // code + "_downloaded" holds 1.
  bool OggDownloaded() const;
  // Remembers a finished (true) or lost (false) download and saves the preferences at once. Does nothing
  // for a record whose audio ships with the game.
  void SetOggDownloaded(bool downloaded) const;
  // The preference key of the download flag.
  std::string DownloadedPreferenceKey() const { return code + "_downloaded"; }
  // The song can be played now.
  bool DataDownloaded() const { return jsonDowloaded && OggDownloaded(); }
  // The tutorial song (exact code "Tutorial_Song"), which the lists leave out.
  bool IsTutorialSong() const { return code == "Tutorial_Song"; }
  bool IsDeleted() const { return deleted == 1; }
  // The date texts as points in time (UTC when the text names no zone); nothing when unreadable.
  std::optional<std::chrono::system_clock::time_point> DateCreated() const;
  std::optional<std::chrono::system_clock::time_point> DateUpdated() const;

  // Where the record's audio is: a local record's file address ("file://" + path, or the URI as it is),
  // or the content key "Kovo_2/Songs/<song>.ogg" of a catalogue record. Logs "Path: " and the result.
  std::string GetFileSystemPath() const;

  // Reads a date-time text: "YYYY-MM-DD", optionally followed by " " or "T" and "hh:mm[:ss[.fff]]", then
  // an optional "Z" or "+hh:mm"/"-hh:mm"; or "M/D/YYYY" with an optional "h:mm[:ss]" and "AM"/"PM".
  // Nothing for a date the system clock cannot hold (before about 1678 or after about 2262).
  static std::optional<std::chrono::system_clock::time_point> ParseDateTime(std::string_view text);

  bool operator==(const SongListTrackJson&) const = default;
};

}  // namespace Kovo::Engine::SongsData
