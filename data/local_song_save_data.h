#pragma once
// One of the player's own MP3 songs as the save file keeps it.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/json_fields.h"

namespace Kovo {

class JsonWriter;

struct LocalSongSaveData {
  // Shown when the file names no genre.
  static constexpr const char* kUnknownStyle = "-----";

  // The song code: `path` with every space replaced by "_"; the key of its scores and of the selection.
  std::string code;
  // File path or content address of the MP3.
  std::string path;
  // Length in seconds.
  float duration = 0;
  // Title shown.
  std::string name;
  // Genre shown; kUnknownStyle when unknown.
  std::string style = kUnknownStyle;
  // `path` is a content address (picked by the player) rather than a file path (found by the scan).
  bool isUri = false;

  LocalSongSaveData() = default;
  // Entry for a file the player picked: the picker supplies title, genre and duration. An empty or blank
  // title becomes the file name of the address ("%2F" read as "/") without ".mp3"/".MP3".
  LocalSongSaveData(const std::string& mp3Path, const std::string& songName, const std::string& songStyle,
                    float songDuration, bool uri);
  // Entry for a file found on the device: title, first genre and duration come from the file's tags. A
  // file that cannot be read is titled with its whole path, with no genre and duration 0.
  LocalSongSaveData(const std::string& mp3Path, bool uri);

  // The song code of a path.
  static std::string CodeFromPath(std::string_view mp3Path);

  // Writes the stored form: keys code, path, duration, name, style, isUri, in this order.
  void WriteJson(JsonWriter& out) const;
  // Reads the stored form; absent members keep their defaults, members that cannot be taken keep them too
  // and are noted in `dropped` (by their path below `path`, the record's own place in the file).
  static LocalSongSaveData FromJson(const nlohmann::json& object, JsonFields::DroppedMembers* dropped = nullptr,
                                    const std::string& path = {});

  bool operator==(const LocalSongSaveData&) const = default;
};

}  // namespace Kovo
