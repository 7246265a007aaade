/*
 * Turns bytes of unknown encoding into UTF-8 in two steps. DetectTextEncoding picks an encoding
 * from the opening bytes or, without a mark, from whether the whole text is valid UTF-8;
 * DecodeText then strips the mark and hands the rest to the matching converter. The converters put
 * U+FFFD in place of what they cannot read and carry on with the next byte or code unit.
 */
#include "song_import/text_encoding.h"

#include "platform/core/utf8.h"

namespace Kovo::Tools {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The characters Windows-1252 puts at 0x80-0x9F; 0 where it defines none. Every other byte is its own code
// point, as in Latin-1.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string FromUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = Platform::Utf8::SequenceLength(bytes, i);
    if (length == 0) {
      Platform::Utf8::Append(out, kReplacement);
      // Moving on by a single byte keeps the readable text that follows a broken sequence.
      ++i;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t next = unit(i + 2);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        Platform::Utf8::Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (next - 0xDC00));
        i += 2;
        continue;
      }
    }
    Platform::Utf8::Append(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : static_cast<char32_t>(u));
  }
  if (i < bytes.size()) Platform::Utf8::Append(out, kReplacement);  // half a code unit at the end
  return out;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    char32_t c = b;
    // Byte 0x80 becomes U+20AC, while 0x81 has a 0 in the table and becomes U+FFFD.
    if (b >= 0x80 && b < 0xA0) c = kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80] : kReplacement;
    Platform::Utf8::Append(out, c);
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view text) { return Platform::Utf8::IsValid(text); }

TextEncoding DetectTextEncoding(std::string_view bytes) {
  // The marks come first because a UTF-8 mark is itself valid UTF-8: tested later, it would stay
  // in the text as a character.
  if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8Bom;
  if (bytes.starts_with("\xFF\xFE")) return TextEncoding::Utf16Le;
  if (bytes.starts_with("\xFE\xFF")) return TextEncoding::Utf16Be;
  return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string DecodeText(std::string_view bytes) {
  switch (DetectTextEncoding(bytes)) {
    // Detection has already validated every byte here, so a plain copy is enough.
    case TextEncoding::Utf8: return std::string(bytes);
    case TextEncoding::Utf8Bom: return FromUtf8(bytes.substr(3));
    case TextEncoding::Utf16Le: return FromUtf16(bytes.substr(2), false);
    case TextEncoding::Utf16Be: return FromUtf16(bytes.substr(2), true);
    case TextEncoding::Windows1252: return FromWindows1252(bytes);
  }
  return FromWindows1252(bytes);
}

}  // namespace Kovo::Tools
