#pragma once
// What a loader gets to work on: the key asked for, the catalogue type and the local file behind it (in the
// content folder, the built-in resources or the download cache). It is also the result of a load whose type
// has no registered loader, so render and audio code can always reach the file.
#include <string>

namespace Platform {

struct ContentFile {
  std::string key;
  std::string type;
  std::string path;    // absolute local file; empty for templates
  std::string bundle;  // the bundle it came from; empty for built-in resources and templates
};

}  // namespace Platform
