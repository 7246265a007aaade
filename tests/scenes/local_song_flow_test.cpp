// A player's own song from the music folder to the results screen: MP3 files made from a synthesised song of
// the build with LAME, with the project's MP3 fixtures beside them; the song list's first visit scans the
// folder, the song is selected (copied, previewed, charted), played by the autoplay driver on the real game
// scene to a win, and the results screen stores the bests under the local song's code.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/gameplay/game_engine.h"
#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mp3_file_info.h"
#include "platform/device/mp3_files.h"
#include "platform/device/private_copy.h"
#include "scenes/game_scene.h"
#include "scenes/song_list_scene.h"
#include "screens/song_list/song_list_controller.h"
#include "screens/song_list/song_track_script.h"
#include "songs/local/analyzer_bridge.h"
#include "songs/local/local_track_loader.h"
#include "tests/common/mp3_encoder.h"
#include "tests/screens/results/results_fixture.h"

namespace Kovo::Testing {
namespace {

namespace fs = std::filesystem;

class LocalSongFlowTest : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    music = dataDir / "Music";
    fs::create_directories(music);
    device.musicDirectory = [this] { return music.string(); };
    device.mp3Files = [this] { return Platform::FindMp3Files({.musicFolder = music.string()}); };
    device.isValidMp3 = [](const std::string& path) { return Platform::IsValidMp3File(path); };
    Platform::SceneManager::Register(SongListScene::kName, [this](Platform::Scene&) {
      list = BuildSongListScene();
      list.controller->localDevice = device;
    });
    GameScene::Register();
    GameScene::Options().autoplay = true;
    LocalTrackLoader::Install([this](const std::string& pathOrUri) {
      auto copy = Platform::CopyIntoFolder(pathOrUri, (dataDir / "LocalSongs").string());
      if (!copy.ok) throw std::runtime_error(copy.error);
      return copy.path;
    });
  }
  void TearDown() override {
    GameScene::Options().autoplay = false;
    LocalTrackLoader::Install({});
    database.reset();
    ResultsFixture::TearDown();
  }

  // Runs frames until `done` or `seconds` of wall time: decoding and charting happen on worker threads.
  bool Await(const std::function<bool()>& done, double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world->RunFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  fs::path music;
  LocalSongsDevice device;
  SongListScene list;
  std::shared_ptr<Engine::SongsData::SongDataBase> database;
};

TEST_F(LocalSongFlowTest, AnMp3FromTheMusicFolderIsScannedChartedPlayedToAWinAndItsBestsStoredUnderItsCode) {
  // The first 40 seconds of a synthesised song, as a tagged MP3; the fixtures beside it.
  const auto song = Platform::AudioClip::LoadFromFile(std::string(KOVO_BINARY_DIR) + "/content-build/songs/audio/sunset_drive.ogg");
  ASSERT_NE(song, nullptr);
  const int channels = song->channels();
  const size_t length = std::min<size_t>(song->Data().size(), static_cast<size_t>(40 * song->frequency() * channels));
  const std::vector<float> excerpt(song->Data().begin(), song->Data().begin() + static_cast<std::ptrdiff_t>(length));
  fs::create_directories(music / "Synth");
  ASSERT_TRUE(Platform::WriteFileAtomic((music / "Synth" / "Sunset Drive.mp3").string(),
                                        KovoTesting::EncodeMp3(excerpt, channels, song->frequency(),
                                                               {"Sunset Drive", "Kovo", "Synthwave"}),
                                        false));
  size_t fixtures = 0;
  fs::create_directories(music / "Fixtures");
  for (const auto& entry : fs::directory_iterator(fs::path(KOVO_FIXTURES_DIR) / "mp3")) {
    fs::copy_file(entry.path(), music / "Fixtures" / entry.path().filename());
    // Two of them hold a tag and no whole frame (a tag-only file, a cut one): no song.
    if (Platform::IsValidMp3File(entry.path().string())) ++fixtures;
  }
  ASSERT_GE(fixtures, 8u);

  StartUp();
  Platform::GameObject::Create("AnalyzerBridge").AddComponent<AnalyzerBridge>();
  database = std::make_shared<Engine::SongsData::SongDataBase>(R"({"arrTracks": []})",
                                                                std::vector<Engine::SongsData::SongDataBase::NamedText>{});
  database->SetInstance();
  session->gameType = GameTypes::Local;
  save->PlayerValues().difficultySelected = 1;

  GoTo(SongListScene::kName);
  ASSERT_TRUE(Await([&] { return !list.controller->IsScanning() && !list.controller->pnlBlockUI->ActiveSelf(); }));
  ASSERT_EQ(list.controller->Rows().size(), 1 + fixtures);
  SongTrackScript* row = nullptr;
  for (SongTrackScript* r : list.controller->Rows())
    if (r->jsonData.name == "Sunset Drive") row = r;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->jsonData.style, "Synthwave");
  const std::string code = row->jsonData.code;
  EXPECT_EQ(code, LocalSongSaveData::CodeFromPath((music / "Synth" / "Sunset Drive.mp3").string()));

  row->Select();
  ASSERT_TRUE(Await([&] { return list.controller->lastSelected.has_value(); })) << ::testing::PrintToString(errors);
  list.controller->Play();
  // The scene flow of the run takes the game on once the chart is complete.
  ASSERT_TRUE(Await([&] { return ActiveScene() == "GameScene"; }));
  ASSERT_TRUE(AnalyzerBridge::Instance()->IsChartComplete());
  const size_t notes = AnalyzerBridge::Instance()->Notes().arrNotes.size();
  EXPECT_GT(notes, 40u);  // a beat or more a second over 40 seconds of music

  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "LevelWon"; }, 60 * 90));
  EXPECT_EQ(session->songWinStars, 3);
  EXPECT_GT(session->songWinScore, 0);
  EXPECT_FLOAT_EQ(session->Hitrate, 100);
  EXPECT_GT(session->MaxCombo, 40);  // every generated note was met and hit
  Seconds(2);

  const SongInfo* stored = save->GetPersistedTrackInfo(code);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->score[1], session->songWinScore);
  EXPECT_EQ(stored->stars[1], 3);
  EXPECT_EQ(stored->score[0], 0);
}

}  // namespace
}  // namespace Kovo::Testing
