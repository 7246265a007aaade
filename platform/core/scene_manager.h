#pragma once
// Scenes registered by name with a builder; loading in steps with progress and held activation.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/async_operation.h"
#include "platform/core/event.h"

namespace Platform {

class Scene;
class World;

class SceneLoadOperation : public AsyncOperation {
 public:
  explicit SceneLoadOperation(std::string name) : _name(std::move(name)) {}
  const std::string& SceneName() const { return _name; }
  // While false, loading stops at progress 0.9 and the new scene stays dormant.
  bool AllowSceneActivation() const { return _allowActivation; }
  void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

 private:
  friend class SceneManager;
  std::string _name;
  bool _allowActivation = true;
  int _step = 0;
  std::unique_ptr<Scene> _staging;
};

class SceneManager {
 public:
  // Fills a new scene with its objects. Runs inside a construction scope: Awake waits for activation.
  using Builder = std::function<void(Scene&)>;

  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  // The current world's scene manager.
  static SceneManager& Instance();

  explicit SceneManager(World& world) : _world(world) {}

  // Begins loading a registered scene; the load advances at the start of each frame. Returns nullptr
  // (and logs) when no scene has that name. Loads requested while one is running wait their turn.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Loads and activates a scene within the next frame.
  void LoadScene(const std::string& name) { (void)LoadSceneAsync(name); }
  bool IsLoading() const { return _current != nullptr || !_queue.empty(); }
  Scene* ActiveScene() const;

  // Raised with the scene's name after its objects were destroyed.
  Event<const std::string&> SceneUnloaded;
  // Raised with the scene's name once its objects are awake.
  Event<const std::string&> SceneLoaded;

  // Frame loop only: advances the running load by one step.
  void Step();

 private:
  World& _world;
  std::shared_ptr<SceneLoadOperation> _current;
  std::deque<std::shared_ptr<SceneLoadOperation>> _queue;
};

}  // namespace Platform
