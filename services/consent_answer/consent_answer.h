#pragma once
// The answer of the ad service's configuration endpoint, read by the consent check: a JSON object whose
// boolean "is_request_in_eea_or_unknown" tells whether the request came from the European Economic Area
// (or from a place the service cannot tell).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Kovo::ConsentAnswer {

// The one field read.
constexpr const char* kEeaField = "is_request_in_eea_or_unknown";
// A real answer is a few hundred bytes; a longer one is cut off at the transfer.
constexpr std::size_t kMaximumBytes = 64 * 1024;
// Bytes of the answer kept in the log.
constexpr std::size_t kLoggedBytes = 512;

// The field's value; nothing when the answer (any bytes) is not a JSON object holding it as a boolean.
std::optional<bool> InArea(std::string_view text);
// The answer as it goes into the log: a bad endpoint may send anything, of any length (see Utf8::Printable).
std::string LoggedText(std::string_view text);

}  // namespace Kovo::ConsentAnswer
