/*
 * Converts key codes to names and back through one table indexed by the code's number, so both
 * directions agree.
 */
#include "platform/input/key_code.h"

#include <array>
#include <cctype>

namespace Platform {
namespace {

// Must list the names in the enum's order, since the position is the code: "A" is entry 13 and
// "Alpha0" entry 39.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",   "Escape", "Backspace", "Return", "Space",  "Tab",    "Delete", "Home",   "End",
    "Left",   "Right",  "Up",        "Down",   "A",      "B",      "C",      "D",      "E",
    "F",      "G",      "H",         "I",      "J",      "K",      "L",      "M",      "N",
    "O",      "P",      "Q",         "R",      "S",      "T",      "U",      "V",      "W",
    "X",      "Y",      "Z",         "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5",
    "Alpha6", "Alpha7", "Alpha8",    "Alpha9"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  int index = static_cast<int>(key);
  return index >= 0 && index < kKeyCodeCount ? kNames[static_cast<size_t>(index)] : "None";
}

// Starts at 1, so "None" is not accepted as a key name and gives nothing, as an empty or unknown
// name does.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (EqualsIgnoringCase(kNames[static_cast<size_t>(i)], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace Platform
