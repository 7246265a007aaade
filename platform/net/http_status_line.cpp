/*
 * Recognises a status line by its prefix and trims its end before the byte limit and the UTF-8
 * cleanup apply.
 */
#include "platform/net/http_status_line.h"

#include "platform/core/utf8.h"

namespace Platform {

std::optional<std::string> HttpStatusLine(std::string_view line) {
  if (!line.starts_with("HTTP/")) return std::nullopt;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  return Utf8::Printable(line, kMaximumStatusLineBytes);
}

}  // namespace Platform
