// The build settings file (platform/core/build_settings.h). A text that is not a JSON object loads no
// values; one that is gives each key back through the getter of its JSON type, exactly, and the fallback
// through the others.
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/build_settings.h"

namespace Kovo::Fuzz {

bool CheckBuildSettings(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kReader = "BuildSettings";
  using Platform::BuildSettings;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool loaded = BuildSettings::LoadFromText(text, "(fuzz input)");
  const nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
  if (loaded != expected.is_object()) Broken(kReader, loaded ? "loaded a text that is not a JSON object" : "refused a JSON object");
  if (!loaded) {
    if (BuildSettings::Has("contentServer")) Broken(kReader, "kept a value after refusing a text");
    return false;
  }
  constexpr long long kIntFallback = std::numeric_limits<long long>::min() + 7;
  for (const auto& [key, value] : expected.items()) {
    if (!BuildSettings::Has(key)) Broken(kReader, "has no value for the key '" + key + "'");
    const std::string fallback = "\x01 fallback \x01";
    const std::string got = BuildSettings::GetString(key, fallback);
    if (value.is_string() ? got != value.get<std::string>() : got != fallback)
      Broken(kReader, "GetString('" + key + "') is not the value or the fallback");
    const long long number = BuildSettings::GetInt(key, kIntFallback);
    // An integer is given back only when it fits; then exactly.
    bool fits = value.is_number_integer() &&
                (!value.is_number_unsigned() || value.get<unsigned long long>() <= static_cast<unsigned long long>(
                                                                                      std::numeric_limits<long long>::max()));
    if (fits ? number != value.get<long long>() : number != kIntFallback)
      Broken(kReader, "GetInt('" + key + "') gives " + std::to_string(number) + " for " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    const bool flagTrue = BuildSettings::GetBool(key, true);
    const bool flagFalse = BuildSettings::GetBool(key, false);
    if (value.is_boolean() ? (flagTrue != value.get<bool>() || flagFalse != value.get<bool>()) : (!flagTrue || flagFalse))
      Broken(kReader, "GetBool('" + key + "') is not the value or the fallback");
  }
  return true;
}

}  // namespace Kovo::Fuzz
