// The remote configuration's texts (platform/vessa/records/remote_config_document.h): a fetched document and the
// cache file. Each takes any bytes and gives values or a reason. Values it gives have non-empty keys, keys
// and values within the limits and valid UTF-8; a document of only text values within the limits is never
// refused; and what is written to the cache reads back as the same values.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/checks/check_text.h"
#include "fuzz/checks/fuzz_checks.h"
#include "platform/vessa/records/remote_config_document.h"

namespace Kovo::Fuzz {
namespace {

namespace Document = Platform::RemoteConfigDocument;

constexpr const char* kReader = "RemoteConfigDocument";

void CheckValues(const Document::Values& values, const char* from) {
  for (const auto& [key, value] : values) {
    if (key.empty() || key.size() > Document::kMaximumKey || value.size() > Document::kMaximumValue)
      Broken(kReader, std::string(from) + " gave a key or value outside the limits");
    if (!ValidUtf8(key) || !ValidUtf8(value)) Broken(kReader, std::string(from) + " gave text that is not UTF-8");
  }
  std::string why;
  const auto again = Document::ReadCache(Document::CacheText(values), why);
  if (!again) Broken(kReader, std::string("the cache of what ") + from + " gave is refused: " + why);
  if (*again != values) Broken(kReader, std::string("the cache of what ") + from + " gave reads back other values");
}

// Whether the object holds only texts that the limits allow, which every reader must take.
bool PlainTexts(const nlohmann::json& object) {
  for (const auto& [key, value] : object.items())
    if (!value.is_string() || key.empty() || key.size() > Document::kMaximumKey ||
        value.get_ref<const std::string&>().size() > Document::kMaximumValue)
      return false;
  return true;
}

}  // namespace

bool CheckRemoteConfig(const std::uint8_t* data, std::size_t size) {
  QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = nlohmann::json::parse(text, nullptr, false);

  std::string why;
  const auto document = Document::Read(text, why);
  if (document) {
    if (!json.is_object() || document->size() != json.size()) Broken(kReader, "the document gave values it does not hold");
    for (const auto& [key, value] : json.items())
      if (auto it = document->find(key); it == document->end() || (value.is_string() && it->second != value.get<std::string>()))
        Broken(kReader, "the document's values are not the ones it holds");
    CheckValues(*document, "the document");
  } else {
    if (why.empty()) Broken(kReader, "refused a document without saying why");
    if (!ValidUtf8(why) || !FreeOfControls(why)) Broken(kReader, "says why in text unfit for a log line");
    if (text.size() <= Document::kMaximumDocument && json.is_object() && PlainTexts(json))
      Broken(kReader, "refused a document of plain texts: " + why);
  }

  why.clear();
  const auto cache = Document::ReadCache(text, why);
  if (cache) {
    CheckValues(*cache, "the cache");
  } else if (why.empty()) {
    Broken(kReader, "refused a cache file without saying why");
  }
  return document || cache;
}

}  // namespace Kovo::Fuzz
