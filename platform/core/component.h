#pragma once
// Base of every behaviour attached to a GameObject. Subclasses override the protected hooks; only the frame
// loop (World, a friend) calls them, each inside a guard that logs an exception and carries on with the next
// component. The per-frame hooks (FixedUpdate, Update, LateUpdate, OnEndOfFrame) run only for a component that
// is started, enabled and active; Start runs once the component is first enabled and active. The frame loop
// calls a per-frame hook only on the components that override it: the base body of each tells it that it is
// not overridden (so an override never calls the base per-frame hook).
#include <cstddef>
#include <cstdint>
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
  // Whether the frame loop calls the per-frame hooks (FixedUpdate, Update, LateUpdate, OnEndOfFrame) of
  // this component while it is active and enabled; on unless turned off. A component with nothing to do
  // for a while turns it off and whoever gives it work turns it on again, so idle frames do not visit it.
  // Other hooks (OnEnable, Start, OnDisable, OnDestroy) and routines are not affected.
  void SetUpdating(bool updating);
  bool IsUpdating() const { return _updating; }
  // Where the per-frame hooks of this component run among the others': lower orders first, awake order
  // among equal ones. 0 unless set; a game declares the orders it uses in one place, so that its frame
  // order never depends on which object a builder happens to create first.
  void SetUpdateOrder(int order);
  int UpdateOrder() const { return _updateOrder; }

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
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnEndOfFrame();
  // Each time the component stops being enabled and active, and before OnDestroy.
  virtual void OnDisable() {}
  // Once, at the end of the frame in which the component or its object was destroyed.
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;

  // The per-frame hooks, as bits of _unusedHooks.
  enum FrameHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEndOfFrame = 8 };
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  // Called by the base body of a per-frame hook: this component does not override it.
  void HookUnused(FrameHook hook);

  GameObject* _owner = nullptr;
  size_t _slot = kNoSlot;          // place in the world's awake order once registered
  size_t _destroySlot = kNoSlot;   // place in the world's list of components to destroy
  std::uint8_t _unusedHooks = 0;   // per-frame hooks found not overridden
  int _updateOrder = 0;
  bool _updating = true;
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
