// The app shell's screens in every language, drawn in a portrait window of phone size (540x960): the splash
// with its consent popup, the loading screen, the main menu with every service's button and its scores and
// exit popups, the mode selection with its file-access panel, and the settings with the consent popup and
// the keyboard focus on a control, and its audio timing popup at rest, while tapping, after too few taps and
// with a measurement, the menu's offline-earnings popup, and the results screen's rating prompt on each of its
// four pages. Each frame is saved under test_output/screens/<language>/ for a person to
// look at (ctest -R ShellScreens makes them all), and each label's rendered text must lie inside its box and
// the screen, apart from every other text and from the buttons it does not belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/service_connections.h"
#include "localization/game_texts.h"
#include "engine/gameplay/latency_offset.h"
#include "engine/gameplay/music_player.h"
#include "localization/localization_manager.h"
#include "menus/latency_calibration_controller.h"
#include "monetization/offline_earnings.h"
#include "monetization/rate_popup_controller.h"
#include "monetization/star_toggle.h"
#include "platform/core/prefs.h"
#include "platform/input/input_event.h"
#include "platform/ui/input_field.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "services/native_bridge.h"
#include "tests/services/recording_sdk.h"
#include "widgets/popup_controller.h"
#include "tests/scenes/portrait_window.h"
#include "tests/scenes/shell_fixture.h"

namespace Kovo::Testing {
namespace {

using T = GameTexts;

std::string LanguageName(const ::testing::TestParamInfo<std::string_view>& language) {
  return std::string(language.param);
}

class ShellScreensInEveryLanguage : public ShellFixture, public ::testing::WithParamInterface<std::string_view> {
 protected:
  std::string language() const override { return std::string(GetParam()); }
  void SetUp() override {
    ShellFixture::SetUp();
    std::string why;
    if (!window.Open(*world, why)) GTEST_SKIP() << why;
    withServices = true;
  }
  // The screen after its opening animations, checked and saved as `name`; it shows the text of `keyShown`
  // (followed by `after`), so it is really in the language.
  void Check(const std::string& name, std::string_view keyShown, const std::string& after = "") {
    Seconds(0.8);
    EXPECT_EQ(Joined(window.Check(language(), name)), "") << name;
    const std::string shown = T::Get(keyShown) + after;
    EXPECT_TRUE(window.Drew(shown)) << name << " does not show \"" << shown << "\"";
  }

  PortraitWindow window;
};

TEST_P(ShellScreensInEveryLanguage, TheSplashAndTheLoadingScreenFitTheirBoxes) {
  GoTo(SplashOrbelinScene::kName);
  ASSERT_TRUE(RunUntil([&] { return splash.consentPopup->ActiveSelf(); }, 120));
  Check("splash_consent", T::kAcceptAndPlay);
  Open(LoadingScene::kName);
  Check("loading", T::kLoading, " ...");
}

TEST_P(ShellScreensInEveryLanguage, TheMenuAndItsPopupsFitTheirBoxes) {
  Open(MenuScene::kName);
  ASSERT_NE(menu.Find("BtnExit"), nullptr);
  Check("menu", T::kPlay);
  menu.scoresPopup->Show();
  Check("menu_scores", T::kLeaderboard);
  menu.scoresPopup->Hide();
  menu.exitPopup->Show();
  Check("menu_exit", T::kExitTitle);
}

TEST_P(ShellScreensInEveryLanguage, TheModeSelectionAndItsPermissionPanelFitTheirBoxes) {
  Open(ModeSelectionScene::kName);
  Check("mode_selection", T::kChooseMode);
  modeSelection.permissionPanel->SetActive(true);
  Check("mode_selection_permission", T::kPermissionMessage);
}

TEST_P(ShellScreensInEveryLanguage, TheSettingsWithTheFocusAndTheConsentPopupFitTheirBoxes) {
  Open(SettingsScene::kName);
  PressKey(Platform::KeyCode::Tab);
  Check("settings", T::kEffects);
  settings.revokePopup->Show();
  Check("settings_revoke", T::kRevokeTitle);
}

TEST_P(ShellScreensInEveryLanguage, TheAudioTimingPopupFitsItsBoxesAtRestWhileTappingAndWithEachResult) {
  Open(SettingsScene::kName);
  LatencyCalibrationController& timing = *settings.latency;
  LatencyOffset::SetMs(-120);
  timing.Open();
  Check("settings_timing", T::kLatencyHelp);
  EXPECT_TRUE(window.Drew(T::Fill(T::Get(T::kLatencyOffset), T::Fill(T::Get(T::kLatencyMs), "-120"))));
  timing.StartMeasuring();
  // Into the tapping, a few taps given.
  ASSERT_TRUE(RunUntil([&] { return timing.phase() == LatencyCalibrationController::Phase::Tapping; }, 60 * 5));
  for (int i = 0; i < 3; ++i) {
    timing.Tap();
    Frames(20);
  }
  Check("settings_timing_tapping", T::kLatencyTap);
  ASSERT_TRUE(RunUntil([&] { return timing.phase() == LatencyCalibrationController::Phase::Failed; }, 60 * 10));
  Check("settings_timing_failed", T::kLatencyTooFew);
  // A measurement a player makes: a tap 30 ms after each click.
  timing.StartMeasuring();
  for (int i = TapCalibration::kCountIn; i < TapCalibration::kClicks; ++i) {
    ASSERT_TRUE(RunUntil([&] { return timing.player->time() >= TapCalibration::ClickTime(i) + 0.03; }, 60 * 5));
    timing.Tap();
  }
  ASSERT_TRUE(RunUntil([&] { return timing.phase() == LatencyCalibrationController::Phase::Measured; }, 60 * 5));
  Check("settings_timing_measured", T::kLatencyUse);
  const std::string measured = LatencyCalibrationController::FormatMs(timing.LastResult().offsetMs);
  EXPECT_TRUE(window.Drew(T::Fill(T::Get(T::kLatencyResult), measured))) << measured;
}

TEST_P(ShellScreensInEveryLanguage, TheOfflineEarningsPopupWithBothButtonsFitsItsBoxes) {
  KovoTesting::FakeAds ads;
  LongLived();
  Platform::Prefs::SetString(OfflineEarnings::kPrefsKey,
                             OfflineEarnings::FormatStamp(OfflineEarnings::Now() - std::chrono::hours(3)));
  Open(MenuScene::kName);
  ASSERT_TRUE(menu.offlineEarnings.popup->IsVisible());
  ASSERT_TRUE(menu.offlineEarnings.btnDouble->gameObject().ActiveInHierarchy());
  Check("menu_offline_earnings", T::kOfflineEarningsMessage);
  EXPECT_TRUE(window.Drew("6"));
}

TEST_P(ShellScreensInEveryLanguage, TheRatingPromptsFourPagesFitTheirBoxes) {
  App::InstalledConnections connections;
  App::ConnectRatePrompt(connections);
  KovoTest::RecordingSdkClass sdk{NativeBridge::kSdkClass, {"sendComment"}};
  LongLived();
  // The fixture's device bridge lives in the first scene only; the prompt is reached twice.
  ASSERT_NE(NativeBridge::Instance(), nullptr);
  Platform::GameObject::DontDestroyOnLoad(&NativeBridge::Instance()->gameObject());
  const auto reach = [&] {
    save->PlayerValues().countToShowRatePopup = 2;
    save->PlayerValues().userAlreadyRated = false;
    Won({.score = 5000, .stars = 3, .hitrate = 96, .coins = 10, .maxCombo = 40, .comboStats = {30, 8, 2, 1}});
    GoTo(LevelWonScene::kName);
    ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible(); }, 60 * 10));
    Seconds(0.4);
    Tap(levelWon.btnCollect);
    ASSERT_TRUE(RunUntil([&] { return levelWon.ratePrompt.controller->IsActive(); }, 10));
  };
  const auto star = [&](int index) {
    Tap(levelWon.ratePrompt.star[static_cast<size_t>(index)]->gameObject().GetComponent<Platform::Button>());
  };
  reach();
  Check("rate_stars", T::kRateStarsMessage);
  star(1);
  Tap(levelWon.ratePrompt.btnAccept);
  Check("rate_comment", T::kFeedbackPlaceholder);
  const auto* box = levelWon.ratePrompt.comment->gameObject().GetComponent<Platform::RectTransform>();
  input->Script().Tap(1, box->WorldRect().Center());
  Frames(1);
  // A long comment in the language's letters wraps and shrinks inside its box.
  // One event per word: a text event holds a few characters, as the desktop's do.
  for (int i = 0; i < 10; ++i) {
    std::string words = T::Get(T::kFeedbackMessage);
    for (size_t start = 0; start < words.size();) {
      const size_t end = std::min(words.size(), words.find(' ', start) == std::string::npos ? words.size() : words.find(' ', start) + 1);
      input->Script().Push(Platform::InputEvent::Text(words.substr(start, end - start).c_str()));
      start = end;
    }
    input->Script().Push(Platform::InputEvent::Text(" "));
    Frames(1);
  }
  Check("rate_comment_typed", T::kFeedbackTitle);
  Tap(levelWon.ratePrompt.btnSend);
  Check("rate_thanks", T::kThanksMessage);
  Tap(levelWon.ratePrompt.btnThanksOk);
  reach();
  star(4);
  Tap(levelWon.ratePrompt.btnAccept);
  Check("rate_store", T::kRateStoreMessage);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellScreensInEveryLanguage,
                         ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                             LocalizationManager::SupportedLanguages().end()),
                         LanguageName);

}  // namespace
}  // namespace Kovo::Testing
