#pragma once
// A named object of a scene: an active flag, a Transform and the components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/transform.h"

namespace Platform {

class Component;
class Scene;

class GameObject {
 public:
  // Creates an object in the scene being built, or else in the active scene, under an optional parent.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // Creates an object from a registered template (see Templates); nullptr when the key is unknown.
  static GameObject* Instantiate(std::string_view templateKey, Transform* parent = nullptr);
  // Marks the object and its children for destruction at the end of the frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps a root object (and its children) alive across scene changes.
  static void DontDestroyOnLoad(GameObject* object);
  // Finds an active object by name, or by a path "Root/Child" from a scene root, in the loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Activation is inherited: children of an inactive object are inactive. Calls OnEnable/OnDisable.
  void SetActive(bool active);
  bool IsDestroyed() const { return _destroyRequested; }
  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene* GetScene() const { return _scene; }
  // Integer tag and layer the game may use for grouping and contact filtering.
  int layer = 0;

  // Adds a component constructed from the arguments. Its Awake runs at once, or when the current
  // construction (scene build, template) completes, or when the object is first active.
  template <typename T, typename... Args> T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <typename T> T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Searches this object, then its descendants depth-first.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : _transform.Children())
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T> T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Scene;
  friend class Transform;
  friend class World;
  friend class Component;

  GameObject(std::string name, Scene& scene);
  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void MoveToScene(Scene& scene);

  std::string _name;
  Scene* _scene;
  size_t _sceneIndex = 0;  // position in the scene's storage, for constant-time removal
  size_t _destroySlot = static_cast<size_t>(-1);  // position in the world's list of objects to destroy
  Transform _transform{*this};
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
};

}  // namespace Platform

#include "platform/core/component.h"
