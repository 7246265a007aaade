// The lost-song screen as a whole scene: it shows, its buttons lead to the song list and the same song, and
// the back key leads to the song list once the screen has been up half a second.
#include <gtest/gtest.h>

#include "screens/results/game_over_ui_controller.h"
#include "screens/results/run_events.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;

class GameOverTest : public ResultsFixture {};

TEST_F(GameOverTest, ShowsItselfAndItsButtonsLeadToTheSongListAndTheSameSong) {
  Engine::Config::Configurator::Settings settings;
  settings.currentMusicSelectionScene = "LocalMusicSelection";
  StartUp(settings, 7);
  int shown = 0;
  auto watch = RunEvents::GameOverShown.Subscribe([&] { ++shown; });
  session->selectedTrack.name = "Lost song";
  GoTo("GameOver");
  EXPECT_EQ(shown, 1);
  Frames(30);
  EXPECT_EQ(shown, 1);
  Tap(gameOver.btnMenu);
  EXPECT_TRUE(ArrivesAt("LocalMusicSelection"));

  // Restart keeps a pre-game video's doubling: the song was not won.
  session->isInterRewardedEarned = true;
  GoTo("GameOver");
  EXPECT_EQ(shown, 2);
  Tap(gameOver.btnRestart);
  EXPECT_TRUE(ArrivesAt(kGame));
  EXPECT_TRUE(session->isInterRewardedEarned);
  EXPECT_EQ(save->GetCoins(), 7);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameOverTest, TheBackKeyLeadsToTheSongListAfterHalfASecond) {
  StartUp();
  for (const KeyCode key : {KeyCode::Escape, KeyCode::Backspace}) {
    SCOPED_TRACE(Platform::KeyCodeName(key));
    GoTo("GameOver");
    Seconds(0.3);
    PressKey(key);
    Frames(3);
    EXPECT_EQ(ActiveScene(), "GameOver");
    Seconds(0.3);
    PressKey(key);
    EXPECT_TRUE(ArrivesAt(kSongList));
  }
}

TEST_F(GameOverTest, AButtonWhoseSceneIsMissingLeavesTheOthersWorking) {
  Engine::Config::Configurator::Settings settings;
  settings.currentMusicSelectionScene = "NoSuchScene";
  StartUp(settings);
  GoTo("GameOver");
  Tap(gameOver.btnMenu);
  Frames(3);
  EXPECT_EQ(ActiveScene(), "GameOver");
  EXPECT_FALSE(gameOver.controller->Leaving());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchScene"), std::string::npos);
  Tap(gameOver.btnRestart);
  EXPECT_TRUE(ArrivesAt(kGame));
}

TEST_F(GameOverTest, WithoutTheSceneFlowTheButtonsStayAndTheScreenSaysSoOnce) {
  StartUp();
  GoTo("GameOver");
  Platform::GameObject::Destroy(&CustomSceneManager::Instance()->gameObject());
  Frames(1);
  std::vector<std::string> missing;
  Platform::Log::SetListener([&](Platform::LogLevel, std::string_view line) {
    if (line.find("scene flow") != std::string_view::npos) missing.emplace_back(line);
  });
  Tap(gameOver.btnMenu);
  Tap(gameOver.btnRestart);
  Frames(10);
  EXPECT_EQ(ActiveScene(), "GameOver");
  EXPECT_FALSE(gameOver.controller->Leaving());
  EXPECT_EQ(missing, std::vector<std::string>{"Not connected: scene flow; the game goes on without it"});
}

}  // namespace
}  // namespace Kovo::Testing
