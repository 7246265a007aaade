// The content catalogue (platform/content/content_catalog.h). Parse gives a catalogue or nothing with a
// reason, never an exception. A catalogue it gives names only valid bundles, local folders, remote paths and
// entry paths that stay inside the folder they are resolved against, remote bundles with a lower-case
// SHA-256 and a size of 0 or more, entries whose bundle exists (templates name none), and it reads back the
// same from its own document form. Remote bundles are what the game downloads: their records here are all
// that is read about a download before its bytes are checked against the SHA-256.
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/content/content_catalog.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "ContentCatalog";

// Independent of IsSafeRelativePath: joined to a root and normalised, the path must stay strictly below it,
// and hold no character a file name on the targets cannot take.
bool StaysInside(std::string_view path) {
  if (path.empty()) return false;
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  const std::filesystem::path relative(path);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return false;
  for (const auto& part : relative)
    if (part == ".." || part == "." || part.empty()) return false;
  const std::filesystem::path root("/content-root");
  const std::string joined = (root / relative).lexically_normal().string();
  return joined.size() > root.string().size() + 1 && joined.rfind(root.string() + "/", 0) == 0;
}

bool IsLowerHex64(const std::string& text) {
  if (text.size() != 64) return false;
  for (unsigned char c : text)
    if (!std::isdigit(c) && !(c >= 'a' && c <= 'f')) return false;
  return true;
}

void CheckCatalog(const Platform::ContentCatalog& catalog) {
  for (const auto& [name, bundle] : catalog.Bundles()) {
    if (name != bundle.name) Broken(kReader, "bundle '" + name + "' is stored under another name");
    if (!Platform::ContentCatalog::IsValidBundleName(name) || name.find('/') != std::string::npos)
      Broken(kReader, "bundle name '" + name + "' is not a valid name");
    if (bundle.remote) {
      if (!StaysInside(bundle.remotePath)) Broken(kReader, "remote bundle '" + name + "' has the unsafe path '" + bundle.remotePath + "'");
      if (!IsLowerHex64(bundle.sha256)) Broken(kReader, "remote bundle '" + name + "' has no lower-case SHA-256");
      if (bundle.size < 0) Broken(kReader, "remote bundle '" + name + "' has a negative size");
    } else if (!StaysInside(bundle.localFolder)) {
      Broken(kReader, "local bundle '" + name + "' has the unsafe folder '" + bundle.localFolder + "'");
    }
  }
  for (const auto& [key, entry] : catalog.Entries()) {
    if (key.empty() || key != entry.key) Broken(kReader, "entry '" + key + "' is stored under another key");
    if (entry.type.empty()) Broken(kReader, "entry '" + key + "' has no type");
    if (entry.type == "template") {
      if (!entry.bundle.empty() || !entry.path.empty()) Broken(kReader, "template entry '" + key + "' names a bundle or path");
      continue;
    }
    const Platform::ContentBundleInfo* bundle = catalog.Bundle(entry.bundle);
    if (!bundle) Broken(kReader, "entry '" + key + "' names the unknown bundle '" + entry.bundle + "'");
    if (bundle->remote && !entry.path.empty()) Broken(kReader, "entry '" + key + "' of a remote bundle has a path");
    if (!bundle->remote && !StaysInside(entry.path))
      Broken(kReader, "entry '" + key + "' has the unsafe path '" + entry.path + "'");
    if (catalog.Find(key) != &entry) Broken(kReader, "Find('" + key + "') misses its entry");
  }
}

}  // namespace

bool CheckContentCatalog(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto catalog = Platform::ContentCatalog::Parse(text, &error);
  if (!catalog) {
    if (error.empty()) Broken(kReader, "refused a catalogue without a reason");
    return false;
  }
  CheckCatalog(*catalog);
  const std::string document = catalog->ToJson().dump();
  std::string againError;
  auto again = Platform::ContentCatalog::Parse(document, &againError);
  if (!again) Broken(kReader, "refuses its own document form: " + againError);
  if (again->ToJson() != catalog->ToJson()) Broken(kReader, "its document form reads back as another catalogue");
  return true;
}

}  // namespace Kovo::Fuzz
