/*
 * Turns the engine's events into what the in-game screen shows, and decides when play starts,
 * pauses, resumes and ends. Start subscribes to the engine and then starts the song. From then on
 * play begins through a countdown, whose end event calls StartPlay, and a pause stops that
 * countdown and later begins a new one. Verdicts arrive in OnGameEnd, which either leaves for
 * another scene or opens an offer whose closing leads back into the same flow. Two flags steer
 * this: _leaving makes later verdicts ignored, and the engine's offerAdShowed separates a coin
 * offer at the end of the meter from a plain tap on the coin counter.
 */
#include "screens/ingame/ui_controller.h"

#include <string>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/analytics_connection.h"
#include "engine/gameplay/button_controller_script.h"
#include "engine/config/configurator.h"
#include "engine/stage/effects_controller.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/stage/random_sound_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "screens/ingame/combo_controller.h"
#include "screens/ingame/continue_popup_controller.h"
#include "screens/ingame/countdown_animation_controller.h"
#include "screens/ingame/custom_slider.h"
#include "engine/connections/menu_sounds_connection.h"
#include "engine/connections/scene_flow_connection.h"
#include "screens/ingame/special_mode_bar_controller.h"
#include "widgets/timer_extension.h"

namespace Kovo {

namespace {
using GameState = GameEngine::GameState;

// Every way into play goes through a countdown from this number.
constexpr int kCountdownFrom = 3;
// The wait between the start of a play and its first countdown (scaled seconds).
constexpr float kCountdownDelay = 0.5f;
// The back key is honoured this long after the screen starts (real seconds).
constexpr double kBackKeyDelay = 0.5;

// Without a configurator the price is 0, so a balance of 0 already counts as enough and buying
// spends nothing.
int CoinsToBuyContinue() {
  const auto* configurator = Engine::Config::Configurator::Instance();
  return configurator ? configurator->CoinsToBuyContinue() : 0;
}
}  // namespace

void UIController::Awake() { _instance = this; }

void UIController::OnDestroy() {
  // The handlers capture this object, so they are dropped before it goes; an event raised later
  // would otherwise call into a destroyed screen.
  _subscriptions.Clear();
  // Cleared only while it still points here, so a newer screen that has already registered itself
  // in Awake is kept.
  if (_instance == this) _instance = nullptr;
}

// Reads the panel, not the engine: the engine is also paused behind the coins popup and during the
// countdown after a pause, and neither counts as paused here.
bool UIController::IsPaused() const { return pausePanel && pausePanel->ActiveSelf(); }

// IsVisible is itself tested before it is called, so a popup link that lacks it counts as no
// popup.
bool UIController::IsPopupShowing() const {
  if (continuePanel && continuePanel->gameObject().ActiveSelf()) return true;
  return moreCoinsPopupController && moreCoinsPopupController->IsVisible && moreCoinsPopupController->IsVisible();
}

void UIController::Start() {
  _startRealTime = Platform::Time::RealTime();
  const SessionData* session = SessionData::Instance();
  if (coinMultiplier) coinMultiplier->SetActive(session && session->isInterRewardedEarned);
  FindPressdowns();

  if (!effectsController) effectsController = GetComponent<Kovo::EffectsController>();
  gameEngine = GameEngine::instance();
  if (!gameEngine) {
    Platform::Log::Error("UIController: the scene has no game engine");
    return;
  }
  // The bar subscribes to the charge in its own Start, and only if Controller is set by then, so
  // the assignment has to come first.
  if (SpecialModeBarController) SpecialModeBarController->Controller = &gameEngine->specialModeController();
  // Subscribing comes before StartGame so that events raised while the song starts already reach
  // the screen.
  Subscribe();

  UpdateCoins();
  if (session) {
    if (m_ImgGameHud && session->sprGameHud) m_ImgGameHud->SetSprite(session->sprGameHud);
    if (m_ImgBarMania && session->sprManiaBar) m_ImgBarMania->SetSprite(session->sprManiaBar);
  }
  try {
    gameEngine->StartGame();
  } catch (const std::exception& e) {
    // Nothing can be played: the screen stays as it is, with the reason in the log.
    Platform::Log::Error("The song couldn't be started: ", e.what());
    SongNotStarted.Raise();
  }
}

// Builds a table in which a button's slot equals its string index, sized by the number of buttons
// found. With five buttons, indexes 0 to 4 are accepted and 5 is logged and skipped. If two
// buttons share an index the later one wins and another slot stays null, which is why the loops
// over _pressdowns test each entry.
void UIController::FindPressdowns() {
  std::vector<ButtonControllerScript*> found;
  if (Platform::Scene* scene = gameObject().GetScene())
    for (Platform::GameObject* root : scene->Roots()) root->GetComponentsInChildren(found);
  _pressdowns.assign(found.size(), nullptr);
  for (ButtonControllerScript* button : found) {
    const int index = button->stringIndex;
    if (index < 0 || static_cast<size_t>(index) >= _pressdowns.size()) {
      Platform::Log::Error("UIController: a pressdown button has string index ", index, " outside 0..",
                           _pressdowns.size() - 1);
      continue;
    }
    _pressdowns[static_cast<size_t>(index)] = button;
  }
}

// Must run once per screen, since a second call would make each handler run twice. Parts the scene
// may lack are tested either here or inside the handler.
void UIController::Subscribe() {
  SpecialModeController& special = gameEngine->specialModeController();
  GameEngine& engine = *gameEngine;
  _subscriptions += special.OnLastStarNoteTimeReached.Subscribe([this] { OnLastStarNoteTimeReached(); });
  _subscriptions += special.OnSpecialModeActivated.Subscribe([this] { OnSpecialModeActivated(); });
  _subscriptions += special.OnSpecialModeEnd.Subscribe([this] { OnSpecialModeEnd(); });
  _subscriptions += engine.OnEffectRequested.Subscribe([this](const auto& note) { OnEffectRequested(note); });
  _subscriptions += engine.OnEffectEndRequested.Subscribe([this](const auto& note) { OnEffectEndRequested(note); });
  if (continuePanel) {
    _subscriptions += continuePanel->OnContinueBuyed.Subscribe([this] { OnContinueBuyed(); });
    _subscriptions += continuePanel->OnContinueEnded.Subscribe([this] { OnContinueEnded(); });
  }
  _subscriptions += engine.OnNoteMiss.Subscribe([this] { GameEngine_OnNoteMiss(); });
  // A value that arrives while the bar is frozen only moves its target; the bar glides there once
  // StopCountDown releases it.
  _subscriptions += engine.OnManiaChange.Subscribe([this](int mania) {
    if (maniaSlider) maniaSlider->SetValue(mania);
  });
  _subscriptions += engine.OnScoreChange.Subscribe([this](int score) {
    if (txtScoreCounter) txtScoreCounter->SetText(std::to_string(score));
  });
  _subscriptions += engine.OnGameStart.Subscribe([this] { OnGameStart(); });
  _subscriptions += engine.OnProgressChange.Subscribe([this](int percent) { ShowProgress(percent); });
  _subscriptions += engine.OnShowCombo.Subscribe([this](int hits, int comboType) {
    if (comboController) comboController->Show(hits, comboType);
  });
  if (GameInputChecker* checker = engine.gameInputChecker())
    _subscriptions += checker->OnPressdownMiss.Subscribe([this] { OnPressdownMiss(); });
  _subscriptions += engine.OnGameEnd.Subscribe([this](EndGameStates state) { OnGameEnd(state); });
  if (countdownAnimation)
    _subscriptions += countdownAnimation->OnCountdownEnd.Subscribe([this] { StartGameAfterCountDown(); });
  if (moreCoinsPopupController && moreCoinsPopupController->OnHide)
    _subscriptions += moreCoinsPopupController->OnHide->Subscribe([this](bool canceled) { MoreCoinsOnHide(canceled); });
}

// With 42 shown, another 42 returns before a string is built, and 43 writes "43%".
void UIController::ShowProgress(int percent) {
  // Raised every playing frame; the label only changes with the percentage.
  if (percent == _shownProgress || !txtProgressCounter) return;
  _shownProgress = percent;
  txtProgressCounter->SetText(std::to_string(percent) + "%");
}

void UIController::Update() {
  if (!gameEngine) return;
  const Platform::InputSystem* input = Platform::InputSystem::Current();
  if (!input || !input->GetKeyDown(Platform::KeyCode::Escape)) return;
  // The back key waits for the screen to settle, and leaves an open offer to its own buttons: resuming
  // behind it would play on with an empty meter.
  if (Platform::Time::RealTime() - _startRealTime < kBackKeyDelay || IsPopupShowing()) return;
  // Pause toggles, so the same key also closes the pause panel and counts back into play.
  Pause();
}

void UIController::UpdateCoins() {
  const SaveData* save = SaveData::Instance();
  if (txtCoinsCounter && save) txtCoinsCounter->SetText(std::to_string(save->GetCoins()));
}

// The object is activated first because StopCountDown leaves it inactive, and an inactive object
// cancels its steps. The slider flag is set before the count starts so that the first number
// already follows it. The mania bar is frozen meanwhile, or its own Update would overwrite the
// fill the countdown draws.
void UIController::StartCountDown(int seconds, bool animateSlider) {
  if (countdownAnimation) {
    countdownAnimation->gameObject().SetActive(true);
    countdownAnimation->SetAnimateSlider(animateSlider);
    countdownAnimation->StartAnimation(seconds);
  }
  if (maniaSlider) maniaSlider->Stop();
}

// Continue takes up the fill the countdown left, so the bar glides on without a jump. Deactivating
// the object cancels pending steps, so an interrupted count never reports its end. Calling this
// with no count running is allowed, and Pause does so.
void UIController::StopCountDown() {
  if (maniaSlider) maniaSlider->Continue();
  if (countdownAnimation) countdownAnimation->gameObject().SetActive(false);
}

// Runs on the engine's start event and directly from Restart. The bar is frozen before it is
// emptied, otherwise its next Update would write the old value back over the 0.
void UIController::OnGameStart() {
  if (maniaSlider) {
    maniaSlider->Stop();
    if (maniaSlider->fill) maniaSlider->fill->SetFillAmount(0);
  }
  // A wait left from an earlier start is cancelled, so two starts in quick succession give one
  // countdown.
  _countdownDelay.Stop();
  _countdownDelay = TimerExtension::StartWaitTime(*this, kCountdownDelay, [this] { StartCountDown(kCountdownFrom, true); });
}

void UIController::StartGameAfterCountDown() {
  gameEngine->StartPlay();
  StopCountDown();
}

// Opens or closes the pause, depending on the panel. Closing it leaves the engine paused until the
// countdown ends and StartPlay runs. A second call during that countdown finds the panel closed,
// so it cancels the count and opens the panel again. In other engine states, such as a won song,
// the call does nothing.
void UIController::Pause() {
  if (!gameEngine) return;
  const GameState state = gameEngine->ActualState();
  if (state != GameState::INIT_COUNTING && state != GameState::PLAYING && state != GameState::PAUSED) return;
  if (IsPaused()) {
    pausePanel->SetActive(false);
    StartCountDown(kCountdownFrom, false);
  } else {
    // A pause also cancels the first countdown still waiting to begin, which would otherwise start play
    // behind the panel.
    _countdownDelay.Stop();
    StopCountDown();
    gameEngine->Pause();
    if (pausePanel) pausePanel->SetActive(true);
  }
}

void UIController::Restart() {
  if (!gameEngine) return;
  if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogRestartLevel();
  if (pausePanel) pausePanel->SetActive(false);
  for (ButtonControllerScript* button : _pressdowns)
    if (button) button->Reset();
  gameEngine->_Reset();
  if (comboController) comboController->_Reset();
  // The bar's Hide asks the engine whether special mode runs, so the bar is reset only after the
  // engine.
  if (SpecialModeBarController) SpecialModeBarController->Reset();
  if (effectsController) effectsController->Reset();
  // No percentage equals -1, so the first progress after a restart is written even if it matches
  // the old label.
  _shownProgress = -1;
  OnGameStart();
}

void UIController::onInputHit(int /*hit*/, int /*phase*/) {}

void UIController::GoToMenu() {
  const auto* configurator = Engine::Config::Configurator::Instance();
  if (!configurator) return;
  SceneFlowConnection* flow = SceneFlowConnection::Get();
  // _leaving is set only after the scene flow accepts the change; a refused request leaves the
  // screen in play and still open to verdicts.
  if (!flow || !flow->ChangeScene(configurator->currentMusicSelectionScene())) return;
  _leaving = true;
  _leavingFor = configurator->currentMusicSelectionScene();
}

// Serves both the coin counter and the OFFER_COINS verdict, and only while the engine is playing.
void UIController::btnCoins_click() {
  if (!gameEngine || gameEngine->ActualState() != GameState::PLAYING) return;
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  if (!moreCoinsPopupController || !moreCoinsPopupController->Show) {
    // Without advertising there is nothing to offer: a coin offer closes at once, unrewarded.
    if (gameEngine->offerAdShowed) MoreCoinsOnHide(true);
    return;
  }
  // The engine is paused directly, not through Pause(), so the pause panel stays closed under the
  // popup and MoreCoinsOnHide can go straight to a countdown.
  gameEngine->Pause();
  moreCoinsPopupController->Show();
}

void UIController::Leave(const std::string& scene) {
  // The verdict is final: the engine stops (no more misses or verdicts) while the next scene loads.
  _leaving = true;
  _leavingFor = scene;
  if (gameEngine && gameEngine->ActualState() == GameState::PLAYING) gameEngine->Pause();
  if (SceneFlowConnection* flow = SceneFlowConnection::Get()) flow->ChangeScene(scene);
}

void UIController::OnGameEnd(EndGameStates state) {
  if (_leaving) return;
  switch (state) {
    case EndGameStates::WIN:
      if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogEndLevel();
      Leave("LevelWon");
      break;
    case EndGameStates::LOSE:
      if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogLevelLose();
      Leave("GameOver");
      break;
    case EndGameStates::CONTINUE:
      // Pause toggles, so calling it with the panel open would start a countdown behind the offer.
      // The open panel is also what OnContinueBuyed relies on to resume.
      if (!IsPaused()) Pause();
      if (continuePanel) continuePanel->Show();
      break;
    case EndGameStates::OFFER_COINS:
      btnCoins_click();
      break;
  }
}

// A popup opened by a tap just counts back into play, rewarded or not. One opened as an offer at
// the end of the meter decides the song: closed without a reward it is lost, otherwise the new
// balance decides.
void UIController::MoreCoinsOnHide(bool canceled) {
  UpdateCoins();
  if (!gameEngine->offerAdShowed) StartCountDown(kCountdownFrom, false);
  else if (canceled) OnGameEnd(EndGameStates::LOSE);
  else AfterWatchVideoAndCoinsAdded();
}

void UIController::AfterWatchVideoAndCoinsAdded() {
  UpdateCoins();
  if (!gameEngine->offerAdShowed) return;
  const SaveData* save = SaveData::Instance();
  const int coins = save ? save->GetCoins() : 0;
  // With a price of 50, a balance of 30 loses and exactly 50 brings the continue offer.
  OnGameEnd(coins < CoinsToBuyContinue() ? EndGameStates::LOSE : EndGameStates::CONTINUE);
}

void UIController::OnContinueBuyed() {
  // SpendCoins saves the record itself.
  if (SaveData* save = SaveData::Instance()) save->SpendCoins(CoinsToBuyContinue());
  UpdateCoins();
  // The panel has been open since the CONTINUE verdict, so this call closes it and starts the
  // countdown.
  Pause();
  gameEngine->OnContinueBuyed();
  if (continuePanel) continuePanel->Hide();
  // Cleared so that the next closing of the coins popup counts back into play instead of being
  // judged as an offer.
  gameEngine->offerAdShowed = false;
}

// Ends the song as the LOSE verdict does; the check on _leaving keeps a loss from being logged
// twice.
void UIController::OnContinueEnded() {
  if (_leaving) return;
  if (AnalyticsConnection* analytics = AnalyticsConnection::Get()) analytics->LogLevelLose();
  Leave("GameOver");
}

// The menu music source takes precedence; sfxSource is used only when there is no menu sound
// connection.
void UIController::PlaySpecialModeSound(const std::shared_ptr<Platform::AudioClip>& clip) {
  if (!clip) return;
  if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlayOnMusicSource(clip);
  else if (sfxSource) sfxSource->PlayOneShot(clip);
}

void UIController::OnSpecialModeActivated() {
  PlaySpecialModeSound(sndSpecialModeActivated);
  for (ButtonControllerScript* button : _pressdowns)
    if (button) button->SetSpecialModeSkin(true);
}

void UIController::OnSpecialModeEnd() {
  PlaySpecialModeSound(sndSpecialmModeEnd);
  for (ButtonControllerScript* button : _pressdowns)
    if (button) button->SetSpecialModeSkin(false);
  // The bar ignores Hide while InSpecialMode() is true, so this works only if the engine has left
  // the mode before raising the event.
  if (SpecialModeBarController) SpecialModeBarController->Hide();
}

// If special mode is running the bar ignores this call and stays up until OnSpecialModeEnd hides
// it.
void UIController::OnLastStarNoteTimeReached() {
  if (SpecialModeBarController) SpecialModeBarController->Hide();
}

void UIController::OnEffectRequested(const Engine::SongsData::NoteInfo& noteInfo) {
  if (effectsController) effectsController->ExecuteEffect(noteInfo);
}

void UIController::OnEffectEndRequested(const Engine::SongsData::NoteInfo& noteInfo) {
  if (effectsController) effectsController->StopEffect(noteInfo);
}

void UIController::OnPressdownMiss() {
  if (missSounds) missSounds->PlayRandom();
}

// Only the combo display reacts to a missed note; the miss sounds belong to OnPressdownMiss.
void UIController::GameEngine_OnNoteMiss() {
  if (comboController) comboController->ShowMiss();
}

}  // namespace Kovo
