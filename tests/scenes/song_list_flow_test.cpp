// The whole run of a downloaded song through the game's real scenes, headless, with taps as a player gives
// them: menu, mode selection, the Classic list, a download from a loopback HTTP server, the game played by
// the autoplay driver, the results, "Next" into the following song of the list, and back to the list whose
// row shows the new best and stars. Also the video offered before the game, which doubles that song's coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/config/remote_values.h"
#include "songs_data/song_data_base.h"
#include "platform/content/content_catalog.h"
#include "platform/content/resources.h"
#include "platform/net/sha256.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/toggle.h"
#include "scenes/game_scene.h"
#include "scenes/song_list_scene.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "screens/results/level_won_ui_controller_kovo2.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "screens/song_list/song_list_controller.h"
#include "screens/song_list/song_track_script.h"
#include "screens/song_list/star_track_bar.h"
#include "widgets/popup_controller.h"
#include "songs/addressable_tracks_downloader.h"
#include "songs/game_content_loaders.h"
#include "tests/platform/audio/audio_fixtures.h"
#include "tests/platform/content/content_fixture.h"
#include "tests/scenes/shell_fixture.h"

namespace Kovo::Testing {
namespace {

namespace fs = std::filesystem;
using Engine::SongsData::SongDataBase;

// A chart with the same notes on every difficulty: taps across the three strings, one every 80 ms
// from 1.5 s to 11 s (enough score for a coin).
std::string Chart(const std::string& code) {
  std::string strings;
  for (int lane = 0; lane < 3; ++lane) {
    std::string notes;
    for (int i = 0; i < 40; ++i) {
      const int id = lane * 40 + i + 1;
      if (!notes.empty()) notes += ", ";
      notes += R"({"id": )" + std::to_string(id) + R"(, "time": )" + std::to_string(1.5 + 0.08 * (i * 3 + lane)) +
               R"(, "type": "Normal", "duration": 0, "attribute": "None", "noteIdTo": "0"})";
    }
    if (!strings.empty()) strings += ", ";
    strings += R"({"stringPos": )" + std::to_string(lane) + R"(, "arrNotes": [)" + notes + "]}";
  }
  std::string difficulties;
  for (const char* name : {"Easy", "Medium", "Hard"}) {
    if (!difficulties.empty()) difficulties += ", ";
    difficulties += R"({"name": ")" + std::string(name) + R"(", "arrStrings": [)" + strings + "]}";
  }
  return R"({"internalCode": ")" + code + R"(", "arrDifficulties": [)" + difficulties + "]}";
}

class SongListFlowTest : public ShellFixture {
 protected:
  static constexpr const char* kRemotePath = "/bundles/songs/remote.ogg";

  void SetUp() override {
    ShellFixture::SetUp();
    // A content folder of the test's own: the build's pictures and fonts, and a catalogue of short songs, one of
    // which is a remote bundle on the loopback server.
    const fs::path root = dataDir / "content-test";
    contentDir = root / "content";
    cacheDir = root / "cache";
    fs::create_directories(contentDir);
    fs::create_directory_symlink(fs::path(KOVO_BINARY_DIR) / "content" / Platform::Resources::kFolder,
                                 contentDir / Platform::Resources::kFolder);
    Platform::Application::SetContentPath(contentDir.string());
    ogg = AudioFixtures::EncodeOggVorbis(AudioFixtures::Sine({440, 660}, 0.5, 12.0, 22050), 2, 22050);
    std::string error;
    ASSERT_TRUE(catalog.AddBundle({"songs_local", false, "bundles/songs_local", "", 0, ""}, &error)) << error;
    for (const char* song : {"tutorial", "first", "third"}) {
      KovoTest::WriteBytes(contentDir / "bundles/songs_local/songs" / (std::string(song) + ".ogg"), ogg);
      ASSERT_TRUE(catalog.AddEntry({Key(song), "songs_local", std::string("songs/") + song + ".ogg", "audio"}, &error))
          << error;
    }
    ASSERT_TRUE(catalog.AddBundle({"song_remote", true, "", "songs/remote.ogg", static_cast<std::int64_t>(ogg.size()),
                                   Platform::Sha256::Of(ogg)}, &error)) << error;
    ASSERT_TRUE(catalog.AddEntry({Key("remote"), "song_remote", "", "audio"}, &error)) << error;
    KovoTest::WriteBytes(contentDir / Platform::ContentCatalog::kFileName, catalog.ToJson().dump(2));
    // Paced, so the progress can be seen counting up.
    server.Serve(kRemotePath, KovoTest::Paced(ogg, ogg.size() / 8 + 1, 0.05));
    Platform::ContentSystem::Settings content;
    content.contentPath = contentDir.string();
    content.cachePath = cacheDir.string();
    content.serverUrl = server.Url("/bundles");
    content.stallSeconds = 5;
    Platform::ContentSystem::Instance().Configure(content);
    RegisterGameContentLoaders();
    SongDataBase::SetClassicTrackSource(&AddressableTracksDownloader::GetTrack);

    const std::string tracks = R"({"arrTracks": [
      {"code": "Tutorial_Song", "name": "First Steps", "song": "tutorial", "duration": 12},
      {"code": "First_Song", "name": "First Song", "song": "first", "duration": 12, "style": "Rock"},
      {"code": "Remote_Song", "name": "Remote Song", "song": "remote", "duration": 12, "style": "Pop", "toDownload": true},
      {"code": "Third_Song", "name": "Third Song", "song": "third", "duration": 12, "style": "Metal"}]})";
    database = std::make_shared<SongDataBase>(
        tracks, std::vector<SongDataBase::NamedText>{
                  {"tutorial", Chart("Tutorial_Song")}, {"first", Chart("First_Song")},
                  {"remote", Chart("Remote_Song")}, {"third", Chart("Third_Song")}});
    database->SetInstance();

    Platform::SceneManager::Register(SongListScene::kName, [this](Platform::Scene&) { list = BuildSongListScene(); });
    GameScene::Options().autoplay = true;
    GameScene::Register();
  }
  void TearDown() override {
    GameScene::Options() = {};
    SongDataBase::SetClassicTrackSource({});
    ShellFixture::TearDown();
    database.reset();
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    server.Stop();
  }
  static std::string Key(const std::string& song) { return "Kovo_2/Songs/" + song + ".ogg"; }
  // Frames at the pace of real time, for work on other threads (the download, decoding the audio).
  bool RunUntilRealTime(const std::function<bool()>& done, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  void TapOn(const Platform::Component& target) {
    const auto* rect = target.gameObject().GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    input->Script().Tap(1, rect->WorldRect().Center());
    Frames(2);
  }
  SongTrackScript& Row(const std::string& code) {
    for (SongTrackScript* row : list.controller->Rows())
      if (row->jsonData.code == code) return *row;
    ADD_FAILURE() << "no row " << code;
    return *list.controller->Rows().front();
  }
  std::string Label(const Platform::RichLabel* label) const { return label ? label->Text() : "<none>"; }
  int StarsShown(const SongTrackScript& row) const {
    int shown = 0;
    for (const Platform::GameObject* star : row.trackStarsBar->starFg) shown += star->ActiveSelf() ? 1 : 0;
    return shown;
  }
  // Selects a playable row on the list and waits for its preview.
  void SelectRow(const std::string& code) {
    TapOn(*Row(code).m_Toggle);
    ASSERT_TRUE(RunUntilRealTime([&] { return list.controller->lastSelected && list.controller->lastSelected->code == code; }));
  }
  // Plays on through the game to the results (the autoplay driver) and ends the coin offer by collecting.
  void PlayToResults() {
    ASSERT_TRUE(RunUntilRealTime([&] { return ActiveScene() == GameScene::kName; }));
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == LevelWonScene::kName; }, 60 * 40)) << "the song was not won";
    ASSERT_TRUE(RunUntil([&] { return levelWon.collectPopup->IsVisible() || levelWon.controller->OfferEnded(); }, 60 * 10));
    Seconds(0.3);  // the popup has popped in
    if (levelWon.collectPopup->IsVisible()) Tap(levelWon.btnCollect);
    ASSERT_TRUE(RunUntil([&] { return levelWon.controller->SequenceFinished(); }, 60 * 10));
  }

  fs::path contentDir, cacheDir;
  std::string ogg;
  Platform::ContentCatalog catalog;
  KovoTest::LoopbackServer server;
  std::shared_ptr<SongDataBase> database;
  SongListScene list;
};

TEST_F(SongListFlowTest, ADownloadedSongIsPlayedWonFollowedByTheNextAndItsBestShowsOnTheList) {
  Open(MenuScene::kName);
  Tap(menu.btnPlay);
  ASSERT_TRUE(ArrivesAt(ModeSelectionScene::kName));
  Tap(modeSelection.btnClassic);
  ASSERT_TRUE(ArrivesAt(SongListScene::kName));
  Frames(2);

  // The tutorial is left out; the remote song waits for its download.
  std::vector<std::string> codes;
  for (const SongTrackScript* row : list.controller->Rows()) codes.push_back(row->jsonData.code);
  ASSERT_EQ(codes, (std::vector<std::string>{"First_Song", "Remote_Song", "Third_Song"}));
  SongTrackScript& remote = Row("Remote_Song");
  EXPECT_FALSE(remote.m_Toggle->Interactable());
  ASSERT_TRUE(remote.m_GoDownload->ActiveSelf());

  // The download, from the row's button, with its label and bar counting up to the whole.
  TapOn(*remote.m_GoDownload->GetComponentInChildren<Platform::Button>());
  ASSERT_TRUE(remote.downloading);
  std::vector<std::string> labels;
  float fill = 0, lastFill = 0;
  bool fillWentBack = false;
  ASSERT_TRUE(RunUntilRealTime([&] {
    const std::string label = Label(remote.m_txtDownload);
    if (labels.empty() || labels.back() != label) labels.push_back(label);
    if (remote.downloading) {
      fill = remote.m_DownloadFill->AnchorMax().x;
      fillWentBack = fillWentBack || fill < lastFill;
      lastFill = fill;
    }
    return !remote.downloading;
  }));
  EXPECT_GE(labels.size(), 3u) << "the label should count up";
  EXPECT_EQ(labels.front(), "0%");
  EXPECT_EQ(labels.back(), "100%");
  EXPECT_FLOAT_EQ(fill, 1.0f);
  EXPECT_FALSE(fillWentBack);
  EXPECT_EQ(server.RequestCount(kRemotePath), 1u);
  EXPECT_TRUE(remote.m_Toggle->Interactable());
  EXPECT_FALSE(remote.m_GoDownload->ActiveSelf());
  EXPECT_EQ(Label(dynamic_cast<SongTrackScriptKovo2&>(remote).m_SongScore), "+0");

  // Played with the autoplay driver to a win.
  SelectRow("Remote_Song");
  Tap(list.btnPlay);
  PlayToResults();
  EXPECT_EQ(session->selectedTrack.code, "Remote_Song");
  EXPECT_EQ(session->songWinStars, 3);
  const int remoteScore = session->songWinScore;
  ASSERT_GT(remoteScore, 0);
  const int difficulty = session->selectedDifficulty;

  // "Next" plays the song after it in the list.
  Tap(levelWon.btnNext);
  PlayToResults();
  EXPECT_EQ(session->selectedTrack.code, "Third_Song");
  EXPECT_EQ(session->codeSelectedSong, "Third_Song");

  // Back to the list: the rows show the new bests and stars at the difficulty played.
  Tap(levelWon.btnMenu);
  ASSERT_TRUE(RunUntilRealTime([&] { return ActiveScene() == SongListScene::kName; }));
  Frames(2);
  ASSERT_EQ(list.controller->selectedDifficulty, difficulty);
  EXPECT_EQ(Label(dynamic_cast<SongTrackScriptKovo2&>(Row("Remote_Song")).m_SongScore), "+" + std::to_string(remoteScore));
  EXPECT_EQ(StarsShown(Row("Remote_Song")), 3);
  EXPECT_EQ(StarsShown(Row("Third_Song")), 3);
  EXPECT_EQ(StarsShown(Row("First_Song")), 0);
  EXPECT_EQ(Label(dynamic_cast<SongTrackScriptKovo2&>(Row("First_Song")).m_SongScore), "+0");
  EXPECT_FALSE(Row("Remote_Song").m_GoDownload->ActiveSelf()) << "the download is remembered";
  // The last song played is selected again.
  ASSERT_TRUE(RunUntilRealTime([&] { return list.controller->lastSelected.has_value(); }));
  EXPECT_EQ(list.controller->lastSelected->code, "Third_Song");
  EXPECT_EQ(server.RequestCount(kRemotePath), 1u) << "the cached song is not fetched again";
}

TEST_F(SongListFlowTest, AVideoWatchedBeforeTheGameDoublesTheCoinsOfThatSong) {
  KovoTesting::FakeRemoteConfig remoteConfig;
  remoteConfig.values[RemoteValues::rewarded_inter_pre_game] = "true";
  KovoTesting::FakeAds ads;
  ads.isRewardedInterLoaded = [](std::function<void(bool)> answer) { answer(true); };
  int videos = 0;
  ads.showRewardedInter = [&](AdsConnection::Callback earned, AdsConnection::Callback) {
    ++videos;
    earned();
  };
  Open(SongListScene::kName);
  const int coinsBefore = save->PlayerValues().coins;
  SelectRow("First_Song");
  Tap(list.btnPlay);
  ASSERT_TRUE(RunUntil([&] { return list.videoPopup->IsVisible(); }));
  ASSERT_TRUE(RunUntilRealTime([&] { return ActiveScene() == GameScene::kName; }));
  EXPECT_EQ(videos, 1);
  EXPECT_TRUE(session->isInterRewardedEarned);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == LevelWonScene::kName; }, 60 * 40));
  ASSERT_TRUE(RunUntil([&] { return levelWon.controller->SequenceFinished(); }, 60 * 10));
  // Paid twice at once; no doubling offer follows.
  EXPECT_FALSE(levelWon.collectPopup->IsVisible());
  ASSERT_GT(session->songWinCoins, 0) << "score " << session->songWinScore;
  EXPECT_EQ(save->PlayerValues().coins, coinsBefore + 2 * session->songWinCoins);
  EXPECT_EQ(videos, 1);
}

}  // namespace
}  // namespace Kovo::Testing
