#pragma once
// What the checks ask of text a reader gives, written here independently of the readers' own UTF-8 code so
// that a fault there cannot hide itself, and how a check splits one fuzz input into the texts of two files.
#include <string_view>
#include <utility>

namespace Kovo::Fuzz {

// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool ValidUtf8(std::string_view s);
// Whether `s` holds no control character of C0, DEL or C1: text that may go into one log line.
bool FreeOfControls(std::string_view s);
// The input before its first NUL byte and the input after it (empty when there is none).
std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input);
// Keeps the readers' warnings about damaged input off the fuzzer's output, which they would flood.
void QuietLog();

}  // namespace Kovo::Fuzz
