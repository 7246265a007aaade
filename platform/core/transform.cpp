/*
 * Links game objects into a tree and derives world placement from it by walking up the parents.
 * SetParent takes the object out of its old parent or the scene's roots, links it to the new
 * parent, then updates its scene and active state. Each child stores its slot in the parent's
 * list, so whatever reorders that list must renumber the slots.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace Platform {

void Transform::SetParent(Transform* parent) {
  if (parent == _parent || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  Scene* scene = _owner->GetScene();
  // The old link goes first, as RemoveChild finds the entry by _siblingSlot and AddChild
  // overwrites that field.
  if (_parent) {
    _parent->RemoveChild(*this);
  } else if (scene) {
    std::erase(scene->_roots, _owner);
  }
  _parent = parent;
  if (parent) {
    parent->AddChild(*this);
    if (parent->_owner->GetScene() != scene) _owner->MoveToScene(*parent->_owner->GetScene());
    _owner->UpdateActiveInHierarchy(parent->_owner->ActiveInHierarchy());
  } else {
    if (scene) scene->_roots.push_back(_owner);
    _owner->UpdateActiveInHierarchy(true);
  }
}

void Transform::AddChild(Transform& child) {
  // With 5 slots and 3 holes, 6 > 5 closes the list to 2 and the new child gets slot 2.
  if (_childHoles * 2 > _children.size()) CompactedChildren();
  child._siblingSlot = _children.size();
  _children.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
  const size_t slot = child._siblingSlot;
  if (slot >= _children.size() || _children[slot] != &child) return;
  _children[slot] = nullptr;
  ++_childHoles;
  // Holes at the end go at once, so a child added and taken out again leaves nothing behind.
  while (!_children.empty() && !_children.back()) {
    _children.pop_back();
    --_childHoles;
  }
}

std::vector<Transform*>& Transform::CompactedChildren() const {
  if (_childHoles > 0) {
    size_t kept = 0;
    // Works in place because kept never passes the slot being read: [A, null, B] becomes [A, B]
    // and B's slot goes from 2 to 1.
    for (Transform* child : _children) {
      if (!child) continue;
      child->_siblingSlot = kept;
      _children[kept++] = child;
    }
    _children.resize(kept);
    _childHoles = 0;
  }
  return _children;
}

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return const_cast<Transform*>(this);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : Children()) {
    if (child->_owner->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // A failed search below one child goes on to the next, so a later sibling with the same name
    // can still match.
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
  _parent->CompactedChildren();
  return _siblingSlot;
}

void Transform::SetAsLastSibling() {
  if (!_parent) return;
  auto& c = _parent->CompactedChildren();
  c.erase(c.begin() + static_cast<std::ptrdiff_t>(_siblingSlot));
  c.push_back(this);
  // Slots before the old one are unchanged: moving B last in [A, B, C] gives [A, C, B], renumbered
  // from 1.
  for (size_t i = _siblingSlot; i < c.size(); ++i) c[i]->_siblingSlot = i;
}

void Transform::SetAsFirstSibling() {
  if (!_parent) return;
  auto& c = _parent->CompactedChildren();
  c.erase(c.begin() + static_cast<std::ptrdiff_t>(_siblingSlot));
  c.insert(c.begin(), this);
  for (size_t i = 0; i < c.size(); ++i) c[i]->_siblingSlot = i;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 m = LocalMatrix();
  // Parents multiply on the left: for root R, parent P and this S the result is R * P * S.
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

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale;
  // Multiplies axis by axis and ignores rotation: 3 under a parent of 2 gives 6.
  for (const Transform* p = _parent; p; p = p->_parent) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

std::string Transform::Path() const {
  std::string path = _owner->Name();
  for (const Transform* p = _parent; p; p = p->_parent) path = p->_owner->Name() + "/" + path;
  return path;
}

}  // namespace Platform
