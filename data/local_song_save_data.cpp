#include "data/local_song_save_data.h"

#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include "data/json_fields.h"
#include "data/json_writer.h"
#include "platform/core/log.h"

namespace Kovo {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The last "/"-separated piece of a path, without any ".mp3" or ".MP3".
std::string TitleFromPath(std::string path) {
  std::size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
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
    ReplaceAll(decoded, "%2F", "/");
    name = TitleFromPath(decoded);
  }
  if (style.empty()) style = kUnknownStyle;
}

LocalSongSaveData::LocalSongSaveData(const std::string& mp3Path, bool uri)
    : code(CodeFromPath(mp3Path)), path(mp3Path), style(kUnknownStyle), isUri(uri) {
  // MPEG::File reads the file whatever its name ends with and never throws. It calls any openable file
  // valid, so a file with neither a tag nor an audio frame (text, a folder) counts as unreadable here.
  TagLib::MPEG::File file(mp3Path.c_str(), true, TagLib::AudioProperties::Accurate);
  const bool hasSomething = file.isValid() && (file.hasID3v2Tag() || file.hasID3v1Tag() || file.hasAPETag() ||
                                               file.firstFrameOffset() >= 0);
  if (!hasSomething) {
    Platform::Log::Warning("Local song ", mp3Path, " could not be read as an MP3; titled with its path");
    name = mp3Path;
    return;
  }
  std::string title = file.tag() ? file.tag()->title().to8Bit(true) : std::string();
  name = IsBlank(title) ? TitleFromPath(mp3Path) : title;
  // The property map lists each genre apart (the tag's own genre() joins them) and names ID3v1 numbers.
  TagLib::PropertyMap properties = file.properties();
  auto genres = properties.find("GENRE");
  if (genres != properties.end() && !genres->second.isEmpty()) {
    std::string first = genres->second.front().to8Bit(true);
    if (!first.empty()) style = first;
  }
  if (const TagLib::MPEG::Properties* audio = file.audioProperties())
    duration = static_cast<float>(audio->lengthInMilliseconds()) / 1000.0f;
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
