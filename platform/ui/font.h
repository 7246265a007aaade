#pragma once
// A named TrueType font file; labels refer to fonts by this handle and localization swaps them by name.
// The default fonts come from Debian's font packages and cover Latin and Cyrillic.
#include <memory>
#include <string>

namespace Platform {

class Font {
 public:
  // A font named `name` read from a TrueType file (opened on first use, per size).
  static std::shared_ptr<Font> Create(std::string name, std::string path);
  // DejaVu Sans (fonts-dejavu-core), and its bold face.
  static const std::shared_ptr<Font>& Default();
  static const std::shared_ptr<Font>& DefaultBold();
  // Noto Sans regular and bold (fonts-noto-core).
  static const std::shared_ptr<Font>& Noto();
  static const std::shared_ptr<Font>& NotoBold();

  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }

  Font(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

 private:
  std::string _name;
  std::string _path;
};

}  // namespace Platform
