#pragma once
// The status line of an HTTP answer ("HTTP/1.1 404 Not Found"), which becomes a failed request's error text.
// A server may send any bytes of any length there, so the text is made fit for a message first.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Bytes of a status line kept in an error text; a real one is a few dozen.
constexpr std::size_t kMaximumStatusLineBytes = 200;

// The error text of a header line that is a status line (it starts with "HTTP/"): without its line end,
// well-formed UTF-8 free of control characters, at most kMaximumStatusLineBytes bytes of the line (see
// Utf8::Printable). Nothing for any other header line.
std::optional<std::string> HttpStatusLine(std::string_view headerLine);

}  // namespace Platform
