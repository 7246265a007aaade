// The song list in every language in a portrait window (540x960): the classic list with a selected song, a
// download under way and a failed one, the video offered before the game, the house banner row with the coins button, and the empty local list. Each frame is saved under
// test_output/screens/<language>/ and every text must lie inside its box, clear of the others.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/config/remote_values.h"
#include "localization/game_texts.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "localization/localization_manager.h"
#include "screens/song_list/popup_generic_message_controller.h"
#include "monetization/mediation_controller.h"
#include "scenes/house_banner.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "tests/scenes/portrait_window.h"
#include "tests/screens/song_list/song_list_fixture.h"
#include "tests/screens/song_list/song_list_window_fixture.h"

namespace Kovo::Testing {
namespace {

class SongListInEveryLanguage : public SongListInWindow {};

TEST_P(SongListInEveryLanguage, TheClassicListFitsItsBoxes) {
  Catalogue(/*http=*/true, /*serveRemote=*/false);
  SongInfo best("First_Song");
  best.score = {98765, 987650, 9876540};
  best.stars = {3, 3, 3};
  save->PlayerValues().songsInfo.push_back(best);
  session->codeSelectedSong = "First_Song";
  Open();
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }));
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kClassic)));
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kDownload)));
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kPlay)));

  // The remote song is not on the server yet: "Retry" on its button, the toast on screen.
  Row(2).btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return !Row(2).downloading; }, 30));
  Frames(20);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_retry")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kRetry)));

  // The retry, part way through on a slow server.
  server.Serve("/bundles/songs/remote.ogg", KovoTest::Paced(ogg, ogg.size() / 40 + 1, 0.1));
  Row(2).btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return Text(Row(2).m_txtDownload) != "0%" && Text(Row(2).m_txtDownload) != "Retry"; }));
  Frames(2);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_downloading")), "");
}

TEST_P(SongListInEveryLanguage, TheVideoOfferedBeforeTheGameFitsItsBoxes) {
  KovoTesting::FakeRemoteConfig remote;
  remote.values[RemoteValues::rewarded_inter_pre_game] = "true";
  KovoTesting::FakeAds ads;
  ads.isRewardedInterLoaded = [](std::function<void(bool)> answer) { answer(true); };
  Catalogue();
  session->codeSelectedSong = "First_Song";
  Open();
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }));
  scene.controller->Play();
  ASSERT_TRUE(RunUntil([&] { return scene.videoPopup->IsVisible(); }));
  Frames(30);  // popped in, counting down
  ASSERT_TRUE(scene.videoPopup->IsVisible());
  EXPECT_EQ(Joined(window.Check(language(), "song_list_video_offer")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Fill(GameTexts::Get(GameTexts::kReceiveCoins), GameTexts::Get(GameTexts::kDoubleWord))));
}

TEST_P(SongListInEveryLanguage, TheHouseBannerRowAndTheCoinsButtonFitTheirBoxes) {
  // With a coins screen the title bar holds the coins button too (registered for the rest of this run).
  Platform::SceneManager::Register("Store", [](Platform::Scene&) {});
  RegisterHouseBanner();
  auto& mediation = Platform::GameObject::Create("MediationController").AddComponent<MediationController>();
  mediation.EnableBannerInList = true;
  mediation.BannerOrderInList = 1;
  mediation.BannerURL = "https://kovo.example/news";
  Catalogue(/*http=*/true, /*serveRemote=*/false);
  Open();
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_banner")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kBannerTitle)));
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kBannerText)));
  ASSERT_NE(scene.btnStore, nullptr);
  EXPECT_TRUE(scene.btnStore->gameObject().ActiveInHierarchy());
}

TEST_P(SongListInEveryLanguage, TheEmptyLocalListFitsItsBoxes) {
  Catalogue();
  session->gameType = GameTypes::Local;
  Open();
  Frames(3);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_local_empty")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kLocal)));
}

TEST_P(SongListInEveryLanguage, TheLocalListItsPanelsAndTheSongsLostPopupFitTheirBoxes) {
  Catalogue();
  session->gameType = GameTypes::Local;
  save->PlayerValues().localListInnited = true;
  save->PlayerValues().localSongsdeletedAfterAPI29Migration = 12;
  for (const char* name : {"Morning Walk", "A Very Long Title Of A Song That Someone Recorded At Home", "Drums"})
    save->AddLocalSong(LocalSongSaveData(std::string("/music/") + name + ".mp3", name, "Home recording", 187, false));
  Open();
  Frames(3);
  ASSERT_TRUE(scene.controller->popupSongsLost->IsVisible());
  EXPECT_EQ(Joined(window.Check(language(), "song_list_local_songs_lost")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kSongsLostTitle)));
  scene.controller->popupSongsLost->Hide();
  Frames(2);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_local")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Get(GameTexts::kRefresh)));
  EXPECT_TRUE(window.Drew("Morning Walk"));

  // A scan whose checks take a while keeps its panel up for some frames.
  for (int i = 0; i < 6; ++i) KovoTest::WriteBytes(root / "Music" / ("song" + std::to_string(i) + ".mp3"), "x");
  scene.controller->localDevice.musicDirectory = [this] { return (root / "Music").string(); };
  scene.controller->localDevice.isValidMp3 = [](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return false;
  };
  scene.controller->BtnRefresh_click();
  Frames(2);
  ASSERT_TRUE(scene.controller->IsScanning());
  EXPECT_EQ(Joined(window.Check(language(), "song_list_local_scanning")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Fill(GameTexts::Get(GameTexts::kSearchingSongs), "16")) ||
              window.Drew(GameTexts::Fill(GameTexts::Get(GameTexts::kSearchingSongs), "33")));
  ASSERT_TRUE(RunUntil([&] { return !scene.controller->IsScanning(); }));

  // The wait for a chart.
  scene.controller->lblAnalyzing->SetText(GameTexts::Fill(GameTexts::Get(GameTexts::kPreparingSong), "42"));
  scene.controller->pnlAnalyzing->SetActive(true);
  Frames(2);
  EXPECT_EQ(Joined(window.Check(language(), "song_list_local_preparing")), "");
  EXPECT_TRUE(window.Drew(GameTexts::Fill(GameTexts::Get(GameTexts::kPreparingSong), "42")));
}

std::string LanguageName(const ::testing::TestParamInfo<std::string_view>& language) {
  return std::string(language.param);
}

INSTANTIATE_TEST_SUITE_P(Languages, SongListInEveryLanguage,
                         ::testing::ValuesIn(LocalizationManager::SupportedLanguages().begin(),
                                             LocalizationManager::SupportedLanguages().end()),
                         LanguageName);

}  // namespace
}  // namespace Kovo::Testing
