#pragma once
// The remote configuration's two texts from outside the program: the document a fetch answers with and the
// cache file the last good fetch left. Both hold one JSON object of plain values, read as texts: strings as
// they are, booleans as "true"/"false", numbers in their shortest form. Keys are non-empty; keys and values
// stay within the limits below. Text read from either is valid UTF-8 (the JSON reader refuses other bytes).
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::RemoteConfigDocument {

using Values = std::map<std::string, std::string, std::less<>>;

// Limits of what a fetched document may hold; a larger one is not a configuration.
constexpr std::size_t kMaximumDocument = 256 * 1024;
constexpr std::size_t kMaximumKey = 256;
constexpr std::size_t kMaximumValue = 16 * 1024;
// The cache holds what a document gave, written out again: every value becomes a quoted text, so it may be
// a few times the size of the document it came from.
constexpr std::size_t kMaximumCache = 4 * kMaximumDocument;

// A fetched document's values; nothing, with the reason in `why`, when it is not an object of plain values
// within the limits.
std::optional<Values> Read(std::string_view text, std::string& why);
// The cache file's values ({"values": {...}}), under the same rules.
std::optional<Values> ReadCache(std::string_view text, std::string& why);
// The cache file's text of values; ReadCache gives the same values back.
std::string CacheText(const Values& values);

}  // namespace Platform::RemoteConfigDocument
