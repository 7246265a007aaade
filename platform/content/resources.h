#pragma once
// Built-in resources: files shipped in the "resources" folder of the content folder, found by a path without
// extension ("gold/note_1" is resources/gold/note_1.png) and loaded at once, on the calling thread, by the
// loader of the asked type (see ContentLoaders). Object templates are built-in resources by key too.
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/loaded_object.h"

namespace Platform {

class Resources {
 public:
  static constexpr const char* kFolder = "resources";

  // The resources folder of the content system's content folder.
  static std::string Root();
  // The file a resource path names for a type: the path as it stands, or with the type's usual extensions
  // ("texture": .png .jpg; "audio": .ogg .wav .mp3; "text", "json": .json .txt; "bytes": .bytes .bin), or, for
  // other types, the first file of that name with any extension. Empty when there is none, or when the path tries to leave
  // the resources folder.
  static std::string Resolve(std::string_view path, std::string_view type);
  // Loads a resource: the object made by the type's loader, a template for "template" when one is registered
  // under the path, or nothing (logged) when there is no such resource or it cannot be loaded.
  static LoadedObject Load(std::string_view path, std::string_view type);
  template <typename T> static std::shared_ptr<T> Load(std::string_view path, std::string_view type) {
    return Load(path, type).Get<T>();
  }
};

}  // namespace Platform
