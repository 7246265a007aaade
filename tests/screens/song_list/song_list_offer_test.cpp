// The video offered before the game from the song list's play button: skipped when the remote switch is off
// or no video is ready, and otherwise a countdown popup whose outcome (watched, declined, closed early)
// decides whether the coins of the coming song are doubled. The game starts in every branch.
#include <gtest/gtest.h>

#include "engine/config/remote_values.h"
#include "platform/ui/button.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "tests/screens/song_list/song_list_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;

class SongListOfferTest : public SongListFixture {
 protected:
  // Opens the list and selects the first song, ready to press play.
  void SelectFirstSong() {
    Catalogue();
    Open();
    Tap(*Row(0).m_Toggle);
    ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }));
    // Left over from an earlier song: play clears it.
    session->isInterRewardedEarned = true;
  }

  KovoTesting::FakeRemoteConfig remote;
  KovoTesting::FakeAds ads;
};

enum class Player { Nothing, WatchesVideo, CancelsVideo, ClosesPopup };
struct OfferCase {
  const char* name;
  bool switchOn;
  bool videoReady;
  Player player;
  bool popupShown;
  int videoShows;
  bool earned;
};

class SongListOfferOutcome : public SongListOfferTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SongListOfferOutcome, StartsTheGameAndOnlyAWatchedVideoDoublesTheCoins) {
  const OfferCase& c = GetParam();
  remote.values[RemoteValues::rewarded_inter_pre_game] = c.switchOn ? "true" : "false";
  int inquiries = 0;
  ads.isRewardedInterLoaded = [&](std::function<void(bool)> answer) {
    ++inquiries;
    answer(c.videoReady);
  };
  int shows = 0;
  ads.showRewardedInter = [&](AdsConnection::Callback earned, AdsConnection::Callback cancelled) {
    ++shows;
    (c.player == Player::WatchesVideo ? earned : cancelled)();
  };
  SelectFirstSong();
  Tap(*scene.btnPlay);

  bool popupSeen = false;
  int shownFrames = 0;
  for (int i = 0; i < 60 * 6 && flow.requests.empty(); ++i) {
    if (scene.videoPopup->IsVisible()) {
      if (!popupSeen) {
        EXPECT_EQ(Text(scene.videoPopup->TxtMessage), "receive double coins");
        EXPECT_FALSE(scene.btnPlay->Interactable());
      }
      popupSeen = true;
      // Half a second in, once the popup has grown to its size, well before the countdown runs out.
      if (++shownFrames == 30 && c.player == Player::ClosesPopup) Tap(*scene.btnCloseVideo);
    }
    Frames(1);
  }
  EXPECT_EQ(flow.requests, std::vector<std::string>{"GameScene"});
  EXPECT_EQ(inquiries, c.switchOn ? 1 : 0);
  EXPECT_EQ(popupSeen, c.popupShown);
  EXPECT_EQ(shows, c.videoShows);
  EXPECT_EQ(session->isInterRewardedEarned, c.earned);
  EXPECT_EQ(session->selectedTrack.code, "First_Song");
  EXPECT_FALSE(scene.videoPopup->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SongListOfferOutcome,
    ::testing::Values(OfferCase{"SwitchOff", false, true, Player::Nothing, false, 0, false},
                      OfferCase{"NoFill", true, false, Player::Nothing, false, 0, false},
                      OfferCase{"Watched", true, true, Player::WatchesVideo, true, 1, true},
                      OfferCase{"VideoCancelled", true, true, Player::CancelsVideo, true, 1, false},
                      OfferCase{"ClosedBeforeTheCountdownRanOut", true, true, Player::ClosesPopup, true, 0, false}),
    [](const ::testing::TestParamInfo<OfferCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(SongListOfferTest, WhileTheOfferCountsDownTheListHoldsStill) {
  remote.values[RemoteValues::rewarded_inter_pre_game] = "true";
  ads.isRewardedInterLoaded = [](std::function<void(bool)> answer) { answer(true); };
  AdsConnection::Callback earned;
  ads.showRewardedInter = [&](AdsConnection::Callback onEarned, AdsConnection::Callback) { earned = std::move(onEarned); };
  SelectFirstSong();
  Frames(40);  // past the back key's guard time
  Tap(*scene.btnPlay);
  Frames(2);
  ASSERT_TRUE(scene.videoPopup->IsVisible());
  // Neither the back key nor a second play does anything while it counts down, nor while the video plays.
  PressKey(KeyCode::Escape);
  PressKey(KeyCode::Return);
  scene.controller->Play();
  EXPECT_TRUE(scene.videoPopup->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(earned); }));
  PressKey(KeyCode::Escape);
  scene.controller->GoBackButton_click();
  EXPECT_TRUE(flow.requests.empty());
  earned();
  EXPECT_EQ(flow.requests, std::vector<std::string>{"GameScene"});
  EXPECT_TRUE(session->isInterRewardedEarned);
}

TEST_F(SongListOfferTest, ScreenLeftBeforeTheAnswerComesNothingHappens) {
  remote.values[RemoteValues::rewarded_inter_pre_game] = "true";
  std::function<void(bool)> answer;
  ads.isRewardedInterLoaded = [&](std::function<void(bool)> listener) { answer = std::move(listener); };
  SelectFirstSong();
  Tap(*scene.btnPlay);
  ASSERT_TRUE(static_cast<bool>(answer));
  Platform::GameObject::Destroy(&scene.controller->gameObject());
  Frames(2);
  answer(true);
  Frames(3);
  EXPECT_TRUE(flow.requests.empty());
}

}  // namespace
}  // namespace Kovo::Testing
