#pragma once

#include <string>
#include <string_view>

namespace Kovo {

// Lower-cases UTF-8 text by Unicode's full case mapping, the same on every machine (no locale rules such as
// the Turkish dotless i). Bytes that are not valid UTF-8 pass through unchanged.
std::string ToLowerInvariant(std::string_view utf8);

// True when both texts are the same once lower-cased by ToLowerInvariant. ASCII-only texts take a fast path
// that allocates nothing.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace Kovo
