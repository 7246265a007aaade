/*
 * Maintains the parent-child tree and works out world values by walking up the parent links on
 * each call, with nothing cached, so local fields can be written directly. A link is held twice,
 * in the child's parent pointer and in the parent's child list, while a root of a scene is listed
 * in that scene instead. SetParent changes both sides together.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace Platform {

void Transform::SetParent(Transform* parent) {
  if (parent == _parent || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before relinking, as it names the root list to leave and shows whether the new parent is
  // in another scene.
  Scene* scene = _owner->GetScene();
  if (_parent) {
    std::erase(_parent->_children, this);
  } else if (scene) {
    std::erase(scene->_roots, _owner);
  }
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    if (parent->_owner->GetScene() != scene) _owner->MoveToScene(*parent->_owner->GetScene());
    _owner->UpdateActiveInHierarchy(parent->_owner->ActiveInHierarchy());
  } else {
    if (scene) scene->_roots.push_back(_owner);
    _owner->UpdateActiveInHierarchy(true);
  }
}

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return const_cast<Transform*>(this);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : _children) {
    if (child->_owner->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a dead end moves on to the next match: if only the second of
    // two children "A" has a "B", "A/B" still finds it.
    if (Transform* t = child->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &ancestor) return true;
  return false;
}

size_t Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
  return static_cast<size_t>(it - _parent->_children.begin());
}

void Transform::SetAsLastSibling() {
  if (!_parent) return;
  auto& c = _parent->_children;
  std::erase(c, this);
  c.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!_parent) return;
  auto& c = _parent->_children;
  std::erase(c, this);
  c.insert(c.begin(), this);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 m = LocalMatrix();
  // Each ancestor multiplies from the left, so a point passes through the local matrix first and
  // the root's last.
  for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
  return m;
}

Vector3 Transform::Position() const {
  if (!_parent) return localPosition;
  return _parent->LocalToWorldMatrix().MultiplyPoint(localPosition);
}

void Transform::SetPosition(Vector3 world) {
  localPosition = _parent ? _parent->LocalToWorldMatrix().InverseAffine().MultiplyPoint(world) : world;
}

// Multiplies scales axis by axis and ignores rotation: 2 under a parent of 3 gives 6.
Vector3 Transform::LossyScale() const {
  Vector3 s = localScale;
  for (const Transform* p = _parent; p; p = p->_parent) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

std::string Transform::Path() const {
  std::string path = _owner->Name();
  for (const Transform* p = _parent; p; p = p->_parent) path = p->_owner->Name() + "/" + path;
  return path;
}

}  // namespace Platform
