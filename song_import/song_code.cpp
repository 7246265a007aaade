/*
 * Derives a song's code from its title, the shared file name from that code, and the reason a code
 * cannot name files. FromName yields only ASCII letters, digits and underscores, so the one
 * Problem it can have is being empty. A code from elsewhere can fail the other tests too.
 */
#include "song_import/song_code.h"

namespace Kovo::Tools {
namespace {

// ASCII on purpose: the C library's classes follow the locale, and a song's code must not depend on the
// machine that built it.
bool IsAsciiAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char AsciiUpper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }
char AsciiLower(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

}  // namespace

std::string SongCode::FromName(std::string_view name) {
  std::string code;
  bool wordStart = true;
  for (unsigned char c : name) {
    if (IsAsciiAlnum(c)) {
      // The separator waits for the next word, so none leads, trails or doubles: "don't stop 2nd"
      // gives "Don_T_Stop_2nd".
      if (wordStart && !code.empty()) code += '_';
      code += wordStart ? AsciiUpper(c) : static_cast<char>(c);
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return code;
}

std::string SongCode::FileName(std::string_view code) {
  std::string file;
  file.reserve(code.size());
  for (unsigned char c : code) file += AsciiLower(c);
  return file;
}

std::string SongCode::Problem(std::string_view code) {
  if (code.empty()) return "the song code is empty";
  // An empty code would match here too, so it is tested first.
  if (code.find_first_not_of('.') == std::string_view::npos) return "the song code '" + std::string(code) + "' is only dots";
  for (unsigned char c : code) {
    if (c == '/' || c == '\\') return "the song code '" + std::string(code) + "' holds a path separator";
    if (c < 0x20 || c == 0x7F) return "the song code holds a control character";
  }
  return {};
}

}  // namespace Kovo::Tools
