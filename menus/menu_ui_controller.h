#pragma once
// The main menu: play (straight into the tutorial song on a player's very first play when remote
// configuration says so, else the mode selection), settings, scores and achievements, the social page's like
// and share, rating, exit behind a question, the coin store and free coins for a video. A button whose
// service is missing does nothing but log; the scene hides such buttons. The back key, 0.5 seconds after the
// menu starts and while none of its popups shows, asks whether to leave the game. When it is created it takes
// over the older editions' data (once per save) and then lets the offline-earnings popup pay the absence.
#include <memory>
#include <optional>
#include <string>

#include "songs_data/song_list_track_json.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Kovo {

class OfflineEarningsPopupController;
class PopupController;

class MenuUIController : public Platform::Component {
 public:
  PopupController* exitPopupGroup = nullptr;
  PopupController* globalScoresPopup = nullptr;
  OfflineEarningsPopupController* offlineEarningsPopup = nullptr;

  void btnPlay_Click();
  void btnSettings_Click();
  void btnAchievements_Click();
  void btnLike_Click();
  void btnShare_Click();
  void btnRate_Click();
  void btnMoreGames_Click();
  void btnExit_Click();
  void btnStore_Click();

  // The back key works (0.5 seconds after start).
  bool IsEnableCancelButton() const { return _IsEnableCancelButton; }
  // The tutorial's audio is being made ready after the play button.
  bool LoadingTutorial() const { return _loadingTutorial; }

  // What a player's first play leads to: the tutorial song, when this is the first run, no song was ever
  // finished and remote configuration sends new players straight to it.
  static bool GoesDirectToTutorial();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The back key: the exit question.
  virtual void HandleBackKey();

 private:
  void onClipLoaded(bool loaded, std::shared_ptr<Platform::AudioClip> clip,
                    std::optional<Engine::SongsData::SongListTrackJson> track);
  void ChangeScene(const std::string& scene);
  Platform::Routine EnableCancelButton();

  bool _IsEnableCancelButton = false;
  bool _loadingTutorial = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// This edition's menu: free coins for a rewarded video.
class MenuUIControllerKovo2 : public MenuUIController {
 public:
  void btnFreeCoins_Click();
};

}  // namespace Kovo
