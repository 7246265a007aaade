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

}  // namespace Platform::Utf8
