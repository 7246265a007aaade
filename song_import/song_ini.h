#pragma once
// Reads a song folder's song.ini.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "song_import/number_text.h"

namespace Kovo::Tools {

// The [song] section of a song.ini: lower-cased keys, trimmed values, all text UTF-8.
class SongIni {
 public:
  // Parses the bytes of an ini file in whatever encoding it is (see DecodeText); lines outside [song] and
  // comments are ignored.
  static SongIni Parse(std::string_view bytes);
  // The value of `key` (lower case), if set and not empty.
  std::optional<std::string> Get(const std::string& key) const;
  // The number `key` holds, read by ReadNumber within `range`. True with `value` untouched when the key is
  // not set; false with the reason (naming the key) in `error` when its text is refused.
  bool Number(const std::string& key, const NumberRange& range, double& value, std::string& error) const;
  // Every key of the [song] section with its value (empty values included).
  const std::map<std::string, std::string>& Values() const { return _values; }

 private:
  std::map<std::string, std::string> _values;
};

}  // namespace Kovo::Tools
