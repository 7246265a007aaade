/*
 * Owns a scene's objects in one list and keeps a second list of the parentless ones, where lookups
 * start. Adopt and Release move ownership in and out, and each object remembers its slot so that
 * Release needs no search of the owning list.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace Platform {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
  // Children before parents, so no object outlives the transform links pointing at it.
  _roots.clear();
  while (!_objects.empty()) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [](const std::unique_ptr<GameObject>& o) { return o->transform().ChildCount() == 0; });
    // If every object left still has children, the first is taken so that the loop can end.
    if (it == _objects.end()) it = _objects.begin();
    GameObject& o = **it;
    // Links are cut both ways before destruction, so the remaining parents and children hold no
    // pointer to the dead object.
    if (Transform* parent = o.transform().Parent()) std::erase(parent->_children, &o.transform());
    o.transform()._parent = nullptr;
    for (Transform* child : o.transform()._children) child->_parent = nullptr;
    o.transform()._children.clear();
    // Taken off the list before it is destroyed, so its destructor runs while the list holds only
    // live objects.
    std::unique_ptr<GameObject> dead = std::move(*it);
    *it = std::move(_objects.back());
    _objects.pop_back();
    dead.reset();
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
  // The last object fills the gap: removing slot 1 of 4 moves slot 3 to 1 and updates its index.
  // Skipped when the object is itself last, as _objects[i] would then be null.
  if (i + 1 != _objects.size()) {
    _objects[i] = std::move(_objects.back());
    _objects[i]->_sceneIndex = i;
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
