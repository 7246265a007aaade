#pragma once
// The loader of each content type: a function that makes the object behind a local file. The content system
// registers "text", "json", "bytes" and "template"; render and audio code register "texture" and "audio", and
// the game registers its own content objects by type name. Platform code stays free of render and audio.
#include <functional>
#include <string>
#include <string_view>

#include "platform/content/content_file.h"
#include "platform/content/loaded_object.h"

namespace Platform {

class ContentLoaders {
 public:
  // Where a loader runs. Worker loaders run on a background thread and must only read their file and build
  // their object (no engine state); main-thread loaders may touch the engine (textures, templates).
  enum class Thread { Worker, Main };
  // Makes the object; it may throw, and the load then fails with the exception's message.
  using Loader = std::function<LoadedObject(const ContentFile& file)>;

  // Registers or replaces the loader of a type. Call it on the main thread, before loads of that type start.
  static void Register(std::string type, Loader loader, Thread thread = Thread::Worker);
  static bool Has(std::string_view type);
  // Runs the loader of `file.type` here and now. Without a loader the result is the ContentFile itself.
  // Throws when the loader throws or makes nothing.
  static LoadedObject Load(const ContentFile& file);
  // Where the loader of a type runs (Worker when there is none).
  static Thread ThreadOf(std::string_view type);
  // The whole file behind a ContentFile, read in one piece (for loaders); throws when it cannot be read.
  static std::string ReadAll(const ContentFile& file);
};

}  // namespace Platform
