// Scene changes asked for by the HUD: through the scene flow's hook when it is there, else straight to
// the engine's scene manager, one change at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "screens/ingame/hud_services.h"

namespace Kovo::Testing {
namespace {

// Watches which scene of a bare world is active after some frames to tell the two routes of a
// request apart. Both target scenes have builders that do nothing, so the switch itself is what
// gets tested. The services are static and shared between tests, hence the clearing before and
// after each one.
class HudServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HudServices::Clear();
    Platform::Log::SetEchoToStderr(false);
    Platform::SceneManager::Register("HudServicesTarget", [](Platform::Scene&) {});
    Platform::SceneManager::Register("HudServicesOther", [](Platform::Scene&) {});
  }
  void TearDown() override {
    HudServices::Clear();
    Platform::Log::SetEchoToStderr(true);
  }
  std::string Active() const {
    const Platform::Scene* scene = world.ActiveScene();
    return scene ? scene->Name() : "";
  }
  Platform::World world;
};

TEST_F(HudServicesTest, WithoutTheSceneFlowTheSceneManagerLoadsOneRequestedSceneAtATime) {
  EXPECT_TRUE(HudServices::ChangeScene("HudServicesTarget"));
  EXPECT_FALSE(HudServices::ChangeScene("HudServicesOther"));  // dropped: a change is under way
  EXPECT_FALSE(HudServices::ChangeScene("NoSuchScene"));
  // The change finishes over world frames, not inside ChangeScene, so frames must run before the
  // next request can be accepted.
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(Active(), "HudServicesTarget");
  EXPECT_TRUE(HudServices::ChangeScene("HudServicesOther"));
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(Active(), "HudServicesOther");
}

TEST_F(HudServicesTest, TheSceneFlowTakesEveryRequestWhenItIsThere) {
  // No scene was requested before this point, so whatever is active now must still be active at
  // the end.
  const std::string before = Active();
  std::vector<std::string> asked;
  HudServices::ChangeSceneHook = [&](const std::string& scene) { asked.push_back(scene); };
  // This fixture registers neither name: with the hook set, a request counts as accepted without a
  // lookup.
  EXPECT_TRUE(HudServices::ChangeScene("GameOver"));
  EXPECT_TRUE(HudServices::ChangeScene("LevelWon"));
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(asked, (std::vector<std::string>{"GameOver", "LevelWon"}));
  EXPECT_EQ(Active(), before);
}

}  // namespace
}  // namespace Kovo::Testing
