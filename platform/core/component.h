#pragma once
// Base of every behaviour attached to a GameObject. Subclasses override the protected hooks; only the frame
// loop (World, a friend) calls them, each inside a guard that logs an exception and carries on with the next
// component. The per-frame hooks (FixedUpdate, Update, LateUpdate, OnEndOfFrame) run only for a component that
// is started, enabled and active; Start runs once the component is first enabled and active.
#include <string>

#include "platform/core/routine.h"

namespace Platform {

class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *_owner; }
  Transform& transform() const;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  // Enabling calls OnEnable (and Start before the next update); disabling calls OnDisable.
  void SetEnabled(bool enabled);
  // True when enabled and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return _destroyRequested; }

  template <typename T> T* GetComponent() const;

  // Starts a routine hosted by this component: it runs at once up to its first wait, then resumes once
  // per frame after the updates. It ends with the host (destroyed, or its object deactivated).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  // Once, when the object is first active after creation; for a scene, before any Start of that scene.
  virtual void Awake() {}
  // Each time the component becomes enabled and active.
  virtual void OnEnable() {}
  // Once, before the first Update.
  virtual void Start() {}
  // Once per frame, at the fixed rate, after the updates, and at the very end of the frame.
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnEndOfFrame() {}
  // Each time the component stops being enabled and active, and before OnDestroy.
  virtual void OnDisable() {}
  // Once, at the end of the frame in which the component or its object was destroyed.
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _enableCalled = false;  // OnEnable ran without a matching OnDisable yet
  bool _started = false;
  bool _destroyRequested = false;
  bool _registered = false;
};

}  // namespace Platform

#include "platform/core/game_object.h"

namespace Platform {
template <typename T> T* Component::GetComponent() const { return _owner->GetComponent<T>(); }
}  // namespace Platform
