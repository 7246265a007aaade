/*
 * Translates game moments into calls of the analytics facade, the engine's analytics, or both. The
 * stored count of won songs serves as the level number in the start, end and score events. That
 * count lives in the preferences, so it outlasts this component, which only guards against
 * duplicates and initialises the SDK.
 */
#include "services/fire_base_manager.h"

#include "data/game_types.h"
#include "data/save_data.h"
#include "data/session_data.h"
#include "platform/analytics/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "services/firebase_facade.h"

namespace Kovo {

using VessaCore::FirebaseFacade;

void FireBaseManager::Awake() {
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  FirebaseFacade::Instance().Init();
}

void FireBaseManager::OnDestroy() {
  // A duplicate is destroyed too, and without this test its end would clear the surviving
  // component's pointer.
  if (instance == this) instance = nullptr;
}

// A missing key reads as 0, meaning no song won yet.
int FireBaseManager::SongsFinished() { return Platform::Prefs::GetInt(kSongsFinishedKey, 0); }

void FireBaseManager::SetSongsFinished(int value) {
  Platform::Prefs::SetInt(kSongsFinishedKey, value);
  Platform::Prefs::Save();
}

void FireBaseManager::LogStartLevel() {
  SessionData* session = SessionData::Instance();
  // Without a session the song counts as classic and is logged with an empty name.
  const bool local = session && session->gameType == GameTypes::Local;
  const std::string name = session ? session->selectedTrack.name : std::string();
  Platform::Analytics::CustomEvent(local ? "LocalSongInit" : "ClassicSongInit");
  if (local) {
    FirebaseFacade::Instance().LogContent("idLocalSong", name, "local_song");
  } else {
    FirebaseFacade::Instance().LogContent("idClassicSong", name, "classic_song");
  }
  FirebaseFacade::Instance().LogLevelStart(SongsFinished());
}

void FireBaseManager::LogEndLevel() {
  // Read once, before the increment, so that start and end carry the same level: with 3 songs won,
  // both send 3 and then 4 is stored.
  const int finished = SongsFinished();
  SaveData* save = SaveData::Instance();
  // Needs both a zero count and the save's first-run flag; without save data the tutorial event is
  // skipped.
  if (finished == 0 && save && save->PlayerValues().firstRun) FirebaseFacade::Instance().LogTutorialEnd();
  FirebaseFacade::Instance().LogLevelEnded(finished);
  SetSongsFinished(finished + 1);
}

void FireBaseManager::LogRestartLevel() { Platform::Analytics::CustomEvent("RestartLevel"); }

void FireBaseManager::LogLevelLose() { Platform::Analytics::CustomEvent("LevelLose"); }

void FireBaseManager::LogScore() {
  SaveData* save = SaveData::Instance();
  // After LogEndLevel the count already includes that win, so the order of the two calls changes
  // the level sent. Without save data the score is 0.
  FirebaseFacade::Instance().LogPostScore(SongsFinished(), "player", save ? save->GetScore() : 0);
}

void FireBaseManager::LogUnlockAchievement(const std::string& code) { FirebaseFacade::Instance().LogUnlockAchievement(code); }

void FireBaseManager::LogEarnCurrency(double value) { FirebaseFacade::Instance().LogEarnCurrency("coins", value); }

void FireBaseManager::LogSpendCurrency(double value) { FirebaseFacade::Instance().LogSpendCurrency("coins", value); }

void FireBaseManager::LogCustomEvent(const std::string& eventName) { FirebaseFacade::Instance().LogCustomEvent(eventName); }

}  // namespace Kovo
