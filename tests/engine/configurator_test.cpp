/*
 * Runs the Configurator component in a live world and checks which tuning it takes up, what it
 * passes on and how long it stays the live instance. A test either writes a tuning file into the
 * sandbox's content folder or hands over a list of named tunings, then adds the component, which
 * takes effect during AddComponent. Messages gather in the sandbox's error list. Removal is
 * checked after a frame has run, so those tests step the world by hand.
 */
#include "engine/config/configurator.h"

#include <gtest/gtest.h>

#include "data/save_data.h"

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "tuning_sandbox.h"

namespace Kovo::Engine::Config {
namespace {

// The world belongs to the derived fixture, so it is built after the sandbox and destroyed before
// it. Each test gets its own pair.
class ConfiguratorTest : public TuningSandbox {
 protected:
  Platform::World world;
};

// Differs from the built-in tuning in one field, so ScoreLargeNote tells which entry of a list was
// chosen.
std::shared_ptr<const GameConfig> TuningWithLargeScore(int score) {
  auto config = std::make_shared<GameConfig>();
  config->ScoreLargeNote = score;
  return config;
}

TEST_F(ConfiguratorTest, ReadsTheContentFoldersTuningAndForwardsIt) {
  WriteTuning(R"({"ScoreLargeNote": 321, "NoteMissManiaLoss": 6, "CurveSpeed": [{"time": 0, "value": 3},
      {"time": 1, "value": 9}], "colorParticleGreen": "#00FF00", "noteNormalTemplate": "N", "skinDefault": 2})");
  // Writing the file makes nothing live; the instance appears with the component, and no frame is
  // needed first.
  EXPECT_EQ(Configurator::Instance(), nullptr);
  auto& configurator = Platform::GameObject::Create("Configurator").AddComponent<Configurator>();
  ASSERT_EQ(Configurator::Instance(), &configurator);
  EXPECT_EQ(configurator.ScoreLargeNote(), 321);
  EXPECT_EQ(configurator.NoteMissManiaLoss(), 6);
  // Halfway between the keys (0, 3) and (1, 9): 3 + 0.5 * 6 = 6.
  EXPECT_FLOAT_EQ(configurator.CurveSpeed().Evaluate(0.5f), 6.0f);
  EXPECT_EQ(configurator.colorParticleGreen(), Platform::Color(0, 1, 0, 1));
  EXPECT_EQ(configurator.noteNormalTemplate(), "N");
  EXPECT_EQ(configurator.skinDefault(), 2);
  EXPECT_EQ(configurator.ScoresNormalNote(), (std::vector<int>{100, 25, 8}));  // not in the file: built in
  // Compares addresses: the accessor must return a reference into the held tuning, not a copy.
  EXPECT_EQ(&configurator.ScoresNormalNote(), &configurator.gameConfig().ScoresNormalNote);
  EXPECT_TRUE(configurator.ShowDebugInfo());
  EXPECT_FALSE(configurator.InfiniteLife());
  EXPECT_EQ(configurator.currentMusicSelectionScene(), "ClassicMusicSelection");
  EXPECT_EQ(configurator.gameObject().GetScene(), &world.PersistentScene());  // survives scene loads
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfiguratorTest, TheLiveConfiguratorSuppliesTheSaveFilesDefaults) {
  WriteTuning(R"({"skinDefault": 3, "difficultyDefault": 2, "speedDefault": 0.25, "CoinsEarneadPerVideoWatched": 40})");
  auto& o = Platform::GameObject::Create("Configurator");
  o.AddComponent<Configurator>();
  ASSERT_TRUE(TuningConnection::IsConnected());
  // Four fields of the tuning file travel through the connection into the record a save file
  // starts from. The values differ from the built-in ones, so a default slipping through would
  // show.
  SaveData::Tuning t = TuningConnection::Get()->RecordTuning();
  EXPECT_EQ(t.skinDefault, 3);
  EXPECT_EQ(t.difficultyDefault, 2);
  EXPECT_FLOAT_EQ(t.speedDefault, 0.25f);
  EXPECT_EQ(t.coinsEarneadPerVideoWatched, 40);
  Platform::GameObject::Destroy(&o);
  world.RunFrame(1.0 / 60);
  EXPECT_FALSE(TuningConnection::IsConnected()) << "no tuning once the configurator is gone";
}

TEST_F(ConfiguratorTest, WithoutATuningFileTheBuiltInTuningIsUsed) {
  auto& configurator = Platform::GameObject::Create("Configurator").AddComponent<Configurator>();
  ASSERT_EQ(Configurator::Instance(), &configurator);
  // The failed read is logged once, and the component still goes live with a complete tuning.
  EXPECT_EQ(configurator.gameConfig(), GameConfig());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("GameConfig.json cannot be read"), std::string::npos);
}

TEST_F(ConfiguratorTest, PicksTheTuningNamedAfterThisEdition) {
  EXPECT_EQ(Configurator::EditionName(), "Kovo_2");
  Configurator::Settings settings;
  settings.InfiniteLife = true;
  settings.TimesToShowRatePopup = 5;
  // Two entries carry the edition's name. The first in list order wins, so the score is 2, not 3;
  // the Kovo_1 entry before it is passed over.
  auto& configurator = Platform::GameObject::Create("Configurator").AddComponent<Configurator>(
      std::vector<Configurator::GameConfigInit>{{"Kovo_1", TuningWithLargeScore(1)},
                                                {"Kovo_2", TuningWithLargeScore(2)},
                                                {"Kovo_2", TuningWithLargeScore(3)}},
      settings);
  EXPECT_EQ(configurator.ScoreLargeNote(), 2);
  EXPECT_TRUE(configurator.InfiniteLife());
  EXPECT_FLOAT_EQ(configurator.TimesToShowRatePopup(), 5);
}

TEST_F(ConfiguratorTest, NoTuningForThisEditionStopsTheStartUp) {
  // Names must match exactly: the trailing slash in "Kovo_2/" makes it a different name, so
  // neither entry fits. Unlike a missing file, this has no built-in fallback.
  Platform::GameObject::Create("Configurator").AddComponent<Configurator>(
      std::vector<Configurator::GameConfigInit>{{"Kovo_1", TuningWithLargeScore(1)}, {"Kovo_2/", TuningWithLargeScore(2)}});
  EXPECT_EQ(Configurator::Instance(), nullptr);
  EXPECT_TRUE(Platform::Application::QuitRequested());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Configurator: no tuning for the edition Kovo_2; the game cannot start");
}

TEST_F(ConfiguratorTest, ALaterConfiguratorRemovesItselfAndTheFirstStaysLive) {
  auto& first = Platform::GameObject::Create("First").AddComponent<Configurator>(
      std::vector<Configurator::GameConfigInit>{{"Kovo_2", TuningWithLargeScore(10)}});
  Platform::GameObject& secondObject = Platform::GameObject::Create("Second");
  secondObject.AddComponent<Configurator>(std::vector<Configurator::GameConfigInit>{{"Kovo_2", TuningWithLargeScore(20)}});
  EXPECT_EQ(Configurator::Instance(), &first);
  // The object is marked destroyed already, before a frame has run. The reference is not used
  // after the frame below; from there the object is looked up by name.
  EXPECT_TRUE(secondObject.IsDestroyed());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(Platform::GameObject::Find("Second"), nullptr);
  EXPECT_EQ(Configurator::Instance(), &first);
  EXPECT_EQ(Configurator::Instance()->ScoreLargeNote(), 10);

  // Destroying the live one clears the instance; the second is gone by then and cannot take its
  // place.
  Platform::GameObject::Destroy(&first.gameObject());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(Configurator::Instance(), nullptr);
}

}  // namespace
}  // namespace Kovo::Engine::Config
