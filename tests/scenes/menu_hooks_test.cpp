// What the menu does as it is created and what the results screen's rating prompt does, through the real
// scenes with the player's taps and keys: offline earnings after absences of different lengths, collected,
// doubled with a video or taken with the back key; the rating prompt's pages reached by clicks and by keys,
// with the feedback mail and the store page they lead to.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/service_connections.h"
#include "data/session_data.h"
#include "monetization/offline_earnings.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "monetization/offline_earnings_popup_controller.h"
#include "monetization/rate_popup_controller.h"
#include "monetization/rate_popup_stars.h"
#include "monetization/star_toggle.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/prefs.h"
#include "platform/input/input_event.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "services/native_bridge.h"
#include "widgets/popup_controller.h"
#include "tests/services/recording_sdk.h"
#include "tests/scenes/shell_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;

// The device bridge of the fixture lives in the first scene only; these tests change scenes several times.
void KeepDeviceBridge() {
  ASSERT_NE(NativeBridge::Instance(), nullptr);
  Platform::GameObject::DontDestroyOnLoad(&NativeBridge::Instance()->gameObject());
}

// The main menu created in a new run whose last menu visit was some hours ago.
class OfflineEarningsInTheMenu : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    withServices = true;
    LongLived();
    KeepDeviceBridge();
  }
  // A new run whose previous menu visit was `hours` ago: the stored time stands that far back from the clock.
  void OpenMenuAfter(int hours) {
    Platform::Prefs::SetString(OfflineEarnings::kPrefsKey,
                               OfflineEarnings::FormatStamp(OfflineEarnings::Now() - std::chrono::hours(hours)));
    session->collectCoinsShowed = false;
    Open(MenuScene::kName);
    // The popup has popped in.
    Seconds(0.5);
  }
  bool PopupShown() const { return menu.offlineEarnings.popup->IsVisible(); }
  std::string CoinsShown() const { return menu.offlineEarnings.controller->m_TxtCoins->Text(); }
  int SavedCoins() const { return SavedFile()["coins"].get<int>(); }
};

TEST_F(OfflineEarningsInTheMenu, EachAbsencePaysItsCoinsIntoTheSavedRecordOnCollect) {
  struct Absence {
    int hours;
    int coins;  // 0: no popup
  };
  int expected = save->PlayerValues().coins;
  for (const Absence& absence : {Absence{0, 0}, Absence{1, 2}, Absence{3, 6}, Absence{10, 8}}) {
    SCOPED_TRACE(absence.hours);
    OpenMenuAfter(absence.hours);
    ASSERT_EQ(PopupShown(), absence.coins > 0);
    if (absence.coins > 0) {
      EXPECT_EQ(CoinsShown(), std::to_string(absence.coins));
      Tap(menu.offlineEarnings.btnCollect);
      EXPECT_FALSE(PopupShown());
      expected += absence.coins;
    }
    EXPECT_EQ(SavedCoins(), expected);
  }
  // A second menu of the same run neither pays nor shows, however long ago the stored time says.
  Platform::Prefs::SetString(OfflineEarnings::kPrefsKey,
                             OfflineEarnings::FormatStamp(OfflineEarnings::Now() - std::chrono::hours(5)));
  Open(MenuScene::kName);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(SavedCoins(), expected);
}

TEST_F(OfflineEarningsInTheMenu, DoublingPaysTwiceOnlyForAWatchedVideoAndIsHiddenWithoutAdvertising) {
  {
    // No advertising in the run: only the collect button.
    OpenMenuAfter(2);
    ASSERT_TRUE(PopupShown());
    EXPECT_FALSE(menu.offlineEarnings.btnDouble->gameObject().ActiveInHierarchy());
    Tap(menu.offlineEarnings.btnCollect);
  }
  KovoTesting::FakeAds ads;
  AdsConnection::Callback earn, decline;
  int videos = 0;
  ads.showRewarded = [&](AdsConnection::Callback onEarned, AdsConnection::Callback onCancelled) {
    ++videos;
    earn = std::move(onEarned);
    decline = std::move(onCancelled);
  };
  OpenMenuAfter(4);
  ASSERT_TRUE(PopupShown());
  ASSERT_TRUE(menu.offlineEarnings.btnDouble->gameObject().ActiveInHierarchy());
  const int before = SavedCoins();
  Tap(menu.offlineEarnings.btnDouble);
  ASSERT_EQ(videos, 1);
  decline();
  Frames(1);
  EXPECT_TRUE(PopupShown()) << "a declined video leaves the popup";
  EXPECT_EQ(SavedCoins(), before);
  Tap(menu.offlineEarnings.btnDouble);
  ASSERT_EQ(videos, 2);
  earn();
  Frames(1);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(SavedCoins(), before + 16);
}

TEST_F(OfflineEarningsInTheMenu, TheKeyboardCollectsAndTheBackKeyCollectsWithoutAskingToLeave) {
  OpenMenuAfter(2);
  ASSERT_TRUE(PopupShown());
  const int before = SavedCoins();
  // The double button is left out without advertising: the first focus is collect.
  PressKey(KeyCode::Tab);
  EXPECT_EQ(Navigation()->Focused(), &menu.offlineEarnings.btnCollect->gameObject());
  PressKey(KeyCode::Return);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(SavedCoins(), before + 4);

  OpenMenuAfter(1);
  ASSERT_TRUE(PopupShown());
  PressKey(KeyCode::Escape);
  Frames(1);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(SavedCoins(), before + 6);
  EXPECT_FALSE(menu.exitPopup->IsVisible());
}

// The results screen of a won song whose coin offer ends in the rating prompt's turn.
class RatingPromptOnTheResults : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    withServices = true;
    LongLived();
    KeepDeviceBridge();
    App::ConnectRatePrompt(connections);
    Platform::BuildSettings::Set("storeUrl", "https://store.example/kovo");
    Platform::Application::SetOpenURLHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    Platform::Application::SetOpenURLHandler(nullptr);
    connections.Clear();
    ShellFixture::TearDown();
  }
  // Wins a song with the prompt's turn come (the third call with the default of 3) and collects its coins.
  void ReachPrompt() {
    save->PlayerValues().countToShowRatePopup = 2;
    save->PlayerValues().userAlreadyRated = false;
    Won({.score = 5000, .stars = 3, .hitrate = 96, .coins = 10, .maxCombo = 40, .comboStats = {30, 8, 2, 1}});
    GoTo(LevelWonScene::kName);
    ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible(); }, 60 * 10));
    Seconds(0.4);
    Tap(levelWon.btnCollect);
    ASSERT_TRUE(RunUntil([&] { return Prompt().controller->IsActive(); }, 10));
    Seconds(0.4);
  }
  const RatePrompt& Prompt() const { return levelWon.ratePrompt; }
  bool PageShown(Platform::GameObject* page) const { return page->ActiveInHierarchy(); }
  Platform::Button* StarButton(int index) const {
    return Prompt().star[static_cast<size_t>(index)]->gameObject().GetComponent<Platform::Button>();
  }
  void Type(const char* text) {
    input->Script().Push(Platform::InputEvent::Text(text));
    Frames(1);
  }
  bool Rated() const { return SavedFile()["userAlreadyRated"].get<bool>(); }

  App::InstalledConnections connections;
  KovoTesting::FakeAnalytics analytics;
  KovoTest::RecordingSdkClass sdk{NativeBridge::kSdkClass, {"sendComment"}};
  std::vector<std::string> opened;
};

TEST_F(RatingPromptOnTheResults, StarsChosenByClicksLeadToTheFeedbackMailOrTheStorePage) {
  struct Case {
    int stars;
    const char* event;
  };
  for (const Case& c : {Case{3, "Rate123"}, Case{5, "Rate45"}}) {
    SCOPED_TRACE(c.stars);
    analytics.events.clear();
    opened.clear();
    ReachPrompt();
    RatePopupController& prompt = *Prompt().controller;
    ASSERT_TRUE(PageShown(prompt.PutStarsPopup));
    EXPECT_FALSE(Prompt().btnAccept->IsInteractable()) << "accept waits for a star";
    Tap(StarButton(c.stars - 1));
    EXPECT_EQ(Prompt().stars->GetSelectedStars(), c.stars);
    Tap(Prompt().btnAccept);
    EXPECT_EQ(analytics.events, std::vector<std::string>{c.event});
    EXPECT_FALSE(PageShown(prompt.PutStarsPopup));
    if (c.stars < 4) {
      ASSERT_TRUE(PageShown(prompt.SendCommentPopup));
      const auto* box = Prompt().comment->gameObject().GetComponent<Platform::RectTransform>();
      input->Script().Tap(1, box->WorldRect().Center());
      Frames(1);
      Type("Too fast for me");
      Tap(Prompt().btnSend);
      ASSERT_EQ(sdk.Calls().size(), 1u);
      EXPECT_NE(sdk.Calls()[0].find("\"Too fast for me\""), std::string::npos) << sdk.Calls()[0];
      ASSERT_TRUE(PageShown(prompt.ThanksPopup));
      Tap(Prompt().btnThanksOk);
      EXPECT_TRUE(opened.empty());
    } else {
      ASSERT_TRUE(PageShown(prompt.RateOnStorePopup));
      Tap(Prompt().btnRateNow);
      EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/kovo"});
      EXPECT_EQ(sdk.Calls().size(), 1u) << "no mail for five stars";
    }
    EXPECT_FALSE(prompt.IsActive());
    EXPECT_TRUE(Rated());
  }
}

TEST_F(RatingPromptOnTheResults, NotNowClosesWithoutRatingAndTheNextTurnComesThreeWinsLater) {
  ReachPrompt();
  Tap(StarButton(1));
  Tap(Prompt().btnStarsLater);
  EXPECT_FALSE(Prompt().controller->IsActive());
  EXPECT_FALSE(Rated());
  EXPECT_EQ(SavedFile()["countToShowRatePopup"], 0);
  EXPECT_TRUE(analytics.events.empty());
  // Shown again, the stars start dark.
  save->PlayerValues().countToShowRatePopup = 2;
  Prompt().controller->Show();
  Frames(1);
  EXPECT_EQ(Prompt().stars->GetSelectedStars(), 0);
  EXPECT_FALSE(Prompt().btnAccept->IsInteractable());
}

TEST_F(RatingPromptOnTheResults, TheKeyboardChoosesStarsTypesTheCommentAndSendsIt) {
  ReachPrompt();
  RatePopupController& prompt = *Prompt().controller;
  // Tab to the second star, Enter lights it; Tab on to accept, which the touch made usable.
  PressKey(KeyCode::Tab);
  PressKey(KeyCode::Tab);
  EXPECT_EQ(Navigation()->Focused(), &Prompt().star[1]->gameObject());
  PressKey(KeyCode::Return);
  EXPECT_EQ(Prompt().stars->GetSelectedStars(), 2);
  for (int i = 0; i < 4; ++i) PressKey(KeyCode::Tab);
  EXPECT_EQ(Navigation()->Focused(), &Prompt().btnAccept->gameObject());
  PressKey(KeyCode::Return);
  ASSERT_TRUE(PageShown(prompt.SendCommentPopup));
  // The text box first: Enter starts the edit, and Space, arrows and Enter are the box's own until it ends.
  PressKey(KeyCode::Tab);
  ASSERT_EQ(Navigation()->Focused(), &Prompt().comment->gameObject());
  PressKey(KeyCode::Return);
  ASSERT_TRUE(Prompt().comment->IsFocused());
  Type("Not my");
  PressKey(KeyCode::Space);
  PressKey(KeyCode::Down);
  Type(" style");
  PressKey(KeyCode::Return);
  EXPECT_FALSE(Prompt().comment->IsFocused());
  EXPECT_EQ(Prompt().comment->Text(), "Not my style");
  EXPECT_TRUE(PageShown(prompt.SendCommentPopup)) << "the keys of the edit pressed nothing";
  Frames(1);
  PressKey(KeyCode::Tab);
  EXPECT_EQ(Navigation()->Focused(), &Prompt().btnSend->gameObject());
  PressKey(KeyCode::Return);
  ASSERT_EQ(sdk.Calls().size(), 1u);
  EXPECT_NE(sdk.Calls()[0].find("\"Not my style\""), std::string::npos) << sdk.Calls()[0];
  EXPECT_TRUE(PageShown(prompt.ThanksPopup));
  // The back key closes the prompt and stays on the results screen.
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(prompt.IsActive());
  Frames(2);
  EXPECT_EQ(ActiveScene(), LevelWonScene::kName);
}

}  // namespace
}  // namespace Kovo::Testing
