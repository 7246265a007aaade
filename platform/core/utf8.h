#pragma once
// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogate halves, nothing beyond U+10FFFF.
// The one check every reader of outside text shares.
#include <cstddef>
#include <string_view>

namespace Platform {

// The length of the well-formed sequence that starts at `text[at]` (1 to 4), or 0 when the bytes there are
// not one (a stray continuation byte, a sequence cut short by the end of the text, ...).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// True when the whole text is well-formed UTF-8. ASCII runs are checked eight bytes at a time.
bool IsValidUtf8(std::string_view text);

// The longest start of `text` that holds at most `maxBytes` bytes and ends on a character boundary (text
// that is not UTF-8 is cut before its first bad byte or at `maxBytes`, whichever comes first).
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace Platform
