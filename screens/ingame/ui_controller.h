#pragma once
// The heads-up display of the game scene and its conductor on the screen side: at scene start it wires
// itself to the engine and its companions (mania bar, countdown, continue offer, special-mode bar, combo
// pop-up, stage effects) by events and starts the game; it runs the countdown before play and after every
// pause, owns the pause panel and the back key, and turns the engine's end-of-song verdicts into scene
// changes, the continue offer or the more-coins offer. It shows what the engine reports and computes
// nothing of the game itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/connections/ads_connection.h"
#include "engine/gameplay/game_engine.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Platform {
class AudioClip;
class AudioSource;
class Image;
class Label;
}  // namespace Platform

namespace Kovo {

class ButtonControllerScript;
class ComboController;
class ContinuePopupController;
class CountdownAnimationController;
class CustomSlider;
class EffectsController;
class RandomSoundPlayer;
class SpecialModeBarController;

class UIController : public Platform::Component {
 public:
  using EndGameStates = GameEngine::EndGameStates;

  // The scene's HUD from its creation until it is destroyed, or null.
  static UIController* Instance() { return _instance; }
  // Raised when the song of the scene could not be started (its reason is in the log), so that a run that
  // waits for the song's end (a headless quick play with a report) ends instead of waiting forever.
  static inline Platform::Event<> SongNotStarted;

  // Scene-supplied parts (set before the HUD starts).
  // Current score, song progress "{0}%" and the player's coin balance.
  Platform::Label* txtScoreCounter = nullptr;
  Platform::Label* txtProgressCounter = nullptr;
  Platform::Label* txtCoinsCounter = nullptr;
  // The mania (life) bar.
  CustomSlider* maniaSlider = nullptr;
  // The pause panel; its visibility is the pause flag.
  Platform::GameObject* pausePanel = nullptr;
  Kovo::ContinuePopupController* continuePanel = nullptr;
  Kovo::CountdownAnimationController* countdownAnimation = nullptr;
  Kovo::ComboController* comboController = nullptr;
  // Sounds of presses that hit nothing.
  Kovo::RandomSoundPlayer* missSounds = nullptr;
  // The more-coins popup of advertising; empty when there is none.
  std::optional<MoreCoinsPopupLink> moreCoinsPopupController;
  // The special-mode charge bar.
  Kovo::SpecialModeBarController* SpecialModeBarController = nullptr;
  // Played when special mode starts and ends.
  std::shared_ptr<Platform::AudioClip> sndSpecialModeActivated;
  std::shared_ptr<Platform::AudioClip> sndSpecialmModeEnd;
  // Plays those sounds when there is no menu sound controller to play them.
  Platform::AudioSource* sfxSource = nullptr;
  // The HUD frame and the mania bar's fill; their sprites come from the loaded skin.
  Platform::Image* m_ImgGameHud = nullptr;
  Platform::Image* m_ImgBarMania = nullptr;
  // A badge shown while the coin multiplier earned before the song is in force.
  Platform::GameObject* coinMultiplier = nullptr;

  // Found or taken when the HUD starts.
  GameEngine* gameEngine = nullptr;
  Kovo::EffectsController* effectsController = nullptr;
  // The scene's pressdown buttons, indexed by string.
  const std::vector<ButtonControllerScript*>& pressdowns() const { return _pressdowns; }

  // Restarts the same song (pause panel).
  virtual void Restart();
  // Toggles the pause panel (pause button and back key).
  virtual void Pause();
  // An input hit; nothing here.
  virtual void onInputHit(int hit, int phase);

  // Leaves for the song list the player came from (pause panel).
  void GoToMenu();
  // The coin counter: while playing, pauses and offers coins for a video.
  void btnCoins_click();
  // Shows the countdown from `seconds`, filling the mania bar when asked, and freezes the bar.
  void StartCountDown(int seconds, bool animateSlider);
  // Unfreezes the mania bar and hides the countdown, cancelling its pending steps.
  void StopCountDown();
  // Shows the player's coin balance.
  void UpdateCoins();

  // Handlers of the engine's and companions' events.
  void OnGameStart();
  void StartGameAfterCountDown();
  void OnGameEnd(EndGameStates state);
  void OnContinueBuyed();
  void OnContinueEnded();
  void MoreCoinsOnHide(bool canceled);
  void AfterWatchVideoAndCoinsAdded();
  void OnSpecialModeActivated();
  void OnSpecialModeEnd();
  void OnLastStarNoteTimeReached();
  void OnEffectRequested(const Engine::SongsData::NoteInfo& noteInfo);
  void OnEffectEndRequested(const Engine::SongsData::NoteInfo& noteInfo);
  void OnPressdownMiss();
  void GameEngine_OnNoteMiss();

  // The pause panel is showing.
  bool IsPaused() const;
  // A popup of the HUD (continue offer, more coins) is showing.
  bool IsPopupShowing() const;
  // A scene change away from the game has been asked for, and the scene it goes to.
  bool IsLeaving() const { return _leaving; }
  const std::string& LeavingFor() const { return _leavingFor; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FindPressdowns();
  void Subscribe();
  void Leave(const std::string& scene);
  void PlaySpecialModeSound(const std::shared_ptr<Platform::AudioClip>& clip);
  void ShowProgress(int percent);

  static inline UIController* _instance = nullptr;

  std::vector<ButtonControllerScript*> _pressdowns;
  Platform::SubscriptionBag _subscriptions;
  // The wait before the first countdown of a play; a pause cancels it.
  Platform::RoutineHandle _countdownDelay;
  double _startRealTime = 0;
  int _shownProgress = -1;
  bool _leaving = false;
  std::string _leavingFor;
};

}  // namespace Kovo
