#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the parent-child hierarchy.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace Platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *_owner; }

  Vector3 localPosition{};
  Vector3 localEulerAngles{};  // degrees
  Vector3 localScale = Vector3::One();

  Transform* Parent() const { return _parent; }
  // Moves this object under a new parent (nullptr: a root of its scene), keeping local values.
  void SetParent(Transform* parent);
  size_t ChildCount() const { return _children.size(); }
  Transform* GetChild(size_t index) const { return _children[index]; }
  const std::vector<Transform*>& Children() const { return _children; }
  // Finds a descendant by a path of child names separated by '/', inactive objects included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  size_t SiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localEulerAngles, localScale); }
  Matrix4x4 LocalToWorldMatrix() const;
  Vector3 Position() const;                 // world position
  void SetPosition(Vector3 world);
  Vector3 LossyScale() const;
  // Path from the scene root, "Root/Child/Grandchild".
  std::string Path() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class World;
  GameObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

}  // namespace Platform
