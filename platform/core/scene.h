#pragma once
// A loaded scene: it owns its objects. The persistent scene holds the objects kept across scene changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;
class Component;

class Scene {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return _name; }
  // True once activated; objects of a scene still being built are dormant (no hooks run).
  bool IsLoaded() const { return _loaded; }
  // Root objects in creation order.
  const std::vector<GameObject*>& Roots() const { return _roots; }
  size_t ObjectCount() const { return _objects.size(); }
  // Finds an object by a path "Root/Child/..." from one of this scene's roots, inactive ones included.
  GameObject* FindByPath(std::string_view path) const;
  // Finds the first object with this name, depth-first from the roots; active ones only unless asked.
  GameObject* FindByName(std::string_view name, bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class World;

  GameObject& Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject& object);

  std::string _name;
  bool _loaded = false;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  std::vector<Component*> _pendingAwake;  // added while the scene was dormant or under construction
};

}  // namespace Platform
