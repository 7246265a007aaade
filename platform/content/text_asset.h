#pragma once
// A text or binary file loaded whole ("text" and "bytes" content): its name (the key) and its bytes.
#include <span>
#include <string>

namespace Platform {

class TextAsset {
 public:
  TextAsset(std::string name, std::string text) : _name(std::move(name)), _text(std::move(text)) {}
  const std::string& name() const { return _name; }
  const std::string& text() const { return _text; }
  std::span<const std::byte> bytes() const { return {reinterpret_cast<const std::byte*>(_text.data()), _text.size()}; }

 private:
  std::string _name;
  std::string _text;
};

}  // namespace Platform
