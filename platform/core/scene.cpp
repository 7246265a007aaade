#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace Platform {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
  // Children before parents, each unlinked first, so no object outlives the transform links pointing at
  // it. One walk from the parentless objects orders them all; a destructor that makes more objects here
  // gets another round.
  _roots.clear();
  std::vector<GameObject*> order;
  std::vector<std::pair<GameObject*, size_t>> stack;
  while (!_objects.empty()) {
    order.clear();
    for (const auto& owned : _objects) {
      if (!owned || owned->transform().Parent()) continue;
      stack.emplace_back(owned.get(), 0);
      while (!stack.empty()) {
        auto& [object, next] = stack.back();
        const std::vector<Transform*>& children = object->transform().Children();
        if (next < children.size()) {
          stack.emplace_back(&children[next++]->gameObject(), 0);
          continue;
        }
        order.push_back(object);
        stack.pop_back();
      }
    }
    for (GameObject* object : order) {
      Transform& t = object->transform();
      if (t._parent) t._parent->RemoveChild(t);
      t._parent = nullptr;
      t._children.clear();
      t._childHoles = 0;
      std::unique_ptr<GameObject> dead = std::move(_objects[object->_sceneIndex]);
      dead.reset();
    }
    // Whatever the round left (objects made by destructors) is numbered again for the next round.
    std::erase(_objects, nullptr);
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_sceneIndex = i;
    if (order.empty() && !_objects.empty()) {
      // Only a parent cycle could leave objects unreached; free them without their links.
      for (auto& owned : _objects) {
        owned->transform()._parent = nullptr;
        owned->transform()._children.clear();
        owned->transform()._childHoles = 0;
      }
      _objects.clear();
    }
  }
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  ref._scene = this;
  ref._sceneIndex = _objects.size();
  _objects.push_back(std::move(object));
  if (!ref.transform().Parent()) _roots.push_back(&ref);
  return ref;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  size_t i = object._sceneIndex;
  std::unique_ptr<GameObject> owned = std::move(_objects[i]);
  if (i + 1 != _objects.size()) {
    _objects[i] = std::move(_objects.back());
    if (_objects[i]) _objects[i]->_sceneIndex = i;
  }
  _objects.pop_back();
  std::erase(_roots, &object);
  return owned;
}

GameObject* Scene::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // For "A/B/C" the head is "A" and "B/C" goes to Transform::Find. Roots may share a name, so a
  // failed search moves on to the next one.
  for (GameObject* root : _roots) {
    if (root->Name() != head) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

namespace {
GameObject* FindDepthFirst(GameObject& o, std::string_view name, bool includeInactive) {
  // Tested before the name, so an inactive object hides its whole subtree.
  if (!includeInactive && !o.ActiveInHierarchy()) return nullptr;
  if (o.Name() == name) return &o;
  for (Transform* child : o.transform().Children())
    if (GameObject* g = FindDepthFirst(child->gameObject(), name, includeInactive)) return g;
  return nullptr;
}
}  // namespace

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
  for (GameObject* root : _roots)
    if (GameObject* g = FindDepthFirst(*root, name, includeInactive)) return g;
  return nullptr;
}

}  // namespace Platform
