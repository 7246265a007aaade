// The player's own song folders: the import at start on a worker thread, the reasons of the folders that
// cannot play, the cache that spares a second start the work, and the audio and chart of an imported song.
#include "songs/folders/player_song_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "songs_data/song_data_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "songs/addressable_tracks_downloader.h"
#include "tests/common/fresh_test_dir.h"
#include "tests/platform/net/frame_pump.h"
#include "tests/songs/song_folder_fixtures.h"
#include "tests/tools/song_fixtures.h"

namespace Kovo {
namespace {

namespace fs = std::filesystem;
using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;
using Testing::kBrokenSongFolders;
using Testing::kGoodSongFolders;

// A bare component to hand to the downloader as the owner of its work.
class Host : public Platform::Component {};

// Each test gets a fresh root with the five fixture folders under data/songs and no cache. A test
// may call Start several times: the world is replaced, while the files on disk stay, as between
// two runs of the game.
class PlayerSongFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    root = KovoTesting::FreshTestDir("song_folders");
    Platform::Application::SetPersistentDataPath((root / "data").string());
    songsDir = root / "data" / "songs";
    // An empty path drops the override, and the folders are then looked for under the persistent
    // data path set above. The setting is static, so it is reset before and after a test.
    PlayerSongFolders::SetSongsDir("");
    Testing::MakePlayerSongFolders(songsDir);
  }
  void TearDown() override {
    world.reset();
    PlayerSongFolders::SetSongsDir("");
  }

  // A start of the game: a fresh world with the folders' component, run until its import is done.
  PlayerSongFolders& Start() {
    // The old world goes before the new one is made, so the two never exist together. Whatever an
    // earlier Start returned, and pointers taken from it, must not be used after this.
    world.reset();
    world = std::make_unique<Platform::World>();
    auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<PlayerSongFolders>();
    // EXPECT is used because ASSERT needs a function that returns void. A timeout is therefore
    // recorded, and the caller goes on with an unfinished import.
    EXPECT_TRUE(KovoTest::RunFramesUntil(*world, [&] { return folders.Done(); }, 60));
    return folders;
  }
  // The pointer leads into the component's own list and is null when no folder has the name. It
  // serves for the broken folders too, which have no song code to look up.
  static const PlayerSongFolder* ByFolder(const PlayerSongFolders& folders, const std::string& name) {
    for (const PlayerSongFolder& folder : folders.Folders())
      if (folder.folderName == name) return &folder;
    return nullptr;
  }

  fs::path root;
  fs::path songsDir;
  std::unique_ptr<Platform::World> world;
};

TEST_F(PlayerSongFoldersTest, AFreshDataDirectoryImportsEveryFolderAndTellsWhyThreeCannotPlay) {
  const PlayerSongFolders& folders = Start();
  // Two folders that play and three that cannot: the broken ones stay in the list and count as
  // imported, so that their reasons can be shown.
  ASSERT_EQ(folders.Folders().size(), 5u);
  EXPECT_EQ(folders.ImportedThisRun(), 5);
  for (const auto& good : kGoodSongFolders) {
    const PlayerSongFolder* folder = ByFolder(folders, good.folder);
    ASSERT_NE(folder, nullptr) << good.folder;
    EXPECT_EQ(folder->error, "") << good.folder;
    EXPECT_EQ(folder->record.code, good.code);
    EXPECT_EQ(folder->record.name, good.title);
    EXPECT_NEAR(folder->record.duration, 10, 0.1) << good.folder;
    // The audio already lies on the disk, so the record must count as downloaded and must not ask
    // for a download.
    EXPECT_FALSE(folder->record.toDownload);
    EXPECT_TRUE(folder->record.DataDownloaded());
    ASSERT_NE(folder->chart, nullptr);
    for (const char* difficulty : {"Easy", "Medium", "Hard", "Legend"}) {
      const auto* notes = folder->chart->FindDifficulty(difficulty);
      ASSERT_NE(notes, nullptr) << good.folder << " " << difficulty;
      EXPECT_FALSE(notes->arrNotes.empty()) << good.folder << " " << difficulty;
    }
    // The lookup by code has to lead to the very same entry as the list, hence the comparison of
    // addresses.
    EXPECT_EQ(folders.Find(good.code), folder);
  }
  for (const auto& broken : kBrokenSongFolders) {
    const PlayerSongFolder* folder = ByFolder(folders, broken.folder);
    ASSERT_NE(folder, nullptr) << broken.folder;
    EXPECT_EQ(folder->error, broken.reason) << broken.folder;
    EXPECT_EQ(folder->problem, broken.problem) << broken.folder;
    EXPECT_EQ(folder->chart, nullptr);
  }
  // The cache must be on the disk by the time the import says it is done, since the next start may
  // follow at once.
  EXPECT_TRUE(fs::is_regular_file(PlayerSongFolders::CachePath()));
}

TEST_F(PlayerSongFoldersTest, ASecondStartImportsNothingAndAChangedFolderImportsAlone) {
  const std::string cacheBefore = [&] {
    Start();
    std::ifstream in(PlayerSongFolders::CachePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  const PlayerSongFolders& again = Start();
  // Nothing was touched since the first start, so the names, charts, reasons and problem kinds
  // checked below must come out of the cache.
  EXPECT_EQ(again.ImportedThisRun(), 0);
  ASSERT_EQ(again.Folders().size(), 5u);
  for (const auto& good : kGoodSongFolders) {
    ASSERT_NE(again.Find(good.code), nullptr) << good.code;
    EXPECT_EQ(again.Find(good.code)->record.name, good.title);
    EXPECT_NE(again.Find(good.code)->chart, nullptr);
  }
  for (const auto& broken : kBrokenSongFolders) {
    EXPECT_EQ(ByFolder(again, broken.folder)->error, broken.reason);
    EXPECT_EQ(ByFolder(again, broken.folder)->problem, broken.problem) << "the cache keeps the kind of the problem";
  }

  // One song's file changes and a broken folder is mended: those two import, the others come from the cache.
  Tools::Testing::WriteText(songsDir / kGoodSongFolders[1].folder / "song.ini",
                            "[song]\nname = Second Tune\nartist = Tester\ngenre = Bossa Nova\n");
  // The missing notes.mid was this folder's one fault. The rest of it is a copy of the first good
  // folder, song.ini included, so once mended it carries the title Test Tune a second time.
  fs::copy_file(songsDir / kGoodSongFolders[0].folder / "notes.mid", songsDir / kBrokenSongFolders[0].folder / "notes.mid");
  const PlayerSongFolders& changed = Start();
  EXPECT_EQ(changed.ImportedThisRun(), 2);
  for (const PlayerSongFolder& folder : changed.Folders()) {
    const bool touched = folder.folderName == kGoodSongFolders[1].folder || folder.folderName == kBrokenSongFolders[0].folder;
    EXPECT_EQ(folder.importedThisRun, touched) << folder.folderName;
  }
  // The genre of song.ini becomes the record's style, which shows that the changed file was read
  // again.
  EXPECT_EQ(changed.Find(kGoodSongFolders[1].code)->record.style, "Bossa Nova");
  // The mended folder holds the first one's song: a second song of one title gets a code of its own.
  const PlayerSongFolder* mended = ByFolder(changed, kBrokenSongFolders[0].folder);
  EXPECT_EQ(mended->error, "");
  // Here that gives Folder_Test_Tune_2, while the folder that had the plain code keeps it, as the
  // next check shows.
  EXPECT_EQ(mended->record.code, std::string(kGoodSongFolders[0].code) + "_2");
  EXPECT_EQ(changed.Find(kGoodSongFolders[0].code)->folderName, kGoodSongFolders[0].folder);

  const PlayerSongFolders& third = Start();
  // The suffixed code has to survive a start without imports; were it handed out differently each
  // time, one code would name another song after a restart.
  EXPECT_EQ(third.ImportedThisRun(), 0);
  EXPECT_EQ(third.Find(std::string(kGoodSongFolders[0].code) + "_2")->folderName, kBrokenSongFolders[0].folder);
}

TEST_F(PlayerSongFoldersTest, ADamagedOrForeignCacheMakesEveryFolderImportAgain) {
  // Version 2 is the one in use, so both its neighbours are refused. The last text is given its
  // length of 4, because read as a C string it would end at the zero byte after two.
  const struct {
    const char* name;
    std::string text;
  } caches[] = {
      {"not JSON", "{\"version\": 2, \"folders\": [{\"key\": "},
      {"another version", "{\"version\": 3, \"folders\": []}"},
      {"the version before", "{\"version\": 1, \"folders\": []}"},
      {"an entry without its chart",
       "{\"version\": 2, \"folders\": [{\"key\": \"41\", \"print\": \"x\", \"name\": \"A\", \"error\": \"\"}]}"},
      {"bytes", std::string("\xff\xfe\0\x01", 4)},
  };
  // Each round's start finds the text written here in place of the cache left by the round before.
  // The stream is a temporary, so it is flushed and closed before Start reads the file.
  for (const auto& c : caches) {
    // In the first round no start has run yet, so the directory of the cache may not exist.
    fs::create_directories(PlayerSongFolders::CachePath().parent_path());
    std::ofstream(PlayerSongFolders::CachePath(), std::ios::binary) << c.text;
    const PlayerSongFolders& folders = Start();
    EXPECT_EQ(folders.ImportedThisRun(), 5) << c.name;
    EXPECT_NE(folders.Find(kGoodSongFolders[0].code), nullptr) << c.name;
  }
}

TEST_F(PlayerSongFoldersTest, APipeNamedLikeAFolderFileIsRefusedInsteadOfHoldingTheImport) {
  const fs::path dir = songsDir / "P Pipe";
  fs::create_directories(dir);
  // Opening a pipe for reading blocks until a writer comes, and none ever does here. A plain
  // attempt to read song.ini would keep the import from finishing.
  ASSERT_EQ(mkfifo((dir / "song.ini").c_str(), 0600), 0);
  const PlayerSongFolders& folders = Start();
  ASSERT_TRUE(folders.Done());
  const PlayerSongFolder* pipe = ByFolder(folders, "P Pipe");
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->error, "song.ini is not a file");
  // The five fixture folders are still imported beside the refused one.
  EXPECT_EQ(folders.Folders().size(), 6u);
}

TEST_F(PlayerSongFoldersTest, TheSongsDirectoryCanBeElsewhereAndMayBeMissing) {
  PlayerSongFolders::SetSongsDir((root / "nowhere").string());
  const PlayerSongFolders& none = Start();
  EXPECT_TRUE(none.Folders().empty());
  // A missing directory counts as one without songs; the import must not create it as a side
  // effect.
  EXPECT_FALSE(fs::exists(root / "nowhere"));

  // After the move the default place is empty, so the five folders can be found only through the
  // new setting.
  fs::rename(songsDir, root / "elsewhere");
  PlayerSongFolders::SetSongsDir((root / "elsewhere").string());
  EXPECT_EQ(Start().Folders().size(), 5u);
}

TEST_F(PlayerSongFoldersTest, AnImportedSongPlaysFromItsFolderWithItsChartInTheDatabase) {
  PlayerSongFolders& folders = Start();
  // The database starts without tracks or charts, so the chart found at the end can only have come
  // from the imported folder.
  SongDataBase database("{\"arrTracks\": []}", {});
  database.SetInstance();
  auto& host = Platform::GameObject::Create("Host").AddComponent<Host>();
  for (const auto& good : kGoodSongFolders) {
    // The optional tells a callback that has not come yet from one that reported a failure; the
    // wait below ends on either.
    std::optional<bool> ok;
    std::shared_ptr<Platform::AudioClip> clip;
    std::string error;
    // Through the classic songs' source, as the song list and the quick play ask for any song's audio.
    AddressableTracksDownloader::GetTrack(host, folders.Find(good.code)->record, nullptr,
                                          [&](bool done, std::shared_ptr<Platform::AudioClip> c,
                                              std::optional<SongListTrackJson> track, const std::string& e) {
                                            ok = done;
                                            clip = std::move(c);
                                            error = e;
                                            EXPECT_EQ(track->code, good.code);
                                          });
    ASSERT_TRUE(KovoTest::RunFramesUntil(*world, [&] { return ok.has_value(); }, 30)) << good.code;
    ASSERT_TRUE(*ok) << error;
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 10, 0.1);
    EXPECT_EQ(clip->channels(), 2);
    // A silent decode would leave the peak at 0 and fail the lower bound; one that reaches full
    // scale at 1.0 fails the upper. The same bounds hold for the folder with two audio files and
    // for the one with a single file.
    float peak = 0;
    for (float sample : clip->Data()) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.3f) << good.code;
    EXPECT_LE(peak, 0.93f) << good.code;
    // The game scene finds the chart where it looks for every classic song's.
    EXPECT_EQ(database.GetTrackJson(good.code), folders.Find(good.code)->chart);
  }
}

}  // namespace
}  // namespace Kovo
