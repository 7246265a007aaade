/*
 * Runs the results sequence as a chain of callbacks: a timer starts the stars, their finish event
 * starts the counters and picks a coin offer, and the closing of that offer ends in
 * onHidePopupCoins. Saving does not wait for this chain; it happens in Start. Update watches the
 * counters to announce the end of the sequence and polls the back key, which BackKeyBlocked holds
 * off while something else should take it. Callbacks handed to the ads connection check a lifetime
 * token before they touch the screen.
 */
#include "screens/results/level_won_ui_controller.h"

#include "data/save_data.h"
#include "data/session_data.h"
#include "data/song_info.h"
#include "engine/connections/ads_connection.h"
#include "engine/config/configurator.h"
#include "engine/config/remote_values.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/animator.h"
#include "screens/results/coin_animation_holder.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "engine/connections/menu_sounds_connection.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "screens/results/rate_prompt_connection.h"
#include "screens/results/run_events.h"
#include "engine/connections/scene_flow_connection.h"
#include "screens/results/score_animator.h"
#include "screens/results/social_connection.h"
#include "screens/results/stars_level_won_controller.h"
#include "widgets/popup_controller.h"
#include "widgets/timer_extension.h"

namespace Kovo {

// The rating prompt is hidden here and returns only in onHidePopupCoins. PersistData runs at once,
// so leaving before the animations end loses neither bests nor coins.
void LevelWonUIController::Start() {
  if (RatePromptConnection* prompt = RatePromptConnection::Get()) prompt->Hide();
  ShowLabels();
  TimerExtension::StartWaitTime(*this, kShowStarsDelay, [this] { ShowStars(); });
  TimerExtension::StartWaitTime(*this, kBackKeyDelay, [this] { _backKeyEnabled = true; });
  PersistData();
}

void LevelWonUIController::ShowLabels() {
  const SessionData* session = SessionData::Instance();
  if (!session) {
    Platform::Log::Error("The results screen has no session data to show");
    return;
  }
  // The cast drops any fraction: 99.9 is shown as 99%.
  SetHitRateText(std::to_string(static_cast<int>(session->Hitrate)) + "%");
  SetMaxComboText(std::to_string(session->MaxCombo));
  // ComboStats is indexed by judgement: 0 perfect, 1 good, 2 bad, 3 miss.
  SetComboPerfectText(std::to_string(session->ComboStats[0]));
  SetComboGoodText(std::to_string(session->ComboStats[1]));
  SetComboBadText(std::to_string(session->ComboStats[2]));
  SetComboMissText(std::to_string(session->ComboStats[3]));
  SetSongTitleText(session->selectedTrack.name);
}

void LevelWonUIController::PersistData() {
  const SessionData* session = SessionData::Instance();
  SaveData* save = SaveData::Instance();
  if (!session || !save) {
    Platform::Log::Error("The results of the song couldn't be stored: ", !session ? "no session data" : "no save data");
    return;
  }
  const int d = session->selectedDifficulty;
  const std::string& code = session->selectedTrack.code;
  if (code.empty()) {
    // A record without a code would be matched by no song and only grow the file.
    Platform::Log::Error("The won song has no code; its bests are not stored");
  } else if (!SongInfo::HasSlot(d)) {
    // The record keeps three difficulties; a fourth has nowhere to go and must not overwrite another.
    Platform::Log::Warning("Difficulty ", d, " has no slot in the song's record; its bests are not stored");
  } else {
    // Works on a copy of the stored record, or on a fresh one for a first win, so the slots of the
    // other difficulties are written back unchanged.
    const SongInfo* stored = save->GetPersistedTrackInfo(code);
    SongInfo record = stored ? *stored : SongInfo(code);
    const auto slot = static_cast<size_t>(d);
    // The comparison is strict, so repeating a best adds nothing to the total. With a best of 800,
    // a win of 1000 adds 1000 to it; a second 1000 adds 0.
    if (record.score[slot] < session->songWinScore) {
      record.score[slot] = session->songWinScore;
      // The total grows by the whole new best, and only when the best for this difficulty improves.
      save->AddScore(session->songWinScore);
    }
    // Stars and hit rate are compared separately from the score, so one slot can combine bests
    // from different plays.
    if (record.stars[slot] < session->songWinStars) record.stars[slot] = session->songWinStars;
    if (session->Hitrate > record.hitrate[slot]) record.hitrate[slot] = session->Hitrate;
    save->SaveTrackInfo(record);
  }
  // Coins are paid even when the record was skipped above. A win of 50 pays 50, or 100 in two
  // payments when the coins were doubled before the song.
  save->AddCoins(session->songWinCoins);
  if (session->isInterRewardedEarned) save->AddCoins(session->songWinCoins);
  save->Save();
  // Comes after the save, so the bests and coins are already stored when achievements and
  // leaderboard are handled.
  if (SocialConnection* social = SocialConnection::Get()) {
    social->CheckAchievements();
    social->SendScoreToLeaderboard();
  }
}

void LevelWonUIController::ShowStars() {
  if (!starsController) {
    onAnimationCoinsFinish();
    return;
  }
  // Subscribed before the animation starts, so a finish raised straight away is not missed. The
  // handler drops its own subscription, which keeps the counters and the offer from starting
  // twice.
  _starsFinished = starsController->OnAnimationFinish.Subscribe([this] {
    _starsFinished.Reset();
    onAnimationCoinsFinish();
  });
  const SessionData* session = SessionData::Instance();
  starsController->StartAnimation(session ? session->songWinStars : 0);
}

void LevelWonUIController::onAnimationCoinsFinish() {
  const SessionData* session = SessionData::Instance();
  const int coins = session ? session->songWinCoins : 0;
  if (coinAnimator) coinAnimator->StartAnimation(coins, animationDuration);
  if (scoreAnimator) scoreAnimator->StartAnimation(session ? session->songWinScore : 0);
  // Until this is set, Update must not read idle counters as finished ones, since they are also
  // idle while the stars are still landing.
  _countingStarted = true;
  for (Platform::Animator* panel : {ComboStatsAnimator, StatsAnimator, ButtonsAnimator})
    if (panel) panel->SetTrigger(kShowTrigger);

  // A doubling earned before the song rules out another offer. Otherwise either the remote switch
  // or the session's random flag is enough to try the video popup; with both off, the collect
  // popup is shown.
  if (session && session->isInterRewardedEarned) {
    // The coins were doubled before the song: nothing more to offer.
    _offer = CoinOffer::None;
    onHidePopupCoins();
  } else if (!RemoteValues::GetBool(kRewardedInterPostGame) &&
             !(session && session->showRewardedInterPostGameRandom)) {
    ShowCollectCoins();
  } else {
    AdsConnection* ads = AdsConnection::Get();
    if (!ads) {
      ShowCollectCoins();
      return;
    }
    std::weak_ptr<char> alive = _lifetime;
    // The answer may come later, so the token is tested before any member is used. When no video
    // is loaded, the collect popup takes the offer's place.
    ads->IsRewardedInterLoaded([this, alive](bool loaded) {
      if (alive.expired()) return;
      if (loaded)
        NextFrame([this] { ShowPostGameVideoPopup(); });
      else
        ShowCollectCoins();
    });
  }
}

void LevelWonUIController::ShowPostGameVideoPopup() {
  if (!m_PopupRewardedInter) {
    ShowCollectCoins();
    return;
  }
  _offer = CoinOffer::VideoPopup;
  const SessionData* session = SessionData::Instance();
  // Announces the doubled total, although one share was already paid in PersistData: for 50 coins
  // it shows 100, and a watched video adds the other 50.
  m_PopupRewardedInter->CantCoins = 2 * (session ? session->songWinCoins : 0);
  m_PopupRewardedInter->onHide = [this] { PostGameVideoPopupHidden(); };
  m_PopupRewardedInter->Show();
}

// Runs as the popup's onHide, so the popup pointer is known to be set. If the popup's answer is
// no, or ads are not connected, the offer ends without a video.
void LevelWonUIController::PostGameVideoPopupHidden() {
  AdsConnection* ads = AdsConnection::Get();
  if (!m_PopupRewardedInter->ShowInterRewarded() || !ads) {
    onHidePopupCoins();
    return;
  }
  std::weak_ptr<char> alive = _lifetime;
  // Both outcomes end the offer, so the rating prompt follows either way; only the first one pays
  // and shows the doubling.
  ads->ShowRewardedInter(
      [this, alive] {
        if (alive.expired()) return;
        const SessionData* session = SessionData::Instance();
        if (SaveData* save = SaveData::Instance(); save && session) save->AddCoins(session->songWinCoins);
        if (coinAnimator) coinAnimator->ShowX2();
        onHidePopupCoins();
      },
      [this, alive] {
        if (!alive.expired()) onHidePopupCoins();
      });
}

void LevelWonUIController::ShowCollectCoins() {
  if (!m_CollectCoinsPopup) {
    _offer = CoinOffer::None;
    onHidePopupCoins();
    return;
  }
  _offer = CoinOffer::CollectPopup;
  // The hide handler and the doubling subscription are in place before Show, so no event of the
  // popup can precede them.
  m_CollectCoinsPopup->onHide = [this] { onHidePopupCoins(); };
  _coinsDoubled = m_CollectCoinsPopup->onRewardedEarned.Subscribe([this] {
    if (coinAnimator) coinAnimator->ShowX2();
  });
  const SessionData* session = SessionData::Instance();
  m_CollectCoinsPopup->Show(session ? session->songWinCoins : 0);
}

// Common end of every offer path. The frame number stored here lets BackKeyBlocked recognise the
// key press that closed a popup.
void LevelWonUIController::onHidePopupCoins() {
  _offerEnded = true;
  _offerClosedFrame = Platform::Time::FrameCount();
  if (RatePromptConnection* prompt = RatePromptConnection::Get()) prompt->Show();
}

void LevelWonUIController::Update() {
  // A missing counter counts as finished. _sequenceFinished makes the event fire once.
  if (_countingStarted && !_sequenceFinished && !(coinAnimator && coinAnimator->IsCounting()) &&
      !(scoreAnimator && scoreAnimator->IsCounting())) {
    _sequenceFinished = true;
    RunEvents::ResultsSequenceFinished.Raise();
  }
  if (!Platform::Input::GetKeyDown(Platform::KeyCode::Escape) &&
      !Platform::Input::GetKeyDown(Platform::KeyCode::Backspace))
    return;
  if (!BackKeyBlocked()) GoToMenu();
}

bool LevelWonUIController::BackKeyBlocked() const {
  if (!_backKeyEnabled || _leaving) return true;
  if (const RatePromptConnection* prompt = RatePromptConnection::Get(); prompt && prompt->IsActive()) return true;
  if (ScoresPopupController && ScoresPopupController->IsVisible()) return true;
  if (m_PopupRewardedInter && m_PopupRewardedInter->IsVisible()) return true;
  // The collect popup takes the back key itself (as Collect); one press must not also leave the screen.
  if (m_CollectCoinsPopup && m_CollectCoinsPopup->IsVisible()) return true;
  // If an offer closes in frame 900, a back key read in frame 900 is ignored, while a press in
  // frame 901 leaves the screen.
  return _offerClosedFrame == Platform::Time::FrameCount();
}

void LevelWonUIController::GoToMenu() {
  if (_leaving) return;
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  const auto* config = Engine::Config::Configurator::Instance();
  Leave(config ? config->currentMusicSelectionScene() : std::string(kClassicMusicSelection));
}

void LevelWonUIController::RestartGame() {
  if (_leaving) return;
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButtonPlay();
  // PersistData pays a second share whenever this flag is set, so it is cleared before the replay;
  // otherwise the next win would be doubled without a new video.
  if (SessionData* session = SessionData::Instance()) session->isInterRewardedEarned = false;
  Leave(kGameScene);
}

void LevelWonUIController::PlayButtonSound() {
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
}

void LevelWonUIController::btnLike_Click() {
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  if (SocialConnection* social = SocialConnection::Get()) social->OpenPageToLike();
}

void LevelWonUIController::btnShare_Click() {
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  if (SocialConnection* social = SocialConnection::Get()) social->ShareLink();
}

void LevelWonUIController::Leave(const std::string& scene) {
  // Repeated here because Leave is open to derived classes: a second request that was refused
  // would otherwise reset _leaving while the first change is under way.
  if (_leaving) return;
  // A change that could not even be asked for (an unknown scene) leaves the buttons working.
  SceneFlowConnection* flow = SceneFlowConnection::Get();
  _leaving = flow && flow->ChangeScene(scene);
}

void LevelWonUIController::NextFrame(std::function<void()> action) { StartRoutine(AfterOneFrame(std::move(action))); }

// The action is taken by value so that it lives in the coroutine's frame; a reference would dangle
// once NextFrame has returned.
Platform::Routine LevelWonUIController::AfterOneFrame(std::function<void()> action) {
  co_await Platform::NextFrame();
  action();
}

}  // namespace Kovo
