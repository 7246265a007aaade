/*
 * Reads the [song] section of a song.ini into key and value texts and answers lookups from them.
 * Parse decodes the bytes, then goes line by line, skipping comments and other sections. Keys are
 * stored in lower case and Get does not convert, so callers must ask in lower case.
 */
#include "song_import/song_ini.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "song_import/text_encoding.h"

namespace Kovo::Tools {

namespace {
// Also removes the carriage return that getline leaves on Windows line ends. The casts are needed
// because isspace is undefined for negative values.
std::string Trim(const std::string& text) {
  size_t from = 0;
  size_t to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return text.substr(from, to - from);
}
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

SongIni SongIni::Parse(std::string_view bytes) {
  SongIni ini;
  // Song packs come in UTF-8, UTF-16 and Windows code pages; from here on every text is UTF-8.
  std::istringstream lines(DecodeText(bytes));
  std::string line;
  bool inSong = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      inSong = Lower(line) == "[song]";
      continue;
    }
    // The first "=" splits the line, so "name = A=B" keeps "A=B" as its value.
    const size_t equals = line.find('=');
    if (!inSong || equals == std::string::npos) continue;
    const std::string key = Lower(Trim(line.substr(0, equals)));
    const std::string value = Trim(line.substr(equals + 1));
    // A repeated key keeps its last value.
    if (!key.empty()) ini._values[key] = value;
  }
  return ini;
}

std::optional<std::string> SongIni::Get(const std::string& key) const {
  const auto found = _values.find(key);
  // An empty value counts as missing, so the caller's default applies.
  if (found == _values.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

bool SongIni::Number(const std::string& key, const NumberRange& range, double& value, std::string& error) const {
  const auto text = Get(key);
  // A missing key is no error and leaves `value` alone, so the caller must set its default first.
  if (!text) return true;
  const auto number = ReadNumber(key, *text, range, error);
  if (!number) return false;
  value = *number;
  return true;
}

}  // namespace Kovo::Tools
