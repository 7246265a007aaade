/*
 * Reads the [song] section of an ini text into a map and answers lookups from it. Parse goes line
 * by line, remembering whether it is inside [song], and stores lower-cased keys; Get compares
 * exactly, so callers must ask in lower case.
 */
#include "tools/song_import/song_ini.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Kovo::Tools {

namespace {
// Text of nothing but spaces gives an empty string.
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

SongIni SongIni::Parse(const std::string& text) {
  SongIni ini;
  std::istringstream lines(text);
  std::string line;
  bool inSong = false;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first) {
      // Files written on Windows may start with a byte-order mark.
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      first = false;
    }
    // Trimming also removes the "\r" that getline leaves on Windows line ends.
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      // Any other header switches storing off again; "[Song]" matches too.
      inSong = Lower(line) == "[song]";
      continue;
    }
    // Only the first "=" splits the line, so a value may contain more of them.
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
  if (found == _values.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

}  // namespace Kovo::Tools
