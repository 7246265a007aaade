#pragma once
// The won-song screen's conductor. On start it shows the results the engine left in SessionData, stores
// the new bests and the coins through SaveData, and 0.2 s later shows the stars one by one; after the last
// star the coins count in and the score counts up while the panels appear, and exactly one coin offer
// follows (none when a pre-game video already doubled the coins, the collect popup, or the popup that
// announces a rewarded interstitial), whose end shows the rating prompt. Its buttons lead to the song list,
// a restart and the social page. A layout supplies the labels.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Platform {
class Animator;
}  // namespace Platform

namespace Kovo {

class CoinAnimationHolder;
class CollectCoinsLevelWonController;
class PopupController;
class PopupInterRewardedController;
class ScoreAnimator;
class StarsLevelWonController;

class LevelWonUIController : public Platform::Component {
 public:
  // Seconds from the start to the stars, and before the back key is honoured.
  static constexpr float kShowStarsDelay = 0.2f;
  static constexpr float kBackKeyDelay = 0.5f;
  // Trigger that reveals the panels.
  static constexpr const char* kShowTrigger = "Show";
  // Scenes this screen leads to besides the song list.
  static constexpr const char* kGameScene = "GameScene";
  static constexpr const char* kClassicMusicSelection = "ClassicMusicSelection";
  // Remote switches of the rewarded-interstitial offers.
  static constexpr const char* kRewardedInterPostGame = "rewarded_inter_post_game";
  static constexpr const char* kRewardedInterPreGame = "rewarded_inter_pre_game";

  // Scene values and references (any reference may be missing; its step is skipped).
  float animationDuration = 2.0f;
  StarsLevelWonController* starsController = nullptr;
  CoinAnimationHolder* coinAnimator = nullptr;
  ScoreAnimator* scoreAnimator = nullptr;
  Platform::Animator* ComboStatsAnimator = nullptr;
  Platform::Animator* StatsAnimator = nullptr;
  Platform::Animator* ButtonsAnimator = nullptr;
  // The global scores popup; the back key waits while it shows.
  PopupController* ScoresPopupController = nullptr;
  PopupInterRewardedController* m_PopupRewardedInter = nullptr;
  CollectCoinsLevelWonController* m_CollectCoinsPopup = nullptr;

  // Button handlers.
  void GoToMenu();
  void RestartGame();
  void PlayButtonSound();
  void btnLike_Click();
  void btnShare_Click();

  // Steps of the sequence.
  void ShowStars();
  virtual void onAnimationCoinsFinish();
  void ShowCollectCoins();
  void onHidePopupCoins();
  void PersistData();

  // Which coin offer this visit made.
  enum class CoinOffer { NotYet, None, CollectPopup, VideoPopup };
  CoinOffer Offer() const { return _offer; }
  // The coin offer has ended (the rating prompt was asked to show).
  bool OfferEnded() const { return _offerEnded; }
  // The stars have landed and the coins and score have counted in.
  bool SequenceFinished() const { return _sequenceFinished; }
  // A scene change has been asked for; the screen takes no more requests.
  bool Leaving() const { return _leaving; }

 protected:
  void Start() override;
  void Update() override;

  // The labels of the layout.
  virtual void SetComboPerfectText(const std::string& text) = 0;
  virtual void SetComboGoodText(const std::string& text) = 0;
  virtual void SetComboBadText(const std::string& text) = 0;
  virtual void SetComboMissText(const std::string& text) = 0;
  virtual void SetMaxComboText(const std::string& text) = 0;
  virtual void SetHitRateText(const std::string& text) = 0;
  virtual void SetSongTitleText(const std::string& text) = 0;

  // Asks for a change to `scene` once; later requests from this screen are ignored.
  void Leave(const std::string& scene);
  // Runs `action` one frame later, while the screen lives.
  void NextFrame(std::function<void()> action);
  // Expires with the screen, so answers that come after it is gone (videos, loads) do nothing.
  std::weak_ptr<char> Lifetime() const { return _lifetime; }

 private:
  void ShowLabels();
  void ShowPostGameVideoPopup();
  void PostGameVideoPopupHidden();
  bool BackKeyBlocked() const;
  Platform::Routine AfterOneFrame(std::function<void()> action);

  std::shared_ptr<char> _lifetime = std::make_shared<char>();
  Platform::Subscription _starsFinished;
  Platform::Subscription _coinsDoubled;
  CoinOffer _offer = CoinOffer::NotYet;
  bool _countingStarted = false;
  bool _sequenceFinished = false;
  bool _offerEnded = false;
  bool _backKeyEnabled = false;
  bool _leaving = false;
  // Frame in which a coin offer closed: the back key that closed it must not also leave the screen.
  unsigned long long _offerClosedFrame = 0;
};

}  // namespace Kovo
