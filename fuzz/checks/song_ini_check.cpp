// A song folder's song.ini (song_import/song_ini.h, text_encoding.h, number_text.h). Whatever its
// encoding, DecodeText gives valid UTF-8 without a byte-order mark, keeps valid UTF-8 as it is and is done
// after one pass; the [song] section reads as trimmed, lower-case keys and trimmed values, all valid UTF-8 on
// one line. A number is taken only when it is a plain decimal within its range, which the value then is;
// otherwise the refusal names the key and is one line of valid UTF-8.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/utf8.h"
#include "song_import/number_text.h"
#include "song_import/song_ini.h"
#include "song_import/text_encoding.h"

namespace Kovo::Fuzz {
namespace {

using Tools::NumberRange;

constexpr const char* kReader = "SongIni";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool Trimmed(std::string_view text) { return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())); }

void CheckText(std::string_view text, const std::string& what) {
  if (!Platform::Utf8::IsValid(text)) Broken(kReader, what + " is not valid UTF-8");
  if (text.find('\n') != std::string_view::npos) Broken(kReader, what + " runs over its line");
}

void CheckDecode(std::string_view bytes) {
  const std::string text = Tools::DecodeText(bytes);
  if (!Platform::Utf8::IsValid(text)) Broken(kReader, "DecodeText gave text that is not valid UTF-8");
  const bool bom = bytes.starts_with(kBom) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  if (!bom && Platform::Utf8::IsValid(bytes) && text != bytes) Broken(kReader, "DecodeText changed text that was UTF-8");
  if (!text.starts_with(kBom) && Tools::DecodeText(text) != text) Broken(kReader, "DecodeText of its own result changes it");
}

// The ranges song folders' numbers are read with: a delay in milliseconds, and a narrow and a wide one.
constexpr NumberRange kRanges[] = {{-60000, 60000, "milliseconds"}, {0, 1, ""}, {-1e300, 1e300, ""}};

void CheckNumber(const Tools::SongIni& ini, const std::string& key, const std::string& value) {
  for (const NumberRange& range : kRanges) {
    double number = 12345.5;  // a value no refusal may touch
    std::string error;
    const bool taken = ini.Number(key, range, number, error);
    if (value.empty()) {
      if (!taken || number != 12345.5) Broken(kReader, "an empty value of '" + key + "' is no number, yet it was read");
      continue;
    }
    if (taken) {
      if (!std::isfinite(number) || number < range.min || number > range.max)
        Broken(kReader, "read '" + key + "' as a number outside its range or not finite");
      // An independent reading: strtod of the same text, which is a plain decimal when taken.
      if (value.find_first_not_of("+-.0123456789eE") != std::string::npos)
        Broken(kReader, "read '" + key + "' = \"" + value + "\" as a number, which is no plain decimal");
      if (std::strtod(value.c_str(), nullptr) != number) Broken(kReader, "read '" + key + "' as another number than it is");
    } else {
      if (number != 12345.5) Broken(kReader, "a refused number of '" + key + "' changed the value");
      if (error.find(key) == std::string::npos) Broken(kReader, "the refusal of '" + key + "' does not name it: " + error);
      CheckText(error, "the refusal of '" + key + "'");
    }
  }
}

}  // namespace

bool CheckSongIni(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckDecode(bytes);
  const Tools::SongIni ini = Tools::SongIni::Parse(bytes);
  for (const auto& [key, value] : ini.Values()) {
    const std::string name = "key '" + key + "'";
    if (key.empty()) Broken(kReader, "read an empty key");
    CheckText(key, name);
    CheckText(value, "the value of " + name);
    if (!Trimmed(key) || !Trimmed(value)) Broken(kReader, "the " + name + " or its value keeps blanks at an end");
    for (char c : key)
      if (c >= 'A' && c <= 'Z') Broken(kReader, "the " + name + " is not lower case");
    if (key.find('=') != std::string::npos) Broken(kReader, "the " + name + " holds '='");
    if (ini.Get(key) != (value.empty() ? std::nullopt : std::optional<std::string>(value)))
      Broken(kReader, "Get('" + key + "') does not give its value");
    CheckNumber(ini, key, value);
  }
  return !ini.Values().empty();
}

}  // namespace Kovo::Fuzz
