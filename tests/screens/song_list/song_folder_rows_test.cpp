// The player's song folders in the Classic list: a heading, a row per song that plays (previewed and played
// like the catalogue's) and a line per folder that cannot play, with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gameplay/music_player.h"
#include "localization/game_texts.h"
#include "monetization/mediation_controller.h"
#include "scenes/house_banner.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/scroll_view.h"
#include "screens/song_list/song_folder_rows.h"
#include "songs/folders/player_song_folders.h"
#include "tests/screens/song_list/song_list_fixture.h"
#include "tests/songs/song_folder_fixtures.h"

namespace Kovo::Testing {
namespace {

class SongFolderRowsTest : public SongListFixture {
 protected:
  void SetUp() override {
    SongListFixture::SetUp();
    PlayerSongFolders::SetSongsDir("");
    MakePlayerSongFolders(root / "persistent" / "songs");
  }
  // The folders' import as the game starts it, run to its end before the list opens.
  PlayerSongFolders& ImportFolders() {
    auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<PlayerSongFolders>();
    EXPECT_TRUE(RunUntil([&] { return folders.Done(); }, 60));
    return folders;
  }
  // The list's children of one name, in order.
  std::vector<Platform::Transform*> Children(const std::string& name) const {
    std::vector<Platform::Transform*> found;
    const Platform::Transform& parent = *scene.controller->SongListTracksParent;
    for (size_t i = 0; i < parent.ChildCount(); ++i)
      if (parent.GetChild(i)->gameObject().Name() == name) found.push_back(parent.GetChild(i));
    return found;
  }
  std::string TextAt(const Platform::Transform& object, const char* path) const {
    const Platform::Transform* child = object.Find(path);
    return child ? Text(child->gameObject().GetComponent<Platform::RichLabel>()) : "<none>";
  }
};

TEST_F(SongFolderRowsTest, TheFoldersFollowTheCatalogueUnderTheirHeadingWithTheReasonsOfTheBrokenOnes) {
  Catalogue();
  SongInfo best(kGoodSongFolders[1].code);
  best.score = {700, 0, 0};
  best.stars = {2, 0, 0};
  save->PlayerValues().songsInfo.push_back(best);
  save->PlayerValues().difficultySelected = 0;
  ImportFolders();
  Open();

  // The catalogue's three rows, then the two songs of the folders in folder order, with their bests.
  ASSERT_EQ(scene.controller->Rows().size(), 5u);
  EXPECT_EQ(Text(Row(0).m_TxtSongName), "First Song");
  EXPECT_EQ(Text(Row(3).m_TxtSongName), kGoodSongFolders[0].title);
  EXPECT_EQ(Text(Row(4).m_TxtSongName), kGoodSongFolders[1].title);
  EXPECT_EQ(Text(Row(3).m_SongGenre), "Funk");
  EXPECT_EQ(Text(Row(3).m_SongDuration), "00:10");
  EXPECT_EQ(Text(Row(4).m_SongScore), "+700");
  EXPECT_EQ(Row(4).trackStarsBar->Shown(), 2);
  EXPECT_TRUE(Row(3).m_Toggle->Interactable());

  const auto headings = Children("SongFoldersHeading");
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(TextAt(*headings[0], "Text"), "Your song folders");
  const Platform::Transform& parent = *scene.controller->SongListTracksParent;
  EXPECT_EQ(parent.GetChild(3), headings[0]);  // between the catalogue and the folders' songs

  const auto broken = Children("BrokenFolder");
  ASSERT_EQ(broken.size(), std::size(kBrokenSongFolders));
  for (size_t i = 0; i < broken.size(); ++i) {
    EXPECT_EQ(TextAt(*broken[i], "Name"), kBrokenSongFolders[i].folder);
    EXPECT_EQ(TextAt(*broken[i], "Reason"), "Cannot be played: " + GameTexts::Get(kBrokenSongFolders[i].shownKey));
    EXPECT_EQ(broken[i]->gameObject().GetComponent<Platform::Toggle>(), nullptr);  // nothing to choose
  }
  EXPECT_FALSE(scene.folderRows->progressLine->ActiveSelf());
}

TEST_F(SongFolderRowsTest, AFolderSongPreviewsFromItsFilesAndPlays) {
  Catalogue();
  ImportFolders();
  Open();
  Tap(*Row(3).m_Toggle);
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }, 30));
  EXPECT_EQ(scene.controller->lastSelected->code, kGoodSongFolders[0].code);
  ASSERT_NE(session->clipSongSelected, nullptr);
  EXPECT_NEAR(session->clipSongSelected->length(), 10, 0.1);
  EXPECT_TRUE(MusicPlayer::Instance()->IsPlaying());
  // The clip is shorter than the preview's start: it plays from near its end rather than not at all.
  EXPECT_GT(MusicPlayer::Instance()->time(), 8.0f);
  Tap(*scene.btnPlay);
  ASSERT_EQ(flow.requests, std::vector<std::string>{"GameScene"});
  EXPECT_EQ(session->selectedTrack.code, kGoodSongFolders[0].code);
  // The game scene's chart lookup finds the song.
  EXPECT_NO_THROW((void)database->GetTrackJson(kGoodSongFolders[0].code));

}

TEST_F(SongFolderRowsTest, TheFolderSongOfTheLastVisitIsChosenAgain) {
  Catalogue();
  ImportFolders();
  session->codeSelectedSong = kGoodSongFolders[1].code;
  Open();
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }, 30));
  EXPECT_EQ(scene.controller->lastSelected->code, kGoodSongFolders[1].code);
  EXPECT_TRUE(Row(4).m_Toggle->IsOn());
}

TEST_F(SongFolderRowsTest, TheKeysKeepTheChosenRowWholeInTheListPastTheBannerAndTheHeading) {
  RegisterHouseBanner();
  auto& mediation = Platform::GameObject::Create("MediationController").AddComponent<MediationController>();
  mediation.EnableBannerInList = true;
  mediation.BannerOrderInList = 2;
  // Many folders that cannot play: their lines below the rows make the list much taller than its rows.
  const std::filesystem::path songs = root / "persistent" / "songs";
  for (int copy = 1; copy <= 2; ++copy)
    for (const BrokenSongFolder& broken : kBrokenSongFolders)
      std::filesystem::copy(songs / broken.folder, songs / (std::string("Z") + broken.folder + " " + std::to_string(copy)),
                            std::filesystem::copy_options::recursive);
  Catalogue();
  ImportFolders();
  Open();
  ASSERT_EQ(Children("Banner").size(), 1u);
  ASSERT_EQ(Children("SongFoldersHeading").size(), 1u);
  const auto& rows = scene.controller->Rows();
  ASSERT_EQ(rows.size(), 5u);
  ASSERT_EQ(Children("BrokenFolder").size(), 3 * std::size(kBrokenSongFolders));
  const Platform::Rect view = scene.scroll->Viewport()->WorldRect();
  ASSERT_GT(scene.scroll->Content()->WorldRect().height, view.height);  // the list does scroll
  // The chosen row's drawn plate lies within the viewport, which clips the list.
  auto chosenRowInside = [&](size_t expected) {
    Frames(1);
    SCOPED_TRACE("row " + std::to_string(expected));
    ASSERT_TRUE(rows[expected]->m_Toggle->IsOn());
    const Platform::Rect row = rows[expected]->gameObject().GetComponent<Platform::RectTransform>()->WorldRect();
    EXPECT_GE(row.y, view.y - 0.5f);
    EXPECT_LE(row.YMax(), view.YMax() + 0.5f);
  };
  // The keys pass over the remote row, which is still to download.
  const std::vector<size_t> playable = {0, 1, 3, 4};
  for (size_t i : playable) {
    PressKey(Platform::KeyCode::Down);
    chosenRowInside(i);
  }
  for (size_t k = playable.size() - 1; k-- > 0;) {
    PressKey(Platform::KeyCode::Up);
    chosenRowInside(playable[k]);
  }
}

TEST_F(SongFolderRowsTest, TheLocalListShowsNoFolders) {
  Catalogue();
  ImportFolders();
  session->gameType = GameTypes::Local;
  Open();
  EXPECT_TRUE(Children("SongFoldersHeading").empty());
  EXPECT_TRUE(Children("BrokenFolder").empty());
  EXPECT_TRUE(scene.controller->Rows().empty());
}

}  // namespace
}  // namespace Kovo::Testing
