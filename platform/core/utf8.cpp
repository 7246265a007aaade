/*
 * Checks, cuts and writes UTF-8. SequenceLength judges one character; IsValid, Prefix and
 * Printable step through the text by its result, and each gives 0 its own meaning: invalid text,
 * the place to cut, or a byte to replace. Write encodes without checking the code point, and
 * Append wraps it with a small buffer.
 */
#include "platform/core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Platform::Utf8 {

// `at` must lie inside the text, as the lead byte is read before any bounds check.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The range the second byte must lie in, which rules out overlong forms, surrogates and code points above
  // U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the text returns 0 before its
  // missing bytes are read.
  if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
  return length;
}

bool IsValid(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      // No high bit set means eight ASCII bytes, whatever the byte order; otherwise one character
      // is stepped over and the test is tried again.
      if ((word & 0x8080808080808080ULL) == 0) {
        at += 8;
        continue;
      }
    }
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
char* Write(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void Append(std::string& out, char32_t codePoint) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(Write(bytes, codePoint) - bytes));
}

std::string_view Prefix(std::string_view text, std::size_t maxBytes) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0 || at + length > maxBytes) break;
    at += length;
  }
  return text.substr(0, at);
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 3);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = SequenceLength(text, at);
    std::string_view piece = text.substr(at, length);
    const auto lead = static_cast<unsigned char>(text[at]);
    // C0 controls and DEL, and the C1 controls (U+0080..U+009F, two bytes starting 0xC2 0x80..0x9F).
    const bool control = length == 1 ? (lead < 0x20 || lead == 0x7F)
                                     : length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length == 0 || control) {
      piece = kReplacement;
      // A bad byte is passed alone, so the next one is judged afresh as a possible lead.
      length = length == 0 ? 1 : length;
    }
    // The limit counts output, where a replacement takes 3 bytes, but not the dots: "a" and a line
    // break with maxBytes 3 give "a...", as 1 + 3 > 3.
    if (out.size() + piece.size() > maxBytes) {
      out += "...";
      break;
    }
    out += piece;
    at += length;
  }
  return out;
}

}  // namespace Platform::Utf8
