#pragma once
// Reads a song folder's song.ini.
#include <map>
#include <optional>
#include <string>

namespace Kovo::Tools {

// The [song] section of a song.ini: lower-cased keys, trimmed values.
class SongIni {
 public:
  // Parses ini text; lines outside [song] and comments are ignored.
  static SongIni Parse(const std::string& text);
  // The value of `key` (lower case), if set and not empty.
  std::optional<std::string> Get(const std::string& key) const;

 private:
  std::map<std::string, std::string> _values;
};

}  // namespace Kovo::Tools
