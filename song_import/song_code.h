#pragma once
// How a song's code and file name follow from its title. The importer, the synthesiser and the content build
// all go through here, so the catalogue, the chart, the audio and the record of a song always agree.
#include <string>
#include <string_view>

namespace Kovo::Tools {

class SongCode {
 public:
  // The code a song title gives: its words (runs of ASCII letters and digits) capitalised and joined by "_",
  // other characters dropped. Empty when the title has no such word.
  static std::string FromName(std::string_view name);
  // The record's "song" of a code: the base name of its chart, audio and record files, the code in lower case.
  static std::string FileName(std::string_view code);
  // Why `code` cannot name a song's files (a path separator, a control character, nothing but dots, empty),
  // or empty when it can.
  static std::string Problem(std::string_view code);
};

}  // namespace Kovo::Tools
