// HTTP answers: the status line that becomes a failed request's error text (platform/net/http_status_line.h)
// and the body of the consent endpoint's answer (services/consent_answer/consent_answer.h). The input is one header line
// up to its first line feed, then the body. A status line gives an error text only for "HTTP/" lines, and
// that text, like the logged body, is valid UTF-8 without control characters within its bound; the answer
// tells the place exactly when it is a JSON object whose field is a boolean.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/net/http_status_line.h"
#include "services/consent_answer/consent_answer.h"

namespace Kovo::Fuzz {
namespace {

void CheckPrintable(const char* reader, std::string_view text, std::size_t maxBytes) {
  if (!ValidUtf8(text)) Broken(reader, "gave text that is not UTF-8");
  if (!FreeOfControls(text)) Broken(reader, "gave text holding control characters");
  // Its bound, and the "..." that marks a cut.
  if (text.size() > maxBytes + 3) Broken(reader, "gave text longer than its bound");
}

}  // namespace

bool CheckHttpAnswer(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  const std::string_view line = input.substr(0, end == std::string_view::npos ? input.size() : end + 1);
  const std::string_view body = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

  const auto status = Platform::HttpStatusLine(line);
  if (status.has_value() != line.starts_with("HTTP/")) Broken("HttpStatusLine", "took a line that is not a status line, or left one out");
  if (status) {
    CheckPrintable("HttpStatusLine", *status, Platform::kMaximumStatusLineBytes);
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n' || trimmed.back() == ' ')) trimmed.remove_suffix(1);
    if (ValidUtf8(trimmed) && FreeOfControls(trimmed) && trimmed.size() <= Platform::kMaximumStatusLineBytes &&
        *status != trimmed)
      Broken("HttpStatusLine", "changed a status line that was fine");
  }

  CheckPrintable("ConsentAnswer::LoggedText", ConsentAnswer::LoggedText(body), ConsentAnswer::kLoggedBytes);
  const auto inArea = ConsentAnswer::InArea(body);
  const auto json = nlohmann::json::parse(body, nullptr, false);
  const auto field = json.is_object() ? json.find(ConsentAnswer::kEeaField) : json.end();
  const bool says = json.is_object() && field != json.end() && field->is_boolean();
  if (inArea.has_value() != says) Broken("ConsentAnswer", says ? "ignored a clear answer" : "read a place from an answer that tells none");
  if (says && *inArea != field->get<bool>()) Broken("ConsentAnswer", "read the opposite place");
  return status || inArea;
}

}  // namespace Kovo::Fuzz
