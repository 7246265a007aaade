#include "services/remote_config.h"

#include "data/save_data.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "services/firebase_facade.h"
#include "services/remote_config_facade.h"
#include "services/remote_settings.h"
#include "engine/config/remote_values.h"

namespace Kovo {

using VessaCore::RemoteConfigFacade;

void RemoteConfig::Awake() {
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  Platform::MainLoopQueue::EnsureInstalled();
  Init();
}

void RemoteConfig::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RemoteConfig::Init() {
  auto& events = *RemoteConfigFacade::Instance().events;
  // The events come on the SDK's thread; the reactions read the game's state, so they run on the main
  // loop, in the order the SDK answered.
  _subscriptions += events.onRemoteValuesUpdatedEvent.Subscribe([](bool) { Platform::MainLoopQueue::Post(&OnValuesUpdated); });
  _subscriptions += events.onFinishFetchEvent.Subscribe([](bool) { Platform::MainLoopQueue::Post(&OnFetchFinished); });
  // The remote settings listen before the first fetch starts, so its outcome reaches readers that come later.
  RemoteSettings::Instance().Restart();
  RemoteConfigFacade::Instance().Init();
}

void RemoteConfig::OnValuesUpdated() {
  Platform::Log::Info("remote config check_vessa: ", RemoteConfigFacade::Instance().GetStringValue(RemoteValues::check_vessa));
}

void RemoteConfig::OnFetchFinished() {
  if (RemoteConfigFacade::Instance().GetBooleanValue(RemoteValues::daily_notification))
    VessaCore::FirebaseFacade::Instance().LogCustomEvent("daily_notified");
  SaveData* save = SaveData::Instance();
  if (save && save->PlayerValues().firstRun) VessaCore::FirebaseFacade::Instance().LogTutorialBegin();
}

}  // namespace Kovo
