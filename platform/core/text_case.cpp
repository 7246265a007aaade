#include "platform/core/text_case.h"

#include <unicode/ucasemap.h>

#include <algorithm>
#include <memory>

namespace Kovo {
namespace {

// ICU rather than a table of our own: song codes are file paths in any script, and full case mapping
// (letters whose lower case changes length, final sigma) is exactly what ICU maintains.
struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

UCaseMap* RootCaseMap() {
  // Root locale: lower-casing must not depend on the desktop's language.
  static const std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<UCaseMap, CaseMapCloser>(ucasemap_open("", 0, &status));
  }();
  return map.get();
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ToLowerInvariant(std::string_view utf8) {
  if (IsAscii(utf8)) {
    std::string out(utf8);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
  }
  UCaseMap* map = RootCaseMap();
  if (map == nullptr || utf8.size() > static_cast<std::size_t>(INT32_MAX / 3)) return std::string(utf8);
  // Lower case is at most three times longer in UTF-8; ICU reports the exact length when it needs more.
  std::string out(utf8.size() * 3 + 4, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                                                static_cast<int32_t>(utf8.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length) + 1, '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::string(utf8);
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::string(utf8);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
  }
  return ToLowerInvariant(a) == ToLowerInvariant(b);
}

}  // namespace Kovo
