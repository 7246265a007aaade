#pragma once
// Booleans in the services' log lines read "True" and "False", as the lines have always been written.
#include <string_view>

namespace VessaCore {

constexpr std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace VessaCore
