#pragma once
// A pool of scene objects made from one template under one parent: free objects wait deactivated and are
// handed out again instead of being destroyed and rebuilt. Pools only grow.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/pools/pooleable.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"

namespace GameScripts::Utilities {

// T is the component on the template's root object that implements IPooleable.
template <typename T>
class SceneObjectPool final : public ISceneObjectPool {
 public:
  // Makes `size` objects from the template now. Throws std::runtime_error when the template is unknown or
  // its root has no T.
  SceneObjectPool(Platform::Transform* parent, std::string templateKey, int size)
      : _template(std::move(templateKey)), _parent(parent) {
    for (int i = 0; i < size; ++i) _pool.push_back(Create());
  }
  SceneObjectPool(const SceneObjectPool&) = delete;
  SceneObjectPool& operator=(const SceneObjectPool&) = delete;

  // Called with each object returned to the pool, after it is back.
  std::function<void(T*)> onObjectFreed;

  // A free object, or a new one when none is free; reset (so deactivated) and listed in use.
  T* Get() {
    T* object;
    if (_pool.empty()) {
      object = Create();
    } else {
      object = _pool.back();
      _pool.pop_back();
    }
    object->Reset();
    _slot[object] = _inUse.size();
    _inUse.push_back(object);
    return object;
  }

  // Takes an object back: unlisted, pushed onto the free stack, then onObjectFreed. An object that is not
  // in use here is refused with a logged error, so it can never be handed out twice.
  void Free(T* object) {
    auto it = _slot.find(object);
    if (it == _slot.end() || it->second == kFree) {
      Platform::Log::Error("SceneObjectPool ", _template, ": an object that is not in use was freed");
      return;
    }
    // The slot is only emptied: closing the gap at once would cost a move of every later object.
    _inUse[it->second] = nullptr;
    it->second = kFree;
    ++_emptySlots;
    if (_emptySlots * 2 > _inUse.size()) Compact();
    _pool.push_back(object);
    if (onObjectFreed) onObjectFreed(object);
  }
  void Free(IPooleable* object) override { Free(dynamic_cast<T*>(object)); }

  // Every object in use goes back: deactivated, reset and freed, oldest first.
  void Reset() {
    Compact();
    _snapshot.assign(_inUse.begin(), _inUse.end());
    for (T* object : _snapshot) {
      object->gameObject().SetActive(false);
      object->Reset();
      Free(object);
    }
    _snapshot.clear();
  }

  // Objects handed out and not yet freed, in the order they were handed out.
  const std::vector<T*>& inUse() const {
    Compact();
    return _inUse;
  }
  size_t FreeCount() const { return _pool.size(); }
  // Objects made so far (free and in use).
  size_t Size() const { return _slot.size(); }
  const std::string& TemplateKey() const { return _template; }

 private:
  T* Create() {
    Platform::GameObject* object = Platform::Templates::Instantiate(_template, _parent);
    if (!object) throw std::runtime_error("SceneObjectPool: no template '" + _template + "'");
    T* component = object->GetComponent<T>();
    if (!component) {
      Platform::GameObject::Destroy(object);
      throw std::runtime_error("SceneObjectPool: the template '" + _template + "' has no pooled component");
    }
    component->SetPool(this);
    object->SetActive(false);
    _slot.emplace(component, kFree);
    return component;
  }

  // Closes the gaps left by freed objects, keeping the order of the others.
  void Compact() const {
    if (_emptySlots == 0) return;
    size_t kept = 0;
    for (T* object : _inUse) {
      if (!object) continue;
      _slot.find(object)->second = kept;
      _inUse[kept++] = object;
    }
    _inUse.resize(kept);
    _emptySlots = 0;
  }

  static constexpr size_t kFree = static_cast<size_t>(-1);

  std::string _template;
  Platform::Transform* _parent;
  std::vector<T*> _pool;
  // In use, in the order handed out; a freed object leaves an empty slot until the next compaction.
  mutable std::vector<T*> _inUse;
  mutable size_t _emptySlots = 0;
  // Every object made, with its slot in _inUse (kFree while free): added when made, so looking an object
  // up never allocates.
  mutable std::unordered_map<T*, size_t> _slot;
  std::vector<T*> _snapshot;
};

}  // namespace GameScripts::Utilities
