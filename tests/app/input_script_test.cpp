// Input scripts in the game scene: clicks on objects named by their path and lane presses, replayed at
// their times through the input system, as `kovo --script` replays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/input_script.h"
#include "engine/gameplay/game_input_checker.h"
#include "engine/stage/random_sound_player.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "screens/ingame/ui_controller.h"
#include "tests/scenes/game_scene_fixture.h"

namespace Kovo::Testing {
namespace {

class InputScriptTest : public GameSceneSandbox {
 protected:
  void SetUp() override {
    GameSceneSandbox::SetUp();
    App::InputScript::InstallObjectLocator();
  }
  void TearDown() override {
    Platform::ScriptedInputSource::SetObjectLocator(nullptr);
    GameSceneSandbox::TearDown();
  }
  // Writes a script file and loads it into the input system.
  void LoadScript(const std::string& text) {
    const auto path = dataDir / "input.txt";
    std::ofstream(path) << text;
    std::string error;
    ASSERT_TRUE(App::InputScript::Load(path.string(), input->Script(), &error)) << error;
  }
  void RunToRealTime(double seconds) {
    ASSERT_TRUE(RunUntil([&] { return Platform::Time::RealTime() >= seconds; }, 60 * 60));
  }
};

TEST_F(InputScriptTest, AScriptClicksTheHudsButtonsByPathAndPressesLanes) {
  SetupSong({{1, 0, 9.0f}}, 15);
  LoadGameScene();
  LoadScript("# pause with the button, then restart from the panel\n"
             "4.5 click HUD/Frame/PauseButton\n"
             "5 click HUD/PausePanel/Panel/Restart\n"
             "10 lanepress 2\n");
  RunToRealTime(4.6);
  EXPECT_TRUE(parts.pausePanel->ActiveInHierarchy());
  EXPECT_EQ(Engine().ActualState(), GameEngine::GameState::PAUSED);
  RunToRealTime(5.1);
  EXPECT_EQ(analytics, (std::vector<std::string>{"StartLevel", "RestartLevel"}));
  EXPECT_FALSE(parts.pausePanel->ActiveInHierarchy());
  EXPECT_EQ(Engine().ActualState(), GameEngine::GameState::INIT_COUNTING);

  // A press on lane 2, where no note is: a miss, with its sound.
  RunToRealTime(10.1);
  EXPECT_EQ(Engine().ActualState(), GameEngine::GameState::PLAYING);
  EXPECT_EQ(Engine().NotesMisses(), 1);
  EXPECT_GE(parts.missSounds->LastIndex(), 0);
}

TEST_F(InputScriptTest, ClicksLandInTheMiddleOfInterfaceRectsAndOfPicturesOnTheStage) {
  SetupSong({{1, 0, 9.0f}}, 15);
  LoadGameScene();
  const auto pause = App::InputScript::Locate("HUD/Frame/PauseButton");
  ASSERT_TRUE(pause);
  const Platform::Rect r = parts.pauseButton->GetComponent<Platform::RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(pause->x, r.x + r.width / 2);
  EXPECT_FLOAT_EQ(pause->y, r.y + r.height / 2);
  EXPECT_FALSE(App::InputScript::Locate("HUD/PausePanel/Panel/Restart"));  // hidden
  EXPECT_FALSE(App::InputScript::Locate("HUD/NoSuchButton"));
  // The middle button on the stage is in the middle of the canvas, low down, where its touch area is.
  const auto button = App::InputScript::Locate("CameraRig/Pressdowns/Pressdown1/Button");
  ASSERT_TRUE(button);
  EXPECT_NEAR(button->x, Platform::Canvas::kReferenceWidth / 2, 2);
  EXPECT_GT(button->y, 100);
  EXPECT_LT(button->y, 700);
}

TEST(InputScriptFile, AMissingOrMalformedScriptIsRefusedWithTheReason) {
  Platform::ScriptedInputSource source;
  std::string error;
  EXPECT_FALSE(App::InputScript::Load("/nonexistent/input.txt", source, &error));
  EXPECT_NE(error.find("couldn't be read"), std::string::npos);
  const auto path = std::filesystem::path(KOVO_BINARY_DIR) / "test-data" / "bad_input.txt";
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "1 press Escape\n2 fly away\n";
  EXPECT_FALSE(App::InputScript::Load(path.string(), source, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_EQ(source.PendingCount(), 0u);

  // Times are finite and not negative: a NaN or an infinity would break the ordering of the schedule.
  for (const char* time : {"nan", "-nan", "inf", "-inf", "infinity", "-1", "-0.5", "1e400"}) {
    SCOPED_TRACE(time);
    std::ofstream(path) << "1 press Escape\n# then\n" << time << " press Escape\n";
    EXPECT_FALSE(App::InputScript::Load(path.string(), source, &error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find("finite number of seconds"), std::string::npos) << error;
    EXPECT_EQ(source.PendingCount(), 0u);
  }
  std::ofstream(path) << "0 press Escape\n2.5 tap 0 nan 3\n";
  EXPECT_FALSE(App::InputScript::Load(path.string(), source, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  std::ofstream(path) << "0 press Escape\n-0 press Escape\n";
  EXPECT_TRUE(App::InputScript::Load(path.string(), source, &error)) << error;
}

}  // namespace
}  // namespace Kovo::Testing
