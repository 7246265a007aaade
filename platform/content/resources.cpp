/*
 * Turns an extensionless resource path and a type name into a loaded object, synchronously. Load
 * asks Resolve for a file under Root and hands it to the type's loader; templates skip the file
 * search. A path that resolves to nothing and a loader that throws a standard exception both end
 * as a logged warning and an empty object.
 */
#include "platform/content/resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/content/content_catalog.h"
#include "platform/content/content_loaders.h"
#include "platform/content/content_system.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

std::vector<const char*> ExtensionsOf(std::string_view type) {
  if (type == "texture") return {".png", ".jpg", ".jpeg"};
  if (type == "audio") return {".ogg", ".wav", ".mp3"};
  // The order is the search order: with both note.json and note.txt present, "note" yields
  // note.json.
  if (type == "text" || type == "json") return {".json", ".txt"};
  if (type == "bytes") return {".bytes", ".bin"};
  return {};
}

}  // namespace

std::string Resources::Root() {
  return (fs::path(ContentSystem::Instance().GetSettings().contentPath) / kFolder).string();
}

std::string Resources::Resolve(std::string_view path, std::string_view type) {
  if (!ContentCatalog::IsSafeRelativePath(path)) return "";
  std::error_code ec;
  fs::path base = fs::path(Root()) / std::string(path);
  if (fs::is_regular_file(base, ec)) return base.string();
  const auto extensions = ExtensionsOf(type);
  for (const char* ext : extensions) {
    fs::path candidate = base;
    // Appends instead of replacing an extension, so "note.v2" becomes "note.v2.png" and keeps its
    // ".v2".
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  if (!extensions.empty()) return "";
  // A type without usual extensions takes any: the first match in name order, so the choice never depends
  // on the directory's order.
  std::vector<fs::path> matches;
  // A folder that can't be opened sets the error code, which ends the loop at once and leaves no
  // matches.
  for (fs::directory_iterator it(base.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().stem() == base.filename()) matches.push_back(it->path());
  if (matches.empty()) return "";
  return std::min_element(matches.begin(), matches.end())->string();
}

LoadedObject Resources::Load(std::string_view path, std::string_view type) {
  ContentFile file{std::string(path), std::string(type), "", ""};
  // A template has no file behind it, so its loader gets an empty path and works from the key
  // alone.
  if (type != "template") {
    file.path = Resolve(path, type);
    if (file.path.empty()) {
      Log::Warning("No built-in resource '", path, "' (", type, ")");
      return {};
    }
  }
  try {
    return ContentLoaders::Load(file);
  } catch (const std::exception& e) {
    Log::Warning("Built-in resource '", path, "' couldn't be loaded: ", e.what());
    return {};
  }
}

}  // namespace Platform
