/*
 * Creates objects inside scenes, attaches components to them and carries activation and scene
 * changes down the transform tree. A scene owns each object and an object owns its components, so
 * Create and Instantiate hand out plain references and pointers. Destroy only files a request with
 * the World, which is also told of each added component and each change of effective activity.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/world.h"

namespace Platform {

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

GameObject::~GameObject() {
  // Components go before the transform links they may look at.
  _components.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  World& world = World::Current();
  // A child joins its parent's scene, so a tree starts out within one scene; only a root uses the
  // world's target scene.
  Scene& scene = parent ? *parent->gameObject()._scene : world.TargetScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject& object = scene.Adopt(std::move(owned));
  if (parent) object._transform.SetParent(parent);
  return object;
}

GameObject* GameObject::Instantiate(std::string_view templateKey, Transform* parent) {
  return Templates::Instantiate(templateKey, parent);
}

void GameObject::Destroy(GameObject* object) {
  if (object) World::Current().RequestDestroy(*object);
}

void GameObject::Destroy(Component* component) {
  if (component) World::Current().RequestDestroy(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->_transform.Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: ", object->_name);
    return;
  }
  object->MoveToScene(World::Current().PersistentScene());
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  GameObject* found = nullptr;
  World::Current().ForEachLoadedScene([&](Scene& scene) {
    // The walk over the scenes isn't cut short, so this check makes the first match win. A path
    // match counts only if it is active; a name match is taken as FindByName returns it.
    if (found) return;
    if (nameOrPath.find('/') != std::string_view::npos) {
      GameObject* g = scene.FindByPath(nameOrPath);
      if (g && g->ActiveInHierarchy()) found = g;
    } else {
      found = scene.FindByName(nameOrPath);
    }
  });
  return found;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before the world hears of the component, since transform(), Name() and
  // IsActiveAndEnabled() all dereference it.
  component->_owner = this;
  Component& ref = *component;
  _components.push_back(std::move(component));
  World::Current().OnComponentAdded(ref);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Transform* parent = _transform.Parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  UpdateActiveInHierarchy(parent ? parent->gameObject()._activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && _activeSelf;
  // The walk stops where the effective state stays the same. When a parent turns on, a child whose
  // own flag is off computes true && false = false, as before, so its whole subtree is skipped and
  // gets no notice.
  if (now != _activeInHierarchy) {
    _activeInHierarchy = now;
    // Children first when deactivating (innermost disables first), parent first when activating.
    if (now) World::Current().OnActivationChanged(*this, true);
    // By index and skipping empty slots: a hook may take a child out or add one while this walks.
    const std::vector<Transform*>& children = _transform.Children();
    for (size_t i = 0; i < children.size(); ++i)
      if (Transform* child = children[i]) child->gameObject().UpdateActiveInHierarchy(now);
    if (!now) World::Current().OnActivationChanged(*this, false);
  }
}

void GameObject::MoveToScene(Scene& scene) {
  if (_scene == &scene) return;
  Scene& old = *_scene;
  // Ownership passes through this local pointer, so the object stays alive between leaving one
  // scene and joining the other.
  std::unique_ptr<GameObject> owned = old.Release(*this);
  scene.Adopt(std::move(owned));
  // Components still waiting to be awoken follow their object.
  for (auto& c : _components) {
    for (auto& pending : old._pendingAwake)
      if (pending == c.get()) {
        // Emptying the entry instead of erasing it keeps the list's size and positions, so the
        // loop over it stays valid.
        pending = nullptr;
        scene._pendingAwake.push_back(c.get());
      }
  }
  for (Transform* child : _transform.Children()) child->gameObject().MoveToScene(scene);
  // Only the top of the moved tree is a root; children reached by the recursion still have their
  // parent and skip this. The search before adding keeps the object from being listed twice.
  if (_transform.Parent() == nullptr) {
    std::erase(old._roots, this);
    if (std::find(scene._roots.begin(), scene._roots.end(), this) == scene._roots.end()) scene._roots.push_back(this);
  }
}

}  // namespace Platform
