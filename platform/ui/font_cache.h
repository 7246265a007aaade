#pragma once
// Opens each TrueType font once per pixel size and outline width, and keeps it open for every label that
// uses it. SDL_ttf is initialised on first use. A file that cannot be opened is reported once.
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace Platform {

class FontCache {
 public:
  // The font at a pixel size (clamped to 1..1000) with an outline width in pixels; nullptr when the
  // file cannot be opened.
  static TTF_Font* Get(const std::string& path, int pixelSize, int outline = 0);
  // Number of open font instances.
  static size_t OpenCount();
  // Closes every font (labels reopen what they need).
  static void Clear();

 private:
  using Key = std::tuple<std::string, int, int>;
  struct Store {
    std::map<Key, TTF_Font*, std::less<>> fonts;  // looked up without copying the path
    std::map<std::string, bool> failed;
    ~Store();
  };
  static Store& Entries();
};

}  // namespace Platform
