/*
 * Keeps a process-wide table of scene builders and runs loads one at a time. LoadSceneAsync makes
 * an operation that becomes current or joins the queue, and Step advances the current one: it
 * builds a separate staging scene, then hands that to the world for activation. The operation
 * carries its step counter and staging scene from call to call.
 */
#include "platform/core/scene_manager.h"

#include <map>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace Platform {
namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& Registry() {
  // Built on the first call, so registering from another static's initialiser works.
  static std::map<std::string, SceneManager::Builder, std::less<>> registry;
  return registry;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

SceneManager& SceneManager::Instance() { return World::Current().Scenes(); }

Scene* SceneManager::ActiveScene() const { return _world.ActiveScene(); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '", name, "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>(name);
  if (_current) _queue.push_back(op);
  else _current = op;
  return op;
}

// Steps of one load, one per frame:
//   0: the request is seen (progress 0.1)
//   1: the builder fills a dormant scene (progress 0.9)
//   2+: waits for activation; then the old scene unloads, the new one awakes, progress 1.
void SceneManager::Step() {
  if (!_current && !_queue.empty()) {
    _current = _queue.front();
    _queue.pop_front();
  }
  if (!_current) return;
  SceneLoadOperation& op = *_current;
  switch (op._step) {
    case 0:
      op.SetProgress(0.1f);
      op._step = 1;
      return;
    case 1: {
      op._staging = std::make_unique<Scene>(op._name);
      // LoadSceneAsync has checked the name and entries are never removed, so find succeeds. Map
      // references survive insertion, so the builder may register other scenes meanwhile.
      const Builder& builder = Registry().find(op._name)->second;
      _world.SetBuildingScene(op._staging.get());
      {
        World::ConstructionScope scope(_world);
        try {
          builder(*op._staging);
        } catch (const std::exception& e) {
          Log::Error("Exception while building scene ", op._name, ": ", e.what());
        }
      }
      _world.SetBuildingScene(nullptr);
      op.SetProgress(0.9f);
      op._step = 2;
      // With activation allowed there is no pause here, and the load finishes in its second Step
      // call.
      [[fallthrough]];
    }
    default:
      // While activation is held the operation stays current, so queued loads wait too.
      if (!op.AllowSceneActivation()) return;
      // Empties _current before activation while keeping the operation alive for Complete().
      std::shared_ptr<SceneLoadOperation> done = std::move(_current);
      _world.ActivateScene(std::move(done->_staging));
      done->Complete();
      return;
  }
}

}  // namespace Platform
