#pragma once
// Turns the text files of song folders, written by any editor in any common encoding, into UTF-8.
#include <string>
#include <string_view>

namespace Kovo::Tools {

// The encodings song packs come in.
enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Windows1252 };

// Which encoding `bytes` are in: a byte-order mark names UTF-8, UTF-16 LE or UTF-16 BE; without one, text that
// is valid UTF-8 is UTF-8 and anything else is Windows-1252 (a superset of Latin-1 for printable text).
TextEncoding DetectTextEncoding(std::string_view bytes);

// `bytes` as valid UTF-8 without a byte-order mark, converted from the encoding DetectTextEncoding finds.
// Whatever cannot stand for a character (a broken UTF-8 or UTF-16 sequence, a byte Windows-1252 leaves
// undefined, an odd last byte of UTF-16) becomes U+FFFD, so the result is always valid UTF-8.
std::string DecodeText(std::string_view bytes);

// True when `text` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Kovo::Tools
