/*
 * Drives the main menu: its buttons, its back key and the shortcut that takes a new player
 * straight into the tutorial song. Awake settles the save data, and Start begins the music, the
 * achievement check and a short wait before the back key works. Play either goes to the mode
 * selection or loads the tutorial's audio, and onClipLoaded then fills SessionData before the game
 * scene is requested. Where the tutorial cannot be prepared, the path falls back to the mode
 * selection, so Play still leads somewhere. The services are looked up at each use and may be
 * absent.
 */
#include "menus/menu_ui_controller.h"

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/config/remote_values.h"
#include "songs_data/song_data_base.h"
#include "monetization/ads_implementation.h"
#include "monetization/offline_earnings_popup_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "scene_flow/custom_scene_manager.h"
#include "services/facebook_manager.h"
#include "services/fire_base_manager.h"
#include "services/native_bridge.h"
#include "services/social_manager.h"
#include "menus/menu_sounds_controller.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;
using Platform::Log;

constexpr const char* kModeSelection = "ModeSelection";
constexpr const char* kSettings = "Settings";
constexpr const char* kStore = "Store";
constexpr const char* kGameScene = "GameScene";
constexpr double kCancelButtonDelay = 0.5;

void ButtonSound() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButton();
}

// A popup that is not assigned counts as hidden, so it does not block the back key.
bool Visible(const PopupController* popup) { return popup && popup->IsVisible(); }

}  // namespace

// All three conditions must hold. A first run with 0 finished songs and the remote switch on gives
// true; one finished song, or no save data, gives false.
bool MenuUIController::GoesDirectToTutorial() {
  const SaveData* save = SaveData::Instance();
  return save && save->PlayerValues().firstRun &&
         Platform::Prefs::GetInt(FireBaseManager::kSongsFinishedKey, 0) == 0 &&
         RemoteValues::GetBool(RemoteValues::go_direct_to_tutorial);
}

void MenuUIController::Awake() {
  // The take-over comes first: offline earnings are paid into the record it may replace.
  if (SaveData* save = SaveData::Instance()) save->RecoverLegacyValuesKovo2();
  else Log::Error("The menu has no save data to take the older editions' data into");
  if (offlineEarningsPopup) offlineEarningsPopup->EvaluateAndShow();
}

void MenuUIController::Start() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlayMusicMenu();
  if (SocialManager* social = SocialManager::Instance()) social->CheckAchievements();
  // The wait runs as a routine, so Start returns at once and the menu is usable meanwhile.
  StartRoutine(EnableCancelButton());
}

void MenuUIController::OnDestroy() { *_alive = false; }

Platform::Routine MenuUIController::EnableCancelButton() {
  co_await Platform::WaitSeconds(kCancelButtonDelay);
  _IsEnableCancelButton = true;
}

void MenuUIController::Update() {
  if (!Platform::Input::GetKeyDown(Platform::KeyCode::Escape) &&
      !Platform::Input::GetKeyDown(Platform::KeyCode::Backspace))
    return;
  // A press during the first half second is dropped, not saved up. While one of these two popups
  // is visible the key is not handled here, so the exit popup is not shown a second time.
  if (!_IsEnableCancelButton || Visible(globalScoresPopup) || Visible(exitPopupGroup)) return;
  // The offline-earnings popup takes the back key itself (as its collect).
  if (offlineEarningsPopup && offlineEarningsPopup->gameObject().ActiveInHierarchy()) return;
  HandleBackKey();
}

void MenuUIController::HandleBackKey() {
  // Only asks; leaving the game is left to btnExit_Click.
  if (exitPopupGroup) exitPopupGroup->Show();
}

void MenuUIController::ChangeScene(const std::string& scene) {
  if (CustomSceneManager* flow = CustomSceneManager::Instance()) (void)flow->ChangeScene(scene);
  else Log::Error("There is no scene flow to go to \"", scene, "\"");
}

void MenuUIController::btnPlay_Click() {
  // Further clicks are ignored while the tutorial's audio loads, so one load and one scene change
  // result.
  if (_loadingTutorial) return;
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButtonPlay();
  SongDataBase* database = SongDataBase::Instance();
  // The database is needed only for the tutorial, but without it even a new player gets the mode
  // selection.
  if (!GoesDirectToTutorial() || !database) {
    ChangeScene(kModeSelection);
    return;
  }
  const std::string code = RemoteValues::GetString(RemoteValues::tutorial_song);
  const SongListTrackJson* record = nullptr;
  try {
    // An exception leaves record null, so an unreadable catalogue and an unknown code take the
    // same way out below.
    record = database->GetSongListTrackJson(code);
  } catch (const std::exception& e) {
    Log::Error("The song catalogue couldn't be read: ", e.what());
  }
  if (!record) {
    Log::Warning("There is no tutorial song \"", code, "\": the mode selection instead");
    ChangeScene(kModeSelection);
    return;
  }
  // Set before the call: if the callback ran within it, setting the flag afterwards would undo the
  // reset in onClipLoaded and block Play.
  _loadingTutorial = true;
  // The callback holds a weak pointer, since a shared copy would itself keep the flag alive and
  // expired() could not become true.
  std::weak_ptr<bool> alive = _alive;
  database->SetTrackToUse(*this, *record, 0, nullptr,
                          [this, alive](bool loaded, std::shared_ptr<Platform::AudioClip> clip,
                                        std::optional<SongListTrackJson> track, const std::string& error) {
                            // Checked before any member is touched, because the audio may arrive
                            // after this menu has gone.
                            if (alive.expired()) return;
                            if (!loaded) Log::Warning("The tutorial's audio couldn't be loaded: ", error);
                            onClipLoaded(loaded, std::move(clip), std::move(track));
                          });
}

void MenuUIController::onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip,
                                    std::optional<SongListTrackJson> track) {
  // Reset on success and failure alike, so Play responds again if the scene change does not
  // happen.
  _loadingTutorial = false;
  SessionData* session = SessionData::Instance();
  // The game scene is entered only with a clip, a track record and a session to carry them;
  // lacking one of these, the player chooses a mode instead.
  if (!loaded || !clip || !track || !session) {
    ChangeScene(kModeSelection);
    return;
  }
  // Stopped only once the tutorial is certain, so on the fallback path the menu music plays on.
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->StopMusicMenu();
  // The choice is written in full before the scene change, so the next scene does not find a
  // half-filled session. The clip is moved in, as it is not used here again.
  session->gameType = GameTypes::Classic;
  session->selectedTrack = *track;
  session->codeSelectedSong = track->code;
  session->clipSongSelected = std::move(clip);
  session->selectedDifficulty = 0;
  ChangeScene(kGameScene);
}

void MenuUIController::btnSettings_Click() {
  ButtonSound();
  ChangeScene(kSettings);
}

void MenuUIController::btnAchievements_Click() {
  ButtonSound();
  if (globalScoresPopup) globalScoresPopup->Show();
}

void MenuUIController::btnLike_Click() {
  ButtonSound();
  // The click sounds first, so the button answers even when there is no service and only a log
  // line follows.
  if (FacebookManager* facebook = FacebookManager::Instance()) facebook->OpenPageToLike();
  else Log::Info("There is no social page service to like the game with");
}

void MenuUIController::btnShare_Click() {
  ButtonSound();
  if (FacebookManager* facebook = FacebookManager::Instance()) facebook->ShareLink();
  else Log::Info("There is no sharing service to share the game with");
}

void MenuUIController::btnRate_Click() {
  ButtonSound();
  if (NativeBridge* bridge = NativeBridge::Instance()) bridge->OpenStoreToRate();
  else Log::Info("There is no device bridge to open the store page with");
}

void MenuUIController::btnMoreGames_Click() { ButtonSound(); }

void MenuUIController::btnExit_Click() {
  ButtonSound();
  // Closing is handed to the device bridge; without one the game stays open.
  if (NativeBridge* bridge = NativeBridge::Instance()) bridge->onExit();
  else Log::Info("There is no device bridge to close the game with");
}

void MenuUIController::btnStore_Click() { ChangeScene(kStore); }

void MenuUIControllerKovo2::btnFreeCoins_Click() {
  AdsImplementation* ads = AdsImplementation::Instance();
  if (!ads) {
    Log::Info("There is no advertising to earn free coins with");
    return;
  }
  // The coins are added only in the first callback; the second does nothing. Neither captures
  // this, and the save data is looked up when the callback runs, so the reward does not depend on
  // the menu still being there.
  ads->ShowRewarded(
      [] {
        if (SaveData* save = SaveData::Instance()) save->AddCoinsRewardedVideo();
      },
      [] {});
}

}  // namespace Kovo
