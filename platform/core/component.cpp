/*
 * Keeps a component's own flags and passes their changes on to the current World, which does the
 * frame work. The setters return early when nothing changes, so the world hears of real changes
 * only. The base per-frame hooks work the other way round: running one tells the world that the
 * subclass has no override.
 */
#include "platform/core/component.h"

#include "platform/core/world.h"

namespace Platform {

Transform& Component::transform() const { return _owner->transform(); }
const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  World::Current().OnComponentEnabledChanged(*this);
}

void Component::SetUpdating(bool updating) {
  if (_updating == updating) return;
  _updating = updating;
  World::Current().OnFrameListsChanged(*this);
}

void Component::SetUpdateOrder(int order) {
  if (_updateOrder == order) return;
  if (_slot == kNoSlot) {
    _updateOrder = order;  // not in the frame yet: it joins at this order
    return;
  }
  // The world gets the new order while _updateOrder still holds the old one.
  World::Current().OnUpdateOrderChanged(*this, order);
}

void Component::HookUnused(FrameHook hook) {
  // Bits add up: with Update (2) and LateUpdate (4) both not overridden, the mask is 6.
  _unusedHooks |= hook;
  World::Current().OnFrameListsChanged(*this);
}

void Component::Update() { HookUnused(kUpdate); }
void Component::FixedUpdate() { HookUnused(kFixedUpdate); }
void Component::LateUpdate() { HookUnused(kLateUpdate); }
void Component::OnEndOfFrame() { HookUnused(kEndOfFrame); }

bool Component::IsActiveAndEnabled() const { return _enabled && _owner->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto runner = std::make_unique<RoutineRunner>(this, h);
  // Only the object's activity counts here, not _enabled, so a disabled component on an active
  // object can still start routines. On refusal the runner is dropped without reaching the world.
  if (_destroyRequested || !_owner->ActiveInHierarchy()) {
    // As in the engine this mirrors, an inactive or dying host cannot start routines.
    return {};
  }
  return RoutineHandle(World::Current().AddRoutine(std::move(runner)));
}

void Component::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() { World::Current().StopRoutinesOf(*this); }

}  // namespace Platform
