/*
 * Scans text byte by byte and splits input without copying, so the views from the split last only
 * as long as the caller's buffer.
 */
#include "fuzz/checks/check_text.h"

#include <cstddef>

#include "platform/core/log.h"

namespace Kovo::Fuzz {

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    // The mask keeps the lead byte's payload bits: 0x7F >> 3 = 0x0F for three bytes.
    unsigned long code = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point per length: C0 80 decodes to 0, below 0x80, so it is refused as
    // overlong.
    static constexpr unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool FreeOfControls(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;
    // C1 controls are C2 80 to C2 9F in UTF-8; the lead is checked because those second bytes also
    // continue ordinary characters.
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F)
      return false;
  }
  return true;
}

std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view input) {
  const std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return {input, {}};
  return {input.substr(0, nul), input.substr(nul + 1)};
}

void QuietLog() {
  // The static's initialiser runs once, so later calls cost almost nothing.
  static const bool quiet = [] {
    Platform::Log::SetEchoToStderr(false);
    return true;
  }();
  (void)quiet;
}

}  // namespace Kovo::Fuzz
