// The coins screen through the real scenes: each screen's coins button opens it and its back button (or the
// back key) returns to that screen; a watched video pays its coins once, into the saved record, and a
// declined one or one the network cannot fill pays nothing and leaves the button ready again.
#include <gtest/gtest.h>

#include "localization/game_texts.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_label.h"
#include "tests/scenes/store_fixture.h"

namespace Kovo::Testing {
namespace {

using T = GameTexts;

class StoreFlowTest : public StoreFixture {};

TEST_F(StoreFlowTest, EachCoinsButtonOpensTheStoreAndBackReturnsThere) {
  struct Case {
    std::string scene;
    std::function<Platform::Button*()> coinsButton;
    bool byBackKey;
  };
  const std::vector<Case> cases = {
      {MenuScene::kName, [this] { return menu.Find("BtnStore"); }, false},
      {ModeSelectionScene::kName, [this] { return modeSelection.btnStore; }, true},
      {SongListScene::kName, [this] { return songList.btnStore; }, false},
  };
  Open(MenuScene::kName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    GoTo(c.scene);
    Seconds(0.6);
    ASSERT_EQ(ActiveScene(), c.scene);
    Platform::Button* button = c.coinsButton();
    ASSERT_NE(button, nullptr) << "the screen has a coins button";
    ASSERT_TRUE(button->gameObject().ActiveInHierarchy());
    Tap(button);
    ASSERT_TRUE(ArrivesAt(StoreScene::kName));
    Seconds(0.6);
    if (c.byBackKey) PressKey(Platform::KeyCode::Escape);
    else Tap(store.btnBack);
    ASSERT_TRUE(ArrivesAt(c.scene)) << "back leads to the screen that opened the store";
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(StoreFlowTest, TheBackKeyWaitsHalfASecondAndTheVideoButtonIsReachedByKeyboard) {
  StartWithAds(0);
  GoTo(MenuScene::kName);
  Sdk(2);
  GoTo(StoreScene::kName);
  PressKey(Platform::KeyCode::Escape);
  Sdk(3);
  EXPECT_EQ(ActiveScene(), StoreScene::kName) << "a back key held from the screen before does nothing";
  // The first navigation key focuses the video button, Enter plays the video.
  Seconds(0.6);
  PressKey(Platform::KeyCode::Tab);
  ASSERT_NE(Navigation(), nullptr);
  EXPECT_EQ(Navigation()->Focused(), &store.btnWatchVideo->gameObject());
  PressKey(Platform::KeyCode::Return);
  ASSERT_TRUE(SdkUntil(&VideoShowing));
  // While the video runs the back key is the video's, and the store stays.
  PressKey(Platform::KeyCode::Escape);
  Sdk(2);
  EXPECT_EQ(ActiveScene(), StoreScene::kName);
}

TEST_F(StoreFlowTest, AWatchedVideoPaysItsCoinsOnce) {
  StartWithAds(5);
  GoTo(StoreScene::kName);
  Sdk(2);
  EXPECT_EQ(store.txtMessage->Text(), "Watch a short video and get 10 coins for free.");
  ASSERT_TRUE(store.btnWatchVideo->IsInteractable());
  Tap(store.btnWatchVideo);
  ASSERT_TRUE(SdkUntil(&VideoShowing));
  EXPECT_FALSE(store.btnWatchVideo->IsInteractable()) << "one video at a time";
  Tap(store.btnWatchVideo);
  ASSERT_TRUE(SdkUntil([] { return !VideoShowing(); }));
  ASSERT_TRUE(SdkUntil([&] { return save->GetCoins() != 5; }));
  Sdk(60);
  EXPECT_EQ(save->GetCoins(), 15);
  EXPECT_EQ(SavedFile()["coins"], 15);
  EXPECT_EQ(Status(), "+10 coins! Enjoy.");
  EXPECT_TRUE(store.btnWatchVideo->IsInteractable());
}

// A video that pays nothing: closed early, not filled, or refused when shown.
class StoreDeclinedVideoTest : public StoreFlowTest {
 protected:
  void Run(std::string_view network, bool closeEarly) {
    StartWithAds(5, network);
    GoTo(StoreScene::kName);
    Sdk(2);
    Tap(store.btnWatchVideo);
    if (closeEarly) {
      ASSERT_TRUE(SdkUntil(&VideoShowing));
      ASSERT_TRUE(SdkUntil([] { return Platform::AdVideoOverlay::Instance()->CloseButtonShown(); }));
      Platform::AdVideoOverlay::Instance()->Close();
    }
    ASSERT_TRUE(SdkUntil([&] { return !store.controller->WaitingForVideo(); }));
    Sdk(60);
    EXPECT_EQ(save->GetCoins(), 5);
    EXPECT_EQ(Status(), T::Get(T::kStoreNoReward));
    EXPECT_TRUE(store.btnWatchVideo->IsInteractable()) << "the player may try again";
  }
};

TEST_F(StoreDeclinedVideoTest, ClosedEarly) { Run("", true); }
TEST_F(StoreDeclinedVideoTest, NoFill) { Run("fill=0", false); }
TEST_F(StoreDeclinedVideoTest, ShowFails) { Run("fail=show", false); }

TEST_F(StoreFlowTest, WithoutAdvertisingTheButtonSaysThereIsNoVideo) {
  Open(StoreScene::kName);
  EXPECT_FALSE(store.btnWatchVideo->IsInteractable());
  EXPECT_EQ(Status(), T::Get(T::kStoreNoVideo));
  store.controller->ShowReward();
  Frames(2);
  EXPECT_EQ(save->GetCoins(), 0);
}

TEST(StoreLastMenuTest, LeadsBackToTheScreenBeforeOrTheMenu) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Menu", "Menu"},
      {"ModeSelection", "ModeSelection"},
      {"ClassicMusicSelection", "ClassicMusicSelection"},
      {"", "Menu"},
      {"Store", "Menu"},
      {"Loading", "Menu"},
  };
  for (const auto& [previous, expected] : cases) EXPECT_EQ(StoreController::LastMenu(previous), expected) << previous;
}

}  // namespace
}  // namespace Kovo::Testing
