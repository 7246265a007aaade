#pragma once
// Well-formed UTF-8, as the Unicode standard defines it (no overlong forms, no surrogates, nothing above
// U+10FFFF): checking it and writing code points in it. What readers of outside text need to refuse or
// repair what is not.
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform::Utf8 {

// The length of the well-formed sequence that starts at `at`, or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t at);
// True when the whole text is well-formed. Runs of ASCII go eight bytes at a time.
bool IsValid(std::string_view text);
// Appends a code point (at most U+10FFFF, no surrogate) as one to four bytes.
void Append(std::string& out, char32_t codePoint);
// Writes a code point at `out` and returns the end: the fast form for a caller that keeps four bytes free.
char* Write(char* out, char32_t codePoint);
// The longest start of `text` that holds at most `maxBytes` bytes and ends on a character boundary (text
// that is not UTF-8 is cut before its first bad byte or at `maxBytes`, whichever comes first).
std::string_view Prefix(std::string_view text, std::size_t maxBytes);
// Outside text made fit for a log line or a message: well-formed, each byte that is not part of a
// well-formed character and each control character (line breaks, tabs, escape codes) replaced by U+FFFD,
// and cut on a character boundary so that at most `maxBytes` bytes of it are kept, "..." marking a cut.
std::string Printable(std::string_view text, std::size_t maxBytes);

}  // namespace Platform::Utf8
