#include "platform/core/world.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace Platform {
namespace {

World* g_current = nullptr;

// Every hook runs through here: an exception ends only that call, never the frame.
template <typename F>
inline void Guarded(Component& c, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("Exception in ", c.Name(), ".", hook, ": ", e.what());
  } catch (...) {
    Log::Error("Exception in ", c.Name(), ".", hook, ": unknown exception");
  }
}

}  // namespace

World::World()
    : _persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      _sceneManager(std::make_unique<SceneManager>(*this)),
      _previous(g_current) {
  _persistent->_loaded = true;
  _active = std::make_unique<Scene>("Untitled");
  _active->_loaded = true;
  g_current = this;
  Time::Reset();
  _behaviours.reserve(1024);
  _destroyObjects.reserve(256);
  _destroyComponents.reserve(64);
  _routines.reserve(256);
}

World::~World() {
  // Destroy hooks of whatever is left run as at a scene change, active scene first.
  if (_active) {
    for (auto* root : std::vector<GameObject*>(_active->Roots())) CallDestroyHooks(*root);
  }
  for (auto* root : std::vector<GameObject*>(_persistent->Roots())) CallDestroyHooks(*root);
  _routines.clear();
  for (Component* c : _behaviours)
    if (c) c->_slot = Component::kNoSlot;
  _behaviours.clear();
  _startable.Clear();
  _groups.clear();
  _active.reset();
  _persistent.reset();
  g_current = _previous;
}

World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

void World::AddSystem(Phase phase, System system) { _systems[static_cast<size_t>(phase)].push_back(std::move(system)); }

void World::RunSystems(Phase phase) {
  for (auto& system : _systems[static_cast<size_t>(phase)]) system();
}

Scene& World::TargetScene() const { return _building ? *_building : *_active; }

// The frame, in order. Every step says why it sits where it does.
void World::RunFrame(double realSeconds) {
  // 1. The clock first, so every hook of this frame sees the same delta and game time.
  Time::BeginFrame(realSeconds);
  // 2. Engine systems that bring in the outside world, each step in a fixed place: the audio device and
  //    clock first (what a song clock follows), then the frame's input events, then content loads and the
  //    steps they queued, then web replies, then what other threads posted to the main loop (service
  //    callbacks, which may answer a request made by a reply's handler). A reply's handler may queue content
  //    steps; they run at the next frame's content step, never in the middle of this one.
  RunSystems(Phase::Audio);
  RunSystems(Phase::Input);
  RunSystems(Phase::Content);
  RunSystems(Phase::Network);
  RunSystems(Phase::Services);
  // 3. Scene loading advances one step; an activation replaces the active scene before anything updates.
  _sceneManager->Step();
  // 4. Objects created outside a construction scope since the last frame are awoken; Start runs for
  //    every component that has not started yet, so Start always precedes the first Update.
  FlushPendingAwake();
  RunStarts();
  // 5. Fixed-rate steps catch up with scaled game time.
  RunFixedUpdates();
  // 6. Updates of every active, enabled, started component, by update order (Component::SetUpdateOrder:
  //    the game declares the order of its steps in one place) and in awake order within one order. The
  //    same order holds for the fixed, late and end-of-frame hooks.
  RunHook(kUpdateHook, "Update", [](Component& c) { c.Update(); });
  // 7. Routines resume after the updates, so they see this frame's state.
  RunRoutines();
  // 8. Late updates follow all updates and routines (cameras, followers).
  RunHook(kLateUpdateHook, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  // 9. Rendering sees the final state of the frame.
  RunSystems(Phase::Render);
  // 10. End-of-frame hooks, after rendering as the design's end of frame is: passes that must see every
  //     effect of the frame. A rhythm game judges misses and hold ends here: only now has every press,
  //     slide and release of the frame been judged, whichever step it came through (input events, the
  //     updates, routines, late updates), so a note hit in this frame is never also counted as missed and
  //     a hold let go in this frame scores no further hold frame. What the pass changes is drawn next frame.
  //     Then the engine systems of the frame's end (the frame's audio commands go to the audio thread).
  RunHook(kEndOfFrameHook, "OnEndOfFrame", [](Component& c) { c.OnEndOfFrame(); });
  RunSystems(Phase::EndOfFrame);
  // 11. Deferred destruction: objects destroyed during the frame go now, at the one safe point.
  ProcessDestroys();
  Compact();
}

void World::OnComponentAdded(Component& c) {
  Scene* scene = c.gameObject().GetScene();
  if (_constructionDepth > 0 || !scene->IsLoaded()) {
    scene->_pendingAwake.push_back(&c);
    return;
  }
  if (c.gameObject().ActiveInHierarchy()) AwakeAndEnable(c);
}

void World::AwakeAndEnable(Component& c) {
  if (c._destroyRequested) return;
  if (!c._awoken) {
    c._awoken = true;
    Register(c);
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  if (c._enabled && !c._enableCalled && c.gameObject().ActiveInHierarchy() && !c._destroyRequested) {
    c._enableCalled = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void World::Register(Component& c) {
  if (c._registered) return;
  c._registered = true;
  c._slot = _behaviours.size();
  _behaviours.push_back(&c);
  RefreshFrameLists(c);
}

World::OrderGroup& World::GroupOf(int order) {
  // Few orders are in use; a new one is put in its place once, before any frame walks it.
  auto it = _groups.begin();
  while (it != _groups.end() && it->order < order) ++it;
  if (it == _groups.end() || it->order != order) it = _groups.insert(it, OrderGroup{order, {}});
  return *it;
}

void World::RefreshFrameLists(Component& c) {
  if (c._slot == Component::kNoSlot) return;
  const bool live = c.IsActiveAndEnabled();
  _startable.Assign(c._slot, live && !c._started);
  const bool ticking = live && c._started && c._updating;
  auto& sets = GroupOf(c._updateOrder).ticking;
  sets[kFixedUpdateHook].Assign(c._slot, ticking && !(c._unusedHooks & Component::kFixedUpdate));
  sets[kUpdateHook].Assign(c._slot, ticking && !(c._unusedHooks & Component::kUpdate));
  sets[kLateUpdateHook].Assign(c._slot, ticking && !(c._unusedHooks & Component::kLateUpdate));
  sets[kEndOfFrameHook].Assign(c._slot, ticking && !(c._unusedHooks & Component::kEndOfFrame));
}

void World::OnFrameListsChanged(Component& c) { RefreshFrameLists(c); }

void World::OnUpdateOrderChanged(Component& c, int order) {
  if (c._slot != Component::kNoSlot)
    for (IndexSet& set : GroupOf(c._updateOrder).ticking) set.Erase(c._slot);
  c._updateOrder = order;
  RefreshFrameLists(c);
}

std::vector<const Component*> World::UpdatingComponents() const {
  std::vector<const Component*> components;
  for (const OrderGroup& group : _groups) {
    const IndexSet& set = group.ticking[kUpdateHook];
    for (size_t i = set.NextFrom(0); i != IndexSet::npos; i = set.NextFrom(i + 1)) components.push_back(_behaviours[i]);
  }
  return components;
}

size_t World::UpdatingCount() const {
  size_t count = 0;
  for (const OrderGroup& group : _groups) {
    const IndexSet& set = group.ticking[kUpdateHook];
    for (size_t i = set.NextFrom(0); i != IndexSet::npos; i = set.NextFrom(i + 1)) ++count;
  }
  return count;
}

void World::Forget(Component& c) {
  if (c._slot != Component::kNoSlot) {
    _startable.Erase(c._slot);
    for (IndexSet& set : GroupOf(c._updateOrder).ticking) set.Erase(c._slot);
    _behaviours[c._slot] = nullptr;
    c._slot = Component::kNoSlot;
    ++_deadSlots;
  }
  if (c._destroySlot < _destroyComponents.size() && _destroyComponents[c._destroySlot] == &c)
    _destroyComponents[c._destroySlot] = nullptr;
  c._destroySlot = Component::kNoSlot;
}

void World::FlushPendingAwake() {
  // Awake of every pending component of a scene, each followed by its OnEnable, before any Start runs.
  ForEachLoadedScene([&](Scene& scene) {
    auto& pending = scene._pendingAwake;
    for (size_t i = 0; i < pending.size(); ++i) {
      Component* c = pending[i];
      if (c && c->gameObject().ActiveInHierarchy()) AwakeAndEnable(*c);
    }
    pending.clear();
  });
}

void World::OnActivationChanged(GameObject& object, bool nowActive) {
  Scene* scene = object.GetScene();
  bool dormant = _constructionDepth > 0 || !scene->IsLoaded();
  // By index over the components the object had: an OnEnable may add components to it (the vector then
  // moves), and those added while the object is active wake as they are attached.
  const auto& components = object.Components();
  const size_t count = components.size();
  for (size_t i = 0; i < count && i < components.size(); ++i) {
    Component& c = *components[i];
    if (nowActive) {
      if (dormant) {
        if (!c._awoken) scene->_pendingAwake.push_back(&c);
      } else {
        AwakeAndEnable(c);
      }
    } else {
      if (c._enableCalled) {
        c._enableCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
      }
      StopRoutinesOf(c);
    }
    RefreshFrameLists(c);
  }
}

void World::OnComponentEnabledChanged(Component& c) {
  RefreshFrameLists(c);
  if (!c._awoken) return;
  if (c._enabled) {
    AwakeAndEnable(c);
  } else if (c._enableCalled) {
    c._enableCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::RunStarts() {
  // In awake order; the end is read again after each Start, as a Start may create components whose own
  // Start then runs in this same pass. An inactive or disabled component starts when it is first enabled.
  for (size_t i = _startable.NextFrom(0); i < _behaviours.size(); i = _startable.NextFrom(i + 1)) {
    Component* c = _behaviours[i];
    c->_started = true;
    RefreshFrameLists(*c);
    Guarded(*c, "Start", [&] { c->Start(); });
  }
}

template <typename Call>
void World::RunHook(Hook hook, const char* name, Call call) {
  // Order by order; each set is read again after each call, so a component activated, enabled or woken
  // ahead of the walk by an earlier one is visited in this pass, and one switched off before its turn is
  // not. Components registered during the pass wait for the next frame (after their Start). By index, as
  // a new order met during the pass may add a group.
  const size_t count = _behaviours.size();
  for (size_t g = 0; g < _groups.size(); ++g) {
    const int order = _groups[g].order;
    for (size_t i = _groups[g].ticking[hook].NextFrom(0); i < count;) {
      Component* c = _behaviours[i];
      Guarded(*c, name, [&] { call(*c); });
      // A group inserted before this one moved it: find it again by its order.
      if (_groups[g].order != order) g = static_cast<size_t>(&GroupOf(order) - _groups.data());
      i = _groups[g].ticking[hook].NextFrom(i + 1);
    }
  }
}

void World::RunFixedUpdates() {
  _fixedAccumulator += Time::DeltaTime();
  const double step = Time::FixedDeltaTime();
  // Bounded, so a long frame cannot spiral into ever more catching up.
  for (int n = 0; _fixedAccumulator >= step && n < 8; ++n) {
    _fixedAccumulator -= step;
    RunHook(kFixedUpdateHook, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
  }
  if (_fixedAccumulator >= step) _fixedAccumulator = 0;
}

std::weak_ptr<RoutineRunner> World::AddRoutine(std::unique_ptr<RoutineRunner> runner) {
  std::shared_ptr<RoutineRunner> shared(std::move(runner));
  _routines.push_back(shared);
  // The first step runs now, as the caller expects; the rest resume in the routine phase.
  shared->Resume();
  if (shared->Finished()) _routinesDirty = true;
  return shared;
}

void World::RunRoutines() {
  const size_t count = _routines.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRunner* r = _routines[i].get();
    if (r->Finished()) {
      _routinesDirty = true;
      continue;
    }
    bool ready = false;
    try {
      ready = r->Ready();
    } catch (const std::exception& e) {
      Log::Error("Exception in routine condition of ", r->Host()->Name(), ": ", e.what());
      r->Stop();
    }
    if (ready) {
      r->Resume();
      if (r->Finished()) _routinesDirty = true;
    }
  }
}

void World::StopRoutinesOf(const Component& host) {
  for (auto& r : _routines)
    if (r->Host() == &host && !r->Finished()) {
      r->Stop();
      _routinesDirty = true;
    }
}

void World::RequestDestroy(GameObject& object) {
  if (object._destroyRequested) return;
  object._destroyRequested = true;
  for (auto& c : object._components) c->_destroyRequested = true;
  for (Transform* child : object._transform.Children()) RequestDestroy(child->gameObject());
  object._destroySlot = _destroyObjects.size();
  _destroyObjects.push_back(&object);
}

void World::RequestDestroy(Component& c) {
  if (c._destroyRequested) return;
  c._destroyRequested = true;
  c._destroySlot = _destroyComponents.size();
  _destroyComponents.push_back(&c);
}

void World::CallDestroyHooks(GameObject& object) {
  // Children first, as their parent's destruction takes them along.
  for (Transform* child : std::vector<Transform*>(object._transform.Children())) CallDestroyHooks(child->gameObject());
  for (auto& owned : object._components) {
    Component& c = *owned;
    c._destroyRequested = true;
    if (c._enableCalled) {
      c._enableCalled = false;
      Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c._awoken) {
      c._awoken = false;
      Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    StopRoutinesOf(c);
  }
}

void World::DestroyNow(GameObject& object) {
  CallDestroyHooks(object);
  std::function<void(GameObject&)> forget = [&](GameObject& o) {
    for (auto& c : o._components) {
      Forget(*c);
      auto& pending = o._scene->_pendingAwake;
      if (!pending.empty()) std::replace(pending.begin(), pending.end(), c.get(), static_cast<Component*>(nullptr));
    }
    for (Transform* child : o._transform.Children()) forget(child->gameObject());
  };
  forget(object);
  // Routines of the dying components go before the components themselves.
  CompactRoutines();
  // Free the whole subtree, children before parents, each taken out of its scene's storage and out of the
  // destroy list first (so that list never holds a freed object).
  object._transform.SetParent(nullptr);
  std::function<void(GameObject&)> release = [&](GameObject& o) {
    auto& children = o._transform.CompactedChildren();
    while (!children.empty()) {
      Transform* child = children.back();
      children.pop_back();
      child->_parent = nullptr;
      release(child->gameObject());
    }
    if (o._destroySlot < _destroyObjects.size() && _destroyObjects[o._destroySlot] == &o)
      _destroyObjects[o._destroySlot] = nullptr;
    std::unique_ptr<GameObject> owned = o._scene->Release(o);
    owned.reset();
  };
  release(object);
}

void World::ProcessDestroys() {
  if (_destroyComponents.empty() && _destroyObjects.empty()) return;
  // Components destroyed on their own.
  for (size_t i = 0; i < _destroyComponents.size(); ++i) {
    Component* c = _destroyComponents[i];
    if (!c || c->gameObject()._destroyRequested) continue;  // gone already, or goes with its object below
    if (c->_enableCalled) {
      c->_enableCalled = false;
      Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->_awoken) {
      c->_awoken = false;
      Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    StopRoutinesOf(*c);
    Forget(*c);
    CompactRoutines();
    auto& list = c->gameObject()._components;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  _destroyComponents.clear();
  // Objects: only the topmost requested ones, their children go with them (DestroyNow empties their later
  // entries as it frees them). A destroy hook may request more destruction, handled in this same pass.
  for (size_t i = 0; i < _destroyObjects.size(); ++i) {
    GameObject* o = _destroyObjects[i];
    if (!o) continue;
    Transform* parent = o->_transform.Parent();
    if (parent && parent->gameObject()._destroyRequested) continue;
    DestroyNow(*o);
  }
  _destroyObjects.clear();
}

void World::CompactRoutines() {
  if (!_routinesDirty) return;
  // Finished routines free their frames here, outside any resumption.
  std::erase_if(_routines, [](const std::shared_ptr<RoutineRunner>& r) { return r->Finished() && !r->Running(); });
  _routinesDirty = false;
}

void World::Compact() {
  CompactRoutines();
  // The awake order closes its null slots once they are half of it, so the walks stay short and the cost
  // of closing them is spread over the destructions that made them.
  if (_deadSlots == 0 || _deadSlots * 2 < _behaviours.size()) return;
  size_t kept = 0;
  for (Component* c : _behaviours) {
    if (!c) continue;
    c->_slot = kept;
    _behaviours[kept++] = c;
  }
  _behaviours.resize(kept);
  _deadSlots = 0;
  _startable.Clear();
  for (OrderGroup& group : _groups)
    for (IndexSet& set : group.ticking) set.Clear();
  for (Component* c : _behaviours) RefreshFrameLists(*c);
}

void World::ActivateScene(std::unique_ptr<Scene> scene) {
  std::string oldName = _active ? _active->Name() : std::string();
  if (_active) {
    // The old scene goes whole: hooks, then memory. Persistent objects are in their own scene.
    std::vector<GameObject*> roots(_active->Roots());
    for (GameObject* root : roots) CallDestroyHooks(*root);
    // Freeing an object also empties its entry in the destroy list, so none is left for the old scene.
    while (!_active->Roots().empty()) DestroyNow(*_active->Roots().back());
    _active.reset();
    _sceneManager->SceneUnloaded.Raise(oldName);
  }
  _active = std::move(scene);
  _active->_loaded = true;
  _building = nullptr;
  FlushPendingAwake();
  _sceneManager->SceneLoaded.Raise(_active->Name());
}

}  // namespace Platform
