// The player's song folders in the Classic list, in every language in a portrait window (540x960): the
// progress line while they import, then the heading, their rows and the broken folders' reasons at the
// bottom of the list. Each frame is saved under test_output/screens/<language>/ and every text must lie inside
// its box, clear of the others.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/scroll_view.h"
#include "screens/song_list/song_folder_rows.h"
#include "songs/folders/player_song_folders.h"
#include "tests/scenes/portrait_window.h"
#include "tests/screens/song_list/song_list_fixture.h"
#include "tests/screens/song_list/song_list_window_fixture.h"
#include "tests/songs/song_folder_fixtures.h"

namespace Kovo::Testing {
namespace {

namespace fs = std::filesystem;

class SongFoldersInEveryLanguage : public SongListInWindow {
 protected:
  void SetUp() override {
    SongListInWindow::SetUp();
    if (IsSkipped()) return;
    PlayerSongFolders::SetSongsDir("");
  }
};

TEST_P(SongFoldersInEveryLanguage, TheProgressLineAndTheFoldersFitTheirBoxes) {
  Catalogue();
  const fs::path songs = root / "persistent" / "songs";
  MakePlayerSongFolders(songs);
  // The import is held before its fourth folder while the list is drawn.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> held{false};
  PlayerSongFolders::SetImportGate([&, released](const std::string& folder) {
    if (folder != kBrokenSongFolders[1].folder) return;
    held = true;
    released.wait();
  });
  struct Release {
    std::promise<void>& promise;
    ~Release() {
      PlayerSongFolders::SetImportGate({});
      try {
        promise.set_value();
      } catch (const std::future_error&) {
      }
    }
  } releaseAtEnd{release};
  Platform::GameObject::Create("PlayerSongFolders").AddComponent<PlayerSongFolders>();
  Open();
  ASSERT_TRUE(RunUntil([&] { return held.load(); }, 60));
  Frames(2);
  EXPECT_TRUE(scene.folderRows->progressLine->ActiveSelf());
  EXPECT_EQ(Joined(window.Check(language(), "song_list_folders_importing")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Fill(GameTexts::Get(GameTexts::kImportingSongFolders), "3/5")));
  EXPECT_EQ(scene.controller->Rows().size(), 3u);  // the catalogue's, meanwhile
  release.set_value();
  ASSERT_TRUE(RunUntil([&] { return scene.folderRows->RowsAdded(); }, 120));
  EXPECT_FALSE(scene.folderRows->progressLine->ActiveSelf());
  EXPECT_EQ(scene.controller->Rows().size(), 3u + 2u);
  // The heading, half way down the list.
  scene.controller->scrollTracks->SetVerticalNormalizedPosition(0.5f);
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_folders")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kSongFolders)));
  // The broken folders at the bottom.
  scene.controller->scrollTracks->SetVerticalNormalizedPosition(0);
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_folders_broken")), "");
  // Every word of it in the language of the screen.
  const std::string reason =
      GameTexts::Fill(GameTexts::Get(GameTexts::kSongFolderBroken), GameTexts::Get(kBrokenSongFolders[1].shownKey));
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
