/*
 * Parses the endpoint's answer without throwing on malformed text and prepares a bounded version
 * of it for the log.
 */
#include "services/consent_answer/consent_answer.h"

#include <nlohmann/json.hpp>

#include "platform/core/utf8.h"

namespace Kovo::ConsentAnswer {

std::optional<bool> InArea(std::string_view text) {
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object test below.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto field = json.find(kEeaField);
  if (field == json.end() || !field->is_boolean()) return std::nullopt;
  return field->get<bool>();
}

std::string LoggedText(std::string_view text) { return Platform::Utf8::Printable(text, kLoggedBytes); }

}  // namespace Kovo::ConsentAnswer
