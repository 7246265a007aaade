#pragma once
// Object templates: builders registered under a key, from which objects are created at run time.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class GameObject;
class Transform;

class Templates {
 public:
  // Builds one object (with its children and components) under the given parent and returns it.
  using Builder = std::function<GameObject&(Transform* parent)>;

  static void Register(std::string key, Builder builder);
  static bool Has(std::string_view key);
  // Builds an object inside a construction scope, so its components awake once it is complete.
  // nullptr (and a logged error) for an unknown key.
  static GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
};

}  // namespace Platform
