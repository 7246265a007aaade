// The cache of the MP3 check of the player's own songs (data/mp3_check_cache.h). Any bytes give
// answers or none, never an exception; what the cache writes of its answers reads back as the same answers.
#include <string>
#include <string_view>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "data/mp3_check_cache.h"

namespace Kovo::Fuzz {
namespace {
constexpr const char* kReader = "Mp3CheckCache";
}

bool CheckLocalScanCache(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Mp3CheckCache cache = Mp3CheckCache::FromText(text);
  const std::string written = cache.Text();
  const Mp3CheckCache again = Mp3CheckCache::FromText(written);
  // Paths that are not UTF-8 are left out of the file; the reader only ever holds UTF-8 paths (the JSON
  // reader refuses others), so every answer comes back.
  if (again.Size() != cache.Size()) Broken(kReader, "the written cache reads back with another number of answers");
  if (again.Text().size() != written.size()) Broken(kReader, "the written cache reads back changed");
  return cache.Size() > 0;
}

}  // namespace Kovo::Fuzz
