/*
 * Offers a rewarded video for coins and leads back to the screen before. ShowReward closes the
 * button and raises the waiting flag, which also keeps Update from acting on the back key; either
 * answer from the ads lowers the flag and opens the button again. The answers may outlive the
 * screen, so they reach it through a weak pointer that Start sets up and OnDestroy expires.
 */
#include "menus/store_controller.h"

#include "data/save_data.h"
#include "engine/config/configurator.h"
#include "localization/game_texts.h"
#include "monetization/ads_implementation.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_label.h"
#include "scene_flow/custom_scene_manager.h"
#include "menus/menu_sounds_controller.h"

namespace Kovo {
namespace {

constexpr const char* kMenu = "Menu";
constexpr double kCancelButtonDelay = 0.5;

void ButtonSound() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButton();
}

}  // namespace

int StoreController::VideoCoins() {
  const Engine::Config::Configurator* config = Engine::Config::Configurator::Instance();
  return config ? config->CoinsEarneadPerVideoWatched() : 0;
}

// For example, "Settings" comes back unchanged, while "Loading" or an empty name gives "Menu".
std::string StoreController::LastMenu(const std::string& previous) {
  // The loading screen and the store itself are ways through, not screens to go back to.
  if (previous.empty() || previous == kSceneName || previous == "Loading" || previous == "SplashOrbelin") return kMenu;
  return previous;
}

void StoreController::Start() {
  // Start must run before ShowReward, which copies this pointer; with an empty one the answers
  // could not find the screen and it would keep waiting.
  _alive = std::make_shared<StoreController*>(this);
  if (!AdsImplementation::Instance()) ShowState(GameTexts::Get(GameTexts::kStoreNoVideo), false);
  else ShowState("", true);
  StartRoutine(EnableCancelButton());
}

// This is the only lasting owner, so dropping it makes the lock in a late answer fail.
void StoreController::OnDestroy() { _alive.reset(); }

Platform::Routine StoreController::EnableCancelButton() {
  co_await Platform::WaitSeconds(kCancelButtonDelay);
  _isEnableCancelButton = true;
}

void StoreController::Update() {
  // The video's overlay takes the back key while it plays.
  if (_isEnableCancelButton && !_waitingForVideo && gameObject().ActiveInHierarchy() && Platform::Input::BackKeyDown())
    GoToLastMenu();
}

void StoreController::ShowState(const std::string& status, bool canWatch) {
  if (btnWatchVideo) btnWatchVideo->SetInteractable(canWatch);
  if (txtStatus) txtStatus->SetText(status);
}

void StoreController::ShowReward() {
  // A second press while a video is pending is ignored, so one request is open at a time.
  if (_waitingForVideo) return;
  ButtonSound();
  AdsImplementation* ads = AdsImplementation::Instance();
  if (!ads) {
    ShowState(GameTexts::Get(GameTexts::kStoreNoVideo), false);
    return;
  }
  // Set before the request, since an answer given inside the call lowers it; set afterwards, it
  // would block the button and the back key for good.
  _waitingForVideo = true;
  ShowState("", false);
  std::weak_ptr<StoreController*> alive = _alive;
  ads->ShowRewarded(
      [alive] {
        // The coins belong to the player even when the screen has gone meanwhile.
        if (SaveData* save = SaveData::Instance()) save->AddCoinsRewardedVideo();
        else Platform::Log::Error("Store: no save data to add the video's coins to");
        // Only the screen's own state depends on the lock; the coins above are added either way.
        if (auto self = alive.lock()) {
          (*self)->_waitingForVideo = false;
          (*self)->ShowState(GameTexts::Fill(GameTexts::Get(GameTexts::kStoreCoinsAdded), std::to_string(VideoCoins())), true);
        }
      },
      [alive] {
        // Without a reward no coins are added, but the button opens again for another try.
        if (auto self = alive.lock()) {
          (*self)->_waitingForVideo = false;
          (*self)->ShowState(GameTexts::Get(GameTexts::kStoreNoReward), true);
        }
      });
}

void StoreController::GoToLastMenu() {
  ButtonSound();
  CustomSceneManager* flow = CustomSceneManager::Instance();
  if (!flow) {
    Platform::Log::Error("There is no scene flow to leave the store with");
    return;
  }
  (void)flow->ChangeScene(LastMenu(flow->previousScreen()));
}

}  // namespace Kovo
