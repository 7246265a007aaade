// The player's song folders in the Classic list, in every language in a portrait window (540x960): the
// progress line while they import, then the heading, their rows and the broken folders' reasons at the
// bottom of the list. Each frame is saved under test_output/screens/<language>/ and every text must lie inside
// its box, clear of the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/scroll_view.h"
#include "screens/song_list/song_folder_rows.h"
#include "songs/player_song_folders.h"
#include "tests/scenes/portrait_window.h"
#include "tests/screens/song_list/song_list_fixture.h"
#include "tests/songs/song_folder_fixtures.h"

namespace Kovo::Testing {
namespace {

namespace fs = std::filesystem;

class SongFoldersInEveryLanguage : public SongListFixture, public ::testing::WithParamInterface<std::string_view> {
 protected:
  std::string language() const override { return std::string(GetParam()); }
  void SetUp() override {
    std::string why;
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    SongListFixture::SetUp();
    if (!window.Open(world, why)) GTEST_SKIP() << why;
    PlayerSongFolders::SetSongsDir("");
  }
  void TearDown() override {
    world.ForEachLoadedScene([](Platform::Scene& loaded) {
      for (Platform::GameObject* object : std::vector<Platform::GameObject*>(loaded.Roots()))
        Platform::GameObject::Destroy(object);
    });
    Frames(1);
    window.device.reset();
    SongListFixture::TearDown();
  }
  PortraitWindow window;
};

TEST_P(SongFoldersInEveryLanguage, TheProgressLineAndTheFoldersFitTheirBoxes) {
  Catalogue();
  const fs::path songs = root / "persistent" / "songs";
  MakePlayerSongFolders(songs);
  // Enough copies that the import is still going when the list is drawn.
  for (int i = 0; i < 40; ++i)
    fs::copy(songs / kGoodSongFolders[1].folder, songs / ("F Copy " + std::to_string(100 + i)), fs::copy_options::recursive);
  auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<PlayerSongFolders>();
  Open();
  ASSERT_FALSE(folders.Done());
  EXPECT_TRUE(scene.folderRows->progressLine->ActiveSelf());
  EXPECT_EQ(Joined(window.Check(language(), "song_list_folders_importing")), "");
  bool drewProgress = false;
  for (const auto& drawn : window.lastDrawn)
    drewProgress = drewProgress || drawn.text.starts_with(GameTexts::Get(GameTexts::kImportingSongFolders).substr(0, 4));
  EXPECT_TRUE(drewProgress);

  ASSERT_TRUE(RunUntil([&] { return scene.folderRows->RowsAdded(); }, 120));
  EXPECT_FALSE(scene.folderRows->progressLine->ActiveSelf());
  EXPECT_EQ(scene.controller->Rows().size(), 3u + 2u + 40u);
  // The heading, at the top of the view.
  scene.controller->scrollTracks->SetVerticalNormalizedPosition(1.0f - 3.0f / 44.0f);
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_folders")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kSongFolders)));
  // The broken folders at the bottom.
  scene.controller->scrollTracks->SetVerticalNormalizedPosition(0);
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_folders_broken")), "");
  const std::string reason = GameTexts::Fill(GameTexts::Get(GameTexts::kSongFolderBroken), kBrokenSongFolders[0].reason);
  EXPECT_TRUE(window.Drew(reason)) << reason;
  EXPECT_TRUE(window.Drew(kBrokenSongFolders[2].folder));
}

std::string LanguageName(const ::testing::TestParamInfo<std::string_view>& language) {
  return std::string(language.param);
}

INSTANTIATE_TEST_SUITE_P(Languages, SongFoldersInEveryLanguage,
                         ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                             LocalizationManager::SupportedLanguages().end()),
                         LanguageName);

}  // namespace
}  // namespace Kovo::Testing
