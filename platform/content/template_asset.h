#pragma once
// An object template as content ("template"): the key of a builder registered with Platform::Templates,
// from which copies are made.
#include <string>

namespace Platform {

class GameObject;
class Transform;

class TemplateAsset {
 public:
  explicit TemplateAsset(std::string key) : _key(std::move(key)) {}
  const std::string& Key() const { return _key; }
  // Builds a copy under `parent`; nullptr (and a logged error) when the builder is no longer registered.
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string _key;
};

}  // namespace Platform
