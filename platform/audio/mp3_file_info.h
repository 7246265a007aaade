#pragma once
// What the game reads from a player's MP3 file without decoding it: its tags (title, first genre) and
// length, and whether it really holds MPEG audio (frames that decode), whatever its name says.
#include <optional>
#include <string>

namespace Platform {

struct Mp3Tags {
  std::string title;  // empty when the file names none
  std::string genre;  // the first genre; empty when none
  float durationSeconds = 0;
};

// The file's tags and length (TagLib); nothing when the file has neither a tag nor an audio frame (text,
// a folder, a missing file).
std::optional<Mp3Tags> ReadMp3Tags(const std::string& path);

// True when the file holds MPEG audio: libmpg123 finds its stream within the first bytes past any tag
// and decodes several frames in a row without an error. A renamed text, an image or a file cut off
// after its tag is not valid.
bool IsValidMp3File(const std::string& path);

}  // namespace Platform
