#include "scene_flow/custom_scene_manager.h"

#include <chrono>

#include "data/session_data.h"
#include "engine/connections/analytics_connection.h"
#include "engine/config/remote_values.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/text_case.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo {
namespace {

constexpr const char* kGameScene = "GameScene";
constexpr const char* kLevelWon = "LevelWon";
// The object of a scene that dispatches pointer input to its interface.
constexpr const char* kEventSystemObject = "EventSystem";

CustomSceneManager*& Published() {
  static CustomSceneManager* instance = nullptr;
  return instance;
}

// The millisecond part of the clock is even: the coin toss of the post-game video offer. Time zones shift
// whole minutes, so local time and UTC agree on it.
bool MillisecondIsEven() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 2 == 0;
}

}  // namespace

CustomSceneManager* CustomSceneManager::Instance() { return Published(); }

void CustomSceneManager::Awake() {
  if (Published() && Published() != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  Published() = this;
  _published = true;
  _previousScreen.clear();
  _actualScreen.clear();
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  _sceneUnloaded = Platform::SceneManager::Instance().SceneUnloaded.Subscribe(
      [this](const std::string& scene) { OnSceneUnloaded(scene); });
  _connection = SceneFlowConnection::Install(*this);
}

void CustomSceneManager::OnDestroy() {
  if (!_published) return;
  _connection.Reset();
  _sceneUnloaded.Reset();
  // A content load still under way must not call back into a manager that is gone.
  AddressableLoaderController* loader = AddressableLoaderController::Instance();
  if (loader && _duringChangeScreen) loader->onDependenciesLoaded = nullptr;
  if (Published() == this) Published() = nullptr;
}

bool CustomSceneManager::Game() const { return EqualsIgnoringCase(_actualScreen, kGameScene); }

bool CustomSceneManager::ChangeScene(const std::string& scene) {
  auto& scenes = Platform::SceneManager::Instance();
  // One change at a time, and none beside a load started elsewhere: a second button pressed while the
  // first change loads must not queue a second scene behind it.
  if (_duringChangeScreen || scenes.IsLoading()) {
    Platform::Log::Info("Change to \"", scene, "\" dropped: another scene change is under way");
    return false;
  }
  // Checked before anything changes: an unknown scene would otherwise leave the game with its input off
  // and no scene coming.
  if (!Platform::SceneManager::IsRegistered(scene)) {
    Platform::Log::Error("There is no scene \"", scene, "\" to change to");
    return false;
  }
  _duringChangeScreen = true;
  // No input reaches the scene being left; the next scene brings its own dispatcher, enabled.
  Platform::Scene* active = scenes.ActiveScene();
  if (active) {
    if (Platform::GameObject* events = active->FindByName(kEventSystemObject)) events->SetActive(false);
  }
  _previousScreen = active ? active->Name() : std::string();
  _actualScreen = scene;
  if (EqualsIgnoringCase(_previousScreen, kGameScene)) DecideShowInterAfterGame(scene);
  if (SessionData* session = SessionData::Instance()) session->SceneToLoad = scene;

  AddressableLoaderController* loader = AddressableLoaderController::Instance();
  if (!loader) {
    Platform::Log::Warning("There is no content loader: \"", scene, "\" loads without its content");
    onDependenciesLoaded();
    return true;
  }
  // The callback may run inside LoadAddressables, when the scene depends on nothing.
  loader->onDependenciesLoaded = [this] { onDependenciesLoaded(); };
  loader->LoadAddressables(scene);
  return true;
}

void CustomSceneManager::DecideShowInterAfterGame(const std::string& scene) {
  if (scene != kLevelWon) {
    _showInterAfterGame = true;
    return;
  }
  const bool interPostGame = RemoteValues::GetBool("inter_post_game");
  const bool rewardedInterPostGame = RemoteValues::GetBool("rewarded_inter_post_game");
  const bool randomDraw = RemoteValues::GetBool("rewarded_inter_post_game_random");
  SessionData* session = SessionData::Instance();
  bool drawn = false;
  if (randomDraw) {
    drawn = MillisecondIsEven();
    if (AnalyticsConnection* analytics = AnalyticsConnection::Get())
      analytics->LogCustomEvent("rewarded_inter_random", "show_rewarded_inter", drawn ? "True" : "False");
  }
  if (session) session->showRewardedInterPostGameRandom = drawn;
  const bool earned = session && session->isInterRewardedEarned;
  _showInterAfterGame = (interPostGame || (randomDraw && !drawn)) && !earned && !drawn && !rewardedInterPostGame;
}

void CustomSceneManager::onDependenciesLoaded() {
  const bool throughLoading = !EqualsIgnoringCase(_previousScreen, kLoadingScene) &&
                              (Game() || _loadingMainMenuForFirstTime || _showInterAfterGame);
  if (!throughLoading) {
    LoadAsyncScene(_actualScreen);
    return;
  }
  if (!Platform::SceneManager::IsRegistered(kLoadingScene)) {
    if (!_missingLoadingSceneLogged)
      Platform::Log::Info("There is no \"", kLoadingScene, "\" scene: scenes load without a loading screen");
    _missingLoadingSceneLogged = true;
    LoadAsyncScene(_actualScreen);
    return;
  }
  // The loading scene's own content first; the loading screen then asks for the target again, which
  // then loads directly since it comes from the loading scene.
  AddressableLoaderController* loader = AddressableLoaderController::Instance();
  if (!loader) {
    LoadAsyncScene(kLoadingScene);
    return;
  }
  loader->onDependenciesLoaded = [this] { LoadAsyncScene(kLoadingScene); };
  loader->LoadAddressables(kLoadingScene);
}

void CustomSceneManager::LoadAsyncScene(const std::string& scene) {
  _asyncLoad = Platform::SceneManager::Instance().LoadSceneAsync(scene);
  if (!_asyncLoad) {
    // Registered when the change began; a scene can only vanish from the registry in tests.
    _duringChangeScreen = false;
    return;
  }
  // Held until the load is complete up to activation, so the progress reaches 1 before the scene is in.
  _asyncLoad->SetAllowSceneActivation(false);
  _loadRoutine = StartRoutine(LoadAsyncSceneRoutine(scene));
}

Platform::Routine CustomSceneManager::LoadAsyncSceneRoutine(std::string scene) {
  const std::shared_ptr<Platform::SceneLoadOperation> load = _asyncLoad;
  while (load->Progress() < 0.9f) {
    OnProgressChange.Raise(load->Progress());
    co_await Platform::NextFrame();
  }
  OnProgressChange.Raise(1.0f);
  if (EqualsIgnoringCase(scene, kLoadingScene)) {
    load->SetAllowSceneActivation(true);
    _duringChangeScreen = false;
    co_return;
  }
  // Advertising has no interstitial step to hand the activation to: the scene goes on at once, and the
  // flag that would have called for it is spent as it would be.
  if (_loadingMainMenuForFirstTime) _loadingMainMenuForFirstTime = false;
  else _showInterAfterGame = false;
  ContinueToScene();
}

void CustomSceneManager::ContinueToScene() {
  _duringChangeScreen = false;
  if (_asyncLoad) _asyncLoad->SetAllowSceneActivation(true);
}

void CustomSceneManager::OnSceneUnloaded(const std::string& scene) {
  // A scene reloaded under its own name keeps the content just loaded for it.
  if (_asyncLoad && _asyncLoad->SceneName() == scene) return;
  if (AddressableLoaderController* loader = AddressableLoaderController::Instance()) loader->UnloadAddressables(scene);
}

}  // namespace Kovo
