#pragma once
// The runtime that owns the scenes, the component lists, the routines and the deferred work, and runs one
// frame in a documented order. One World is current at a time; tests make their own.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/index_set.h"
#include "platform/core/scene.h"

namespace Platform {

class Component;
class GameObject;
class RoutineRunner;
class SceneManager;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; the frame loop and GameObject statics act on it.
  static World& Current();
  static bool HasCurrent();

  // Engine systems run at named steps of the frame, in this order, whatever order they were added in (see
  // RunFrame). Systems of one step run in the order they were added.
  enum class Phase {
    Audio,       // the audio device and clock
    Input,       // the frame's input events
    Content,     // content loads and the steps they queued
    Network,     // replies of web requests
    Services,    // work that other threads (a service SDK's callbacks) posted to the main loop
    Render,      // drawing, after the late updates
    EndOfFrame,  // after the end-of-frame hooks
  };
  static constexpr size_t kPhaseCount = 7;
  using System = std::function<void()>;
  void AddSystem(Phase phase, System system);

  // Runs one frame of the given real duration (seconds). See the order in world.cpp.
  void RunFrame(double realSeconds);

  Scene* ActiveScene() const { return _active.get(); }
  Scene& PersistentScene() const { return *_persistent; }
  // The scene new objects go to: the scene being built, or the active one.
  Scene& TargetScene() const;
  // Both loaded scenes: the active one (if any) and the persistent one.
  template <typename F> void ForEachLoadedScene(F&& f) const {
    if (_active) f(*_active);
    f(*_persistent);
  }
  SceneManager& Scenes() { return *_sceneManager; }

  // While at least one construction scope is open, new components wait to be awoken until it closes, so a
  // builder can set their fields first.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& world) : _world(world) { ++_world._constructionDepth; }
    ~ConstructionScope() { if (--_world._constructionDepth == 0) _world.FlushPendingAwake(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
   private:
    World& _world;
  };

  // Components awoken and not yet destroyed.
  size_t ComponentCount() const { return _behaviours.size() - _deadSlots; }
  // Components whose Update the next frame calls (started, active, enabled, updating, overriding it).
  size_t UpdatingCount() const;
  // Those components in the order the next frame calls their Update (for tests and diagnostics).
  std::vector<const Component*> UpdatingComponents() const;
  size_t RoutineCount() const { return _routines.size(); }

  // Internals used by GameObject, Component and SceneManager.
  void OnComponentAdded(Component& component);
  void OnActivationChanged(GameObject& object, bool nowActive);
  void OnComponentEnabledChanged(Component& component);
  // Something that decides which hooks of the frame visit this component changed.
  void OnFrameListsChanged(Component& component);
  void OnUpdateOrderChanged(Component& component, int order);
  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  std::weak_ptr<RoutineRunner> AddRoutine(std::unique_ptr<RoutineRunner> runner);
  void StopRoutinesOf(const Component& host);
  void SetBuildingScene(Scene* scene) { _building = scene; }
  // Replaces the active scene: destroys the old one's objects (OnDisable, OnDestroy), then awakens the new.
  void ActivateScene(std::unique_ptr<Scene> scene);
  void FlushPendingAwake();
  void DestroyNow(GameObject& object);

 private:
  // The per-frame hooks in the order of _ticking.
  enum Hook { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kEndOfFrameHook, kHookCount };

  void AwakeAndEnable(Component& c);
  void Register(Component& c);
  // Puts the component in or out of the start and per-frame lists by its present state.
  void RefreshFrameLists(Component& c);
  // The per-frame sets of the components of one update order.
  struct OrderGroup {
    int order;
    std::array<IndexSet, kHookCount> ticking;
  };
  OrderGroup& GroupOf(int order);
  void RunSystems(Phase phase);
  // Takes a component out of the frame for good (it is about to be freed).
  void Forget(Component& c);
  void RunStarts();
  template <typename Call> void RunHook(Hook hook, const char* name, Call call);
  void RunFixedUpdates();
  void RunRoutines();
  void ProcessDestroys();
  void Compact();
  void CompactRoutines();
  void CallDestroyHooks(GameObject& object);

  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  Scene* _building = nullptr;
  std::unique_ptr<SceneManager> _sceneManager;

  // Awoken components in awake order (each knows its slot); a destroyed one leaves a null slot, closed at a
  // frame end once they are many. The sets hold the slots each step of the frame visits, kept up to date as
  // components start, change activation, enabled or updating state, or are destroyed, so that a frame walks
  // only components with work to do, still in awake order.
  std::vector<Component*> _behaviours;
  size_t _deadSlots = 0;
  IndexSet _startable;                     // not started yet, active and enabled
  std::vector<OrderGroup> _groups;         // by increasing order
  std::vector<GameObject*> _destroyObjects;
  std::vector<Component*> _destroyComponents;
  std::vector<std::shared_ptr<RoutineRunner>> _routines;
  std::array<std::vector<System>, kPhaseCount> _systems;
  double _fixedAccumulator = 0;
  int _constructionDepth = 0;
  bool _routinesDirty = false;
  World* _previous = nullptr;
};

}  // namespace Platform
