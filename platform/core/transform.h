#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the parent-child hierarchy.
// Taking a child out costs no search: it leaves an empty slot in its parent's list, closed before the list
// is next read or once the empty slots are half of it.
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
  size_t ChildCount() const { return _children.size() - _childHoles; }
  Transform* GetChild(size_t index) const { return CompactedChildren()[index]; }
  // The children in order. A child taken out while the list is being walked leaves a null in its place
  // until the next call.
  const std::vector<Transform*>& Children() const { return CompactedChildren(); }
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
  void AddChild(Transform& child);
  void RemoveChild(Transform& child);
  std::vector<Transform*>& CompactedChildren() const;

  GameObject* _owner;
  Transform* _parent = nullptr;
  // Children in order, with null slots left by children taken out; each child knows its slot.
  mutable std::vector<Transform*> _children;
  mutable size_t _childHoles = 0;
  mutable size_t _siblingSlot = 0;
};

}  // namespace Platform
