// The shipped per-scene content lists against the built catalogue: every key of every scene, in every
// language, names content the catalogue holds, so no scene change waits for a load that can only fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "localization/localization_manager.h"
#include "platform/core/file_util.h"
#include "songs/addresable_scene_dependences.h"
#include "songs/addressable_loader_controller.h"

namespace Kovo {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KOVO_BINARY_DIR) / "content";

TEST(ShippedSceneDependences, EveryKeyOfEveryShellSceneIsInTheCatalogueInEveryLanguage) {
  const auto list = Platform::ReadFile((kContent / "resources" / "SceneDependences.json").string());
  const auto catalogue = Platform::ReadFile((kContent / "catalog.json").string());
  ASSERT_TRUE(list && catalogue) << "build the content first";
  const AddresableSceneDependences dependences = AddresableSceneDependences::FromJson(*list);
  const nlohmann::json entries = nlohmann::json::parse(*catalogue)["entries"];
  for (const char* scene : {"SplashOrbelin", "Loading", "Menu", "Settings", "ModeSelection", "ClassicMusicSelection",
                            "Store", "GameScene", "LevelWon", "GameOver"}) {
    const auto* entry = dependences.GetSceneDependences(scene);
    ASSERT_NE(entry, nullptr) << scene;
    EXPECT_FALSE(entry->m_paths.empty()) << scene << " lists nothing";
    for (std::string_view language : LocalizationManager::SupportedLanguages()) {
      for (const std::string& path : entry->m_paths) {
        // Without a localization manager the key keeps its placeholder, which the language then fills.
        std::string key = AddressableLoaderController::GetPathFinal(path);
        for (size_t at = key.find(LocalizationManager::LangKey); at != std::string::npos;
             at = key.find(LocalizationManager::LangKey))
          key.replace(at, LocalizationManager::LangKey.size(), language);
        EXPECT_TRUE(entries.contains(key)) << scene << ": " << key << " (" << language << ")";
      }
    }
  }
}

}  // namespace
}  // namespace Kovo
