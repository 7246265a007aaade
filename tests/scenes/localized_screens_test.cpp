// The in-game screens in every language, drawn in a portrait window of phone size (540x960): the HUD, the
// pause panel, the continue offer, the won song's screen with its coin and video popups, and the lost song's
// screen. Each frame is saved under test_output/screens/<language>/ for a person to look at, and each label's
// rendered text must lie inside its box and the screen, apart from every other text and from the buttons
// it does not belong to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "screens/ingame/continue_popup_controller.h"
#include "screens/results/level_won_ui_controller_kovo2.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "tests/platform/render/display_check.h"
#include "tests/scenes/drawn_text_check.h"
#include "tests/scenes/portrait_window.h"
#include "tests/scenes/game_scene_fixture.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

std::string LanguageName(const ::testing::TestParamInfo<std::string_view>& language) {
  return std::string(language.param);
}

const auto kLanguages = ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                            LocalizationManager::SupportedLanguages().end());

class GameSceneInEveryLanguage : public GameSceneSandbox, public ::testing::WithParamInterface<std::string_view> {
 protected:
  std::string language() const override { return std::string(GetParam()); }
  void SetUp() override {
    GameSceneSandbox::SetUp();
    std::string why;
    if (!window.Open(*world, why)) GTEST_SKIP() << why;
  }
  void TearDown() override {
    world.reset();  // the scene's pictures go before their device
    window.device.reset();
    GameSceneSandbox::TearDown();
  }
  PortraitWindow window;
};

TEST_P(GameSceneInEveryLanguage, TheHudPausePanelAndContinueOfferFitTheirBoxes) {
  // Notes nobody plays: the meter drains and the continue offer comes.
  std::vector<SceneNote> notes;
  for (int i = 0; i < 40; ++i) notes.push_back({i + 1, i % 3, 1.0f + 0.3f * static_cast<float>(i)});
  SetupSong(notes, 20, 40);
  LoadGameScene();
  RunUntilPlaying();
  Frames(20);
  EXPECT_EQ(Joined(window.Check(language(), "hud")), "");

  PressBack();
  Frames(30);
  EXPECT_EQ(Joined(window.Check(language(), "pause")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kResume)));
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kSongs)));

  PressBack();
  ASSERT_TRUE(RunUntil([&] { return parts.continuePopup->Counting(); }, 60 * 20));
  Frames(30);
  EXPECT_EQ(Joined(window.Check(language(), "continue_offer")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kContinueMessage)));
}

INSTANTIATE_TEST_SUITE_P(Languages, GameSceneInEveryLanguage, kLanguages, LanguageName);

class ResultsInEveryLanguage : public ResultsFixture, public ::testing::WithParamInterface<std::string_view> {
 protected:
  std::string language() const override { return std::string(GetParam()); }
  void SetUp() override {
    std::string why;
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    ResultsFixture::SetUp();
    if (!window.Open(*world, why)) GTEST_SKIP() << why;
  }
  void TearDown() override {
    if (world) world.reset();
    window.device.reset();
    ResultsFixture::TearDown();
  }
  PortraitWindow window;
};

TEST_P(ResultsInEveryLanguage, TheWonSongScreenAndItsPopupsFitTheirBoxes) {
  StartUp({}, 98765);
  // The widest numbers the screen shows at once.
  Won({9876540, 2, 88.8f, 888, 1888, {1888, 888, 88, 88}}, "SONG_A", 1);
  session->selectedTrack.name = "Escape from Chaosland";
  GoTo("LevelWon");
  ASSERT_TRUE(RunUntil([&] { return levelWon.controller->SequenceFinished(); }));
  Seconds(0.6);
  EXPECT_EQ(Joined(window.Check(language(), "level_won_collect")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kCollect)));

  Tap(levelWon.btnCollect);
  Seconds(0.8);
  EXPECT_EQ(Joined(window.Check(language(), "level_won")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kLevelWonTitle)));

  // The video offer, promising a number of coins and then double coins (the longer text).
  for (int coins : {8888, 0}) {
    levelWon.videoPopup->CantCoins = coins;
    levelWon.videoPopup->Show();
    Seconds(0.6);
    EXPECT_EQ(Joined(window.Check(language(), "level_won_video_" + std::to_string(coins))), "");
    levelWon.videoPopup->Hide();
    Seconds(0.6);
  }
}

TEST_P(ResultsInEveryLanguage, TheLostSongScreenFitsItsBoxes) {
  StartUp({}, 98765);
  session->selectedTrack.name = "Escape from Chaosland";
  GoTo("GameOver");
  Seconds(0.6);
  EXPECT_EQ(Joined(window.Check(language(), "game_over")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kGameOverTitle)));
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultsInEveryLanguage, kLanguages, LanguageName);

}  // namespace
}  // namespace Kovo::Testing
