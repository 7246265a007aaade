#pragma once
// What a pooled scene object offers its pool: the pool it belongs to, and a reset to the state of a fresh
// object before it is handed out again.
namespace GameScripts::Utilities {

class IPooleable;

// A pool that takes objects back.
class ISceneObjectPool {
 public:
  virtual ~ISceneObjectPool() = default;
  // Returns an object to the pool (see SceneObjectPool::Free).
  virtual void Free(IPooleable* object) = 0;
};

class IPooleable {
 public:
  virtual ~IPooleable() = default;
  // The pool that made the object, or null.
  virtual ISceneObjectPool* Pool() const = 0;
  virtual void SetPool(ISceneObjectPool* pool) = 0;
  // Back to the state of a fresh object (deactivated).
  virtual void Reset() = 0;
};

}  // namespace GameScripts::Utilities
