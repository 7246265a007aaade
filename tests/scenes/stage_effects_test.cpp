// Stage effects in the game scene: the camera framing the fretboard's bounds, the side lights and the fire
// chosen by the touched notes' attributes, and the random miss sound.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/stage/camera_center.h"
#include "engine/stage/effects_controller.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/music_player.h"
#include "engine/stage/random_sound_player.h"
#include "engine/gameplay/button_controller_script.h"
#include "platform/render/alpha_target.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "tests/scenes/game_scene_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::Vector3;

class StageEffectsTest : public GameSceneSandbox {};

TEST_F(StageEffectsTest, TheCameraPutsTheFretboardBoundsOnTheBottomCornersOfItsView) {
  SetupSong({{1, 0, 5.0f}}, 10);
  LoadGameScene();
  const Platform::Camera& camera = *parts.stage.camera;
  ASSERT_TRUE(parts.cameraCenter->intersect());
  const Vector3 left = camera.WorldToViewportPoint(parts.leftBound->transform().Position());
  const Vector3 right = camera.WorldToViewportPoint(parts.rightBound->transform().Position());
  EXPECT_NEAR(left.x, 0, 1e-3);
  EXPECT_NEAR(left.y, 0, 1e-3);
  EXPECT_NEAR(right.x, 1, 1e-3);
  EXPECT_NEAR(right.y, 0, 1e-3);
  EXPECT_GT(left.z, 0);
  // The buttons stand inside the view, above its bottom edge.
  const Vector3 button = camera.WorldToViewportPoint(parts.stage.buttons[0]->transform().Position());
  EXPECT_GT(button.y, 0.15f);
  EXPECT_GT(button.x, 0.05f);
}

TEST(CameraCenter, LinesThatDoNotMeetLeaveTheCameraWhereItIs) {
  Platform::World world;
  Platform::World::ConstructionScope scope(world);
  auto& cameraObject = Platform::GameObject::Create("Camera");
  cameraObject.transform().localPosition = {0, -5, -8};
  cameraObject.transform().localEulerAngles = {-55, 0, 0};
  cameraObject.AddComponent<Platform::Camera>();
  auto& center = cameraObject.AddComponent<CameraCenter>();
  auto& left = Platform::GameObject::Create("Left");
  auto& right = Platform::GameObject::Create("Right");
  left.transform().localPosition = {-2.7f, -2, 0};
  right.transform().localPosition = {2.7f, -2, 3};  // out of the left line's plane
  center.LeftBound = &left;
  center.RightBound = &right;
  center.CalculateCamPosition();
  EXPECT_FALSE(center.intersect());
  EXPECT_EQ(cameraObject.transform().Position(), (Vector3{0, -5, -8}));
  // A line is drawn from its first point toward the second, so far.
  EXPECT_EQ(CameraCenter::DrawProjectedLine({1, 2, 3}, {1, 2, 13}, 10000), (Vector3{1, 2, 10003}));
}

// Watches the lights and the fire: every state each enters, with the song time.
class EffectsLog {
 public:
  EffectsLog(const GameSceneParts& parts, const MusicPlayer& music) : _parts(parts), _music(music) {}
  void Sample() {
    Note("left", *_parts.leftLight);
    Note("right", *_parts.rightLight);
    Note("fire", *_parts.fire);
  }
  std::vector<std::string> Of(const std::string& who) const {
    std::vector<std::string> out;
    for (const auto& [name, state, time] : entries)
      if (name == who) out.push_back(state + "@" + std::to_string(static_cast<int>(std::lround(time * 10))));
    return out;
  }
  std::vector<std::tuple<std::string, std::string, float>> entries;

 private:
  void Note(const std::string& who, const Platform::Animator& animator) {
    auto [last, first] = _last.try_emplace(who, animator.CurrentStateName());
    if (first || animator.CurrentStateName() == last->second) return;  // the state it starts in is no change
    last->second = animator.CurrentStateName();
    entries.emplace_back(who, last->second, _music.time());
  }
  const GameSceneParts& _parts;
  const MusicPlayer& _music;
  std::map<std::string, std::string> _last;
};

class StageEffectsNotesTest : public StageEffectsTest {
 protected:
  // One note of each stage effect, then a star note that starts special mode and a splash inside it.
  void SetupEffectsSong() {
    SetupSong({{1, 0, 1.0f, "Normal", 0, 0, "Splash"},
               {2, 1, 1.6f, "Normal", 0, 0, "Drum"},
               {3, 2, 2.2f, "Normal", 0, 0, "Redoblante"},
               {4, 0, 2.8f, "Normal", 0, 0, "Fire"},
               {5, 1, 3.4f, "Large", 1.0f, 0, "Fire"},
               {6, 2, 5.0f, "Normal", 0, 0, "Explotion"},
               {7, 0, 5.6f, "Normal", 0, 0, "Ray"},
               {8, 1, 6.2f, "Star"},
               {9, 2, 6.8f, "Normal", 0, 0, "Splash"}},
              10);
  }
  // Plays the song through with autoplay, sampling the effects every frame.
  EffectsLog PlayThrough() {
    LoadGameScene(true);
    EffectsLog log(parts, *parts.stage.musicPlayer);
    EXPECT_TRUE(RunUntil([&] {
      log.Sample();
      return parts.stage.musicPlayer->time() >= 7.5f;
    }, 60 * 20));
    return log;
  }
};

TEST_F(StageEffectsNotesTest, EachAttributeLightsItsSideLightsOrTheFireInTheStringsOrTheSpecialColour) {
  SetupEffectsSong();
  Platform::Color leftAfterDrum, rightAfterRedoblante;
  LoadGameScene(true);
  EXPECT_EQ(parts.effects->animFire, parts.fire);  // found under the camera
  EffectsLog log(parts, *parts.stage.musicPlayer);
  ASSERT_TRUE(RunUntil([&] {
    log.Sample();
    const float t = parts.stage.musicPlayer->time();
    if (t > 1.65f && t < 1.7f) leftAfterDrum = parts.effects->imgLightLeft->GetColor();
    if (t > 2.25f && t < 2.3f) rightAfterRedoblante = parts.effects->imgLightRight->GetColor();
    return t >= 7.5f;
  }, 60 * 20));
  EXPECT_EQ(log.Of("left"), (std::vector<std::string>{"Flash@10", "Idle@15", "Flash@16", "Idle@21", "Flash@50", "Idle@55",
                                                      "Flash@68", "Idle@73"}));
  EXPECT_EQ(log.Of("right"), (std::vector<std::string>{"Flash@10", "Idle@15", "Flash@22", "Idle@27", "Flash@50", "Idle@55",
                                                       "Flash@68", "Idle@73"}));
  // A fire tap bursts once; a fire hold burns from the touch until its end.
  EXPECT_EQ(log.Of("fire"), (std::vector<std::string>{"OneShot@28", "Start@34", "Burning@36", "End@44", "Off@47",
                                                      "OneShot@50", "Off@59"}));
  const auto& lanes = session->colorParticlesInButtons;
  EXPECT_EQ(leftAfterDrum.WithAlpha(1), lanes[1].WithAlpha(1));
  EXPECT_EQ(rightAfterRedoblante.WithAlpha(1), lanes[2].WithAlpha(1));
  // The last splash came in special mode.
  EXPECT_EQ(parts.effects->imgLightLeft->GetColor().WithAlpha(1), session->colorParticleSpecialNote.WithAlpha(1));
}

TEST_F(StageEffectsNotesTest, WithEffectsOffNothingReactsNotEvenToAReset) {
  SetupEffectsSong();
  save->PlayerValues().effectsEnabled = false;
  EffectsLog log = PlayThrough();
  EXPECT_TRUE(log.Of("left").empty());
  EXPECT_TRUE(log.Of("right").empty());
  EXPECT_TRUE(log.Of("fire").empty());
  parts.effects->Reset();
  EXPECT_FALSE(parts.fire->IsTriggerSet("Reset"));
  EXPECT_FALSE(parts.leftLight->IsTriggerSet("Reset"));
}

TEST_F(StageEffectsNotesTest, AResetPutsOutABurningFire) {
  SetupSong({{1, 0, 1.0f, "Large", 3.0f, 0, "Fire"}}, 8);
  LoadGameScene(true);
  ASSERT_TRUE(RunUntil([&] { return parts.fire->CurrentStateName() == "Burning"; }, 60 * 6));
  parts.effects->Reset();
  Frames(1);
  EXPECT_EQ(parts.fire->CurrentStateName(), "Off");
  EXPECT_EQ(parts.leftLight->CurrentStateName(), "Idle");
}

TEST_F(StageEffectsTest, APressOnAnEmptyLanePlaysOneOfTheMissSoundsAtRandom) {
  SetupSong({{1, 0, 9.0f}}, 12);
  LoadGameScene();
  RunUntilPlaying();
  RandomSoundPlayer& sounds = *parts.missSounds;
  ASSERT_EQ(sounds.audioClips.size(), 4u);  // the content set's four miss sounds
  ASSERT_NE(sounds.source(), nullptr);
  sounds.Seed(7);
  std::set<int> played;
  for (int i = 0; i < 40; ++i) {
    parts.stage.uiInput->ButtonPressDown(i % 3);
    parts.stage.uiInput->ButtonPressUp(i % 3);
    played.insert(sounds.LastIndex());
    Frames(1);
  }
  EXPECT_EQ(played, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace Kovo::Testing
