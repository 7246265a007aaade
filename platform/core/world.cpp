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
  _pendingStart.reserve(256);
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
  _behaviours.clear();
  _active.reset();
  _persistent.reset();
  g_current = _previous;
}

World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

void World::AddSystem(Phase phase, System system) { _systems[static_cast<int>(phase)].push_back(std::move(system)); }

Scene& World::TargetScene() const { return _building ? *_building : *_active; }

// The frame, in order. Every step says why it sits where it does.
void World::RunFrame(double realSeconds) {
  // 1. The clock first, so every hook of this frame sees the same delta and game time.
  Time::BeginFrame(realSeconds);
  // 2. Engine systems that bring in the outside world: input events, network replies, audio clock.
  for (auto& s : _systems[0]) s();
  // 3. Scene loading advances one step; an activation replaces the active scene before anything updates.
  _sceneManager->Step();
  // 4. Objects created outside a construction scope since the last frame are awoken; Start runs for
  //    every component that has not started yet, so Start always precedes the first Update.
  FlushPendingAwake();
  RunStarts();
  // 5. Fixed-rate steps catch up with scaled game time.
  RunFixedUpdates();
  // 6. Updates of every active, enabled, started component, in awake order.
  RunUpdates();
  // 7. Routines resume after the updates, so they see this frame's state.
  RunRoutines();
  // 8. Late updates follow all updates and routines (cameras, followers).
  RunLateUpdates();
  // 9. Rendering sees the final state of the frame.
  for (auto& s : _systems[1]) s();
  // 10. End-of-frame hooks (judgement passes that must see every update's effect), then engine systems.
  RunEndOfFrame();
  for (auto& s : _systems[2]) s();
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
  _behaviours.push_back(&c);
  _pendingStart.push_back(&c);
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
  for (auto& owned : object.Components()) {
    Component& c = *owned;
    if (nowActive) {
      if (dormant) {
        if (!c._awoken) scene->_pendingAwake.push_back(&c);
        continue;
      }
      AwakeAndEnable(c);
    } else {
      if (c._enableCalled) {
        c._enableCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
      }
      StopRoutinesOf(c);
    }
  }
}

void World::OnComponentEnabledChanged(Component& c) {
  if (!c._awoken) return;
  if (c._enabled) {
    AwakeAndEnable(c);
  } else if (c._enableCalled) {
    c._enableCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::RunStarts() {
  // Index loop: a Start may create components, whose own Start then runs in this same pass.
  size_t kept = 0;
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    Component* c = _pendingStart[i];
    if (!c || c->_started) continue;
    if (!c->IsActiveAndEnabled()) {
      _pendingStart[kept++] = c;  // starts when first enabled
      continue;
    }
    c->_started = true;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  _pendingStart.resize(kept);
}

void World::RunFixedUpdates() {
  _fixedAccumulator += Time::DeltaTime();
  const double step = Time::FixedDeltaTime();
  // Bounded, so a long frame cannot spiral into ever more catching up.
  for (int n = 0; _fixedAccumulator >= step && n < 8; ++n) {
    _fixedAccumulator -= step;
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = _behaviours[i];
      if (c && c->_started && c->IsActiveAndEnabled()) Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
  }
  if (_fixedAccumulator >= step) _fixedAccumulator = 0;
}

void World::RunUpdates() {
  // Components added during this pass wait for the next frame (after their Start).
  const size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _behaviours[i];
    if (c && c->_started && c->IsActiveAndEnabled()) Guarded(*c, "Update", [&] { c->Update(); });
  }
}

void World::RunLateUpdates() {
  const size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _behaviours[i];
    if (c && c->_started && c->IsActiveAndEnabled()) Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

void World::RunEndOfFrame() {
  const size_t count = _behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _behaviours[i];
    if (c && c->_started && c->IsActiveAndEnabled()) Guarded(*c, "OnEndOfFrame", [&] { c->OnEndOfFrame(); });
  }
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
  _destroyObjects.push_back(&object);
}

void World::RequestDestroy(Component& c) {
  if (c._destroyRequested) return;
  c._destroyRequested = true;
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
      std::replace(_behaviours.begin(), _behaviours.end(), c.get(), static_cast<Component*>(nullptr));
      std::replace(_pendingStart.begin(), _pendingStart.end(), c.get(), static_cast<Component*>(nullptr));
      std::replace(o._scene->_pendingAwake.begin(), o._scene->_pendingAwake.end(), c.get(), static_cast<Component*>(nullptr));
    }
    for (Transform* child : o._transform.Children()) forget(child->gameObject());
  };
  forget(object);
  _behavioursDirty = true;
  // Routines of the dying components go before the components themselves.
  Compact();
  // Free the whole subtree, children before parents, each taken out of its scene's storage first.
  object._transform.SetParent(nullptr);
  std::function<void(GameObject&)> release = [&](GameObject& o) {
    while (!o._transform._children.empty()) {
      Transform* child = o._transform._children.back();
      o._transform._children.pop_back();
      child->_parent = nullptr;
      release(child->gameObject());
    }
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
    if (c->gameObject()._destroyRequested) continue;  // goes with its object below
    if (c->_enableCalled) {
      c->_enableCalled = false;
      Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->_awoken) {
      c->_awoken = false;
      Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    StopRoutinesOf(*c);
    std::replace(_behaviours.begin(), _behaviours.end(), c, static_cast<Component*>(nullptr));
    std::replace(_pendingStart.begin(), _pendingStart.end(), c, static_cast<Component*>(nullptr));
    _behavioursDirty = true;
    Compact();
    auto& list = c->gameObject()._components;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  _destroyComponents.clear();
  // Objects: only the topmost requested ones, their children go with them. A destroy hook may request
  // more destruction, which is handled in this same pass.
  for (size_t i = 0; i < _destroyObjects.size(); ++i) {
    GameObject* o = _destroyObjects[i];
    if (!o) continue;
    Transform* parent = o->_transform.Parent();
    if (parent && parent->gameObject()._destroyRequested) continue;
    // Null the entries of this subtree that come later, as DestroyNow frees them.
    std::function<void(GameObject&)> clear = [&](GameObject& g) {
      for (size_t j = i + 1; j < _destroyObjects.size(); ++j)
        if (_destroyObjects[j] == &g) _destroyObjects[j] = nullptr;
      for (Transform* child : g._transform.Children()) clear(child->gameObject());
    };
    clear(*o);
    DestroyNow(*o);
  }
  _destroyObjects.clear();
  _behavioursDirty = true;
}

void World::Compact() {
  if (_routinesDirty) {
    // Finished routines free their frames here, outside any resumption.
    std::erase_if(_routines, [](const std::shared_ptr<RoutineRunner>& r) { return r->Finished() && !r->Running(); });
    _routinesDirty = false;
  }
  if (_behavioursDirty) {
    std::erase(_behaviours, nullptr);
    std::erase(_pendingStart, nullptr);
    _behavioursDirty = false;
  }
}

void World::ActivateScene(std::unique_ptr<Scene> scene) {
  std::string oldName = _active ? _active->Name() : std::string();
  if (_active) {
    // The old scene goes whole: hooks, then memory. Persistent objects are in their own scene.
    std::vector<GameObject*> roots(_active->Roots());
    for (GameObject* root : roots) CallDestroyHooks(*root);
    while (!_active->Roots().empty()) DestroyNow(*_active->Roots().back());
    std::erase_if(_destroyObjects, [&](GameObject* o) { return o && o->GetScene() == _active.get(); });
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
