#include "song_import/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/utf8.h"

namespace Kovo::Tools {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when `text` is [+-]digits[.digits][e[+-]digits] with at least one digit before the exponent. Checked
// by hand because the library readers also take "nan", "inf" and hexadecimal.
bool PlainDecimal(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

std::string Shown(std::string_view text) {
  // Long or odd texts are cut, between characters, so that the message stays one readable line of UTF-8.
  const std::string_view start = Platform::Utf8::Prefix(text, 40);
  std::string shown;
  for (char c : start) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  if (start.size() < text.size()) shown += "...";
  return "\"" + shown + "\"";
}

std::string Format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view what, std::string_view text, const NumberRange& range, std::string& error) {
  const std::string unit = *range.unit ? std::string(" ") + range.unit : std::string();
  auto refuse = [&](const std::string& why) {
    error = std::string(what) + " " + Shown(text) + " " + why;
    return std::nullopt;
  };
  if (text.empty()) return refuse("is empty, not a number");
  if (!PlainDecimal(text)) return refuse("is not a plain decimal number");
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);  // from_chars takes no plus sign
  double value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (failure == std::errc::result_out_of_range || !std::isfinite(value)) return refuse("is beyond what a number can hold");
  if (failure != std::errc() || end != digits.data() + digits.size()) return refuse("is not a plain decimal number");
  if (value < range.min || value > range.max)
    return refuse("is outside " + Format(range.min) + " to " + Format(range.max) + unit);
  return value;
}

}  // namespace Kovo::Tools
