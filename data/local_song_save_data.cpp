/*
 * A local song's record is built in one of three ways: from details the caller supplies, from the
 * MP3's own tags, or from its stored JSON. The first two derive the code from the path and fill
 * gaps in title and genre, while FromJson takes the stored values as they are. WriteJson and
 * FromJson must use the same keys, or a saved value would come back as its default.
 */
#include "data/local_song_save_data.h"

#include "data/json_fields.h"
#include "data/json_writer.h"
#include "platform/audio/mp3_file_info.h"
#include "platform/core/log.h"

namespace Kovo {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
  // must not be empty, as it would match at every position and the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The last "/"-separated piece of a path, without any ".mp3" or ".MP3".
std::string TitleFromPath(std::string path) {
  std::size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // The ending is removed wherever it occurs, not just at the end: "a.mp3 mix.mp3" becomes "a
  // mix". Mixed case such as ".Mp3" stays.
  ReplaceAll(last, ".mp3", "");
  ReplaceAll(last, ".MP3", "");
  return last;
}

}  // namespace

std::string LocalSongSaveData::CodeFromPath(std::string_view mp3Path) {
  std::string code(mp3Path);
  for (char& c : code)
    if (c == ' ') c = '_';
  return code;
}

LocalSongSaveData::LocalSongSaveData(const std::string& mp3Path, const std::string& songName,
                                     const std::string& songStyle, float songDuration, bool uri)
    : code(CodeFromPath(mp3Path)), path(mp3Path), duration(songDuration), name(songName), style(songStyle),
      isUri(uri) {
  if (IsBlank(name)) {
    std::string decoded = mp3Path;
    // Decoding serves the title alone; path and code keep the address as given. "Music%2FMy
    // Song.mp3" is titled "My Song".
    ReplaceAll(decoded, "%2F", "/");
    name = TitleFromPath(decoded);
  }
  if (style.empty()) style = kUnknownStyle;
}

LocalSongSaveData::LocalSongSaveData(const std::string& mp3Path, bool uri)
    : code(CodeFromPath(mp3Path)), path(mp3Path), style(kUnknownStyle), isUri(uri) {
  auto tags = Platform::ReadMp3Tags(mp3Path);
  if (!tags) {
    Platform::Log::Warning("Local song ", mp3Path, " could not be read as an MP3; titled with its path");
    name = mp3Path;
    return;
  }
  // A title of nothing but blanks counts as missing, whereas a genre must be truly empty to be
  // passed over.
  name = IsBlank(tags->title) ? TitleFromPath(mp3Path) : tags->title;
  if (!tags->genre.empty()) style = tags->genre;
  duration = tags->durationSeconds;
}

void LocalSongSaveData::WriteJson(JsonWriter& out) const {
  out.BeginObject();
  out.Key("code");
  out.String(code);
  out.Key("path");
  out.String(path);
  out.Key("duration");
  out.Float(duration);
  out.Key("name");
  out.String(name);
  out.Key("style");
  out.String(style);
  out.Key("isUri");
  out.Bool(isUri);
  out.EndObject();
}

LocalSongSaveData LocalSongSaveData::FromJson(const nlohmann::json& object, JsonFields::DroppedMembers* dropped,
                                              const std::string& path) {
  LocalSongSaveData song;
  JsonFields::Reader in(object, dropped, path);
  in.ReadString("code", song.code);
  in.ReadString("path", song.path);
  in.ReadFloat("duration", song.duration);
  in.ReadString("name", song.name);
  in.ReadString("style", song.style);
  in.ReadBool("isUri", song.isUri);
  return song;
}

}  // namespace Kovo
