// Every language-table key a scene's labels name (shown or waiting in a hidden popup) is a key of the game's
// text table and has a text in each of the seven shipped language files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "localization/localized_rich_text.h"
#include "localization/localized_text.h"
#include "tests/localization/shipped_tables.h"
#include "tests/scenes/game_scene_fixture.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

// The keys of every localized label of the loaded scenes, hidden ones included.
std::set<std::string> SceneKeys(const Platform::World& world) {
  std::set<std::string> keys;
  for (const Platform::Scene* scene : {world.ActiveScene(), &world.PersistentScene()}) {
    for (const Platform::GameObject* root : scene->Roots()) {
      std::vector<LocalizedRichText*> rich;
      root->GetComponentsInChildren(rich, true);
      for (const auto* label : rich)
        if (!label->key.empty()) keys.insert(label->key);
      std::vector<LocalizedText*> plain;
      root->GetComponentsInChildren(plain, true);
      for (const auto* label : plain) keys.insert(label->key);
    }
  }
  return keys;
}

// Fails for a key outside the text table or without a text in a shipped language.
void ExpectKnownEverywhere(const std::set<std::string>& keys, const std::string& scene) {
  ASSERT_FALSE(keys.empty()) << scene << " has no localized label";
  const auto table = GameTexts::Keys();
  const std::set<std::string_view> known(table.begin(), table.end());
  for (std::string_view code : LocalizationManager::SupportedLanguages()) {
    const TextTable texts = ShippedTable(code);
    for (const std::string& key : keys) {
      EXPECT_TRUE(known.count(key)) << scene << " names the key \"" << key << "\", which GameTexts does not list";
      EXPECT_TRUE(texts.count(key)) << scene << " names the key \"" << key << "\", which " << code << ".json lacks";
    }
  }
}

class GameSceneTextKeys : public GameSceneSandbox {};

TEST_F(GameSceneTextKeys, EveryKeyOfTheGameSceneHasATextInEveryLanguage) {
  SetupSong({{1, 1, 1.0f}}, 5);
  LoadGameScene();
  const auto keys = SceneKeys(*world);
  ExpectKnownEverywhere(keys, "GameScene");
  EXPECT_TRUE(keys.count(std::string(GameTexts::kContinueMessage))) << "the hidden continue offer is searched too";
}

class ResultsTextKeys : public ResultsFixture {};

TEST_F(ResultsTextKeys, EveryKeyOfTheResultsScreensHasATextInEveryLanguage) {
  StartUp({}, 10);
  Won({1000, 1, 50, 4, 10, {5, 3, 2, 1}});
  for (const char* scene : {"LevelWon", "GameOver"}) {
    GoTo(scene);
    ExpectKnownEverywhere(SceneKeys(*world), scene);
  }
}

}  // namespace
}  // namespace Kovo::Testing
