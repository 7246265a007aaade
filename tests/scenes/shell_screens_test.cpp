// The app shell's screens in every language, drawn in a portrait window of phone size (540x960): the splash
// with its consent popup, the loading screen, the main menu with every service's button and its scores and
// exit popups, the mode selection with its file-access panel, and the settings with the consent popup and
// the keyboard focus on a control, and its audio timing popup at rest, while tapping, after too few taps and
// with a measurement. Each frame is saved under test_output/screens/<language>/ for a person to
// look at (ctest -R ShellScreens makes them all), and each label's rendered text must lie inside its box and
// the screen, apart from every other text and from the buttons it does not belong to.
#include <gtest/gtest.h>

#include <string>

#include "localization/game_texts.h"
#include "engine/gameplay/latency_offset.h"
#include "engine/gameplay/music_player.h"
#include "localization/localization_manager.h"
#include "menus/latency_calibration_controller.h"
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

INSTANTIATE_TEST_SUITE_P(Languages, ShellScreensInEveryLanguage,
                         ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                             LocalizationManager::SupportedLanguages().end()),
                         LanguageName);

}  // namespace
}  // namespace Kovo::Testing
