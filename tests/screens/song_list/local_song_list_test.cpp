// The song list of the player's own songs: the device scan (its folders, its filters, its cache of MP3
// checks), the refresh and "+" buttons, the songs-lost popup, selecting a song (its copy, preview and chart,
// which play waits for), a difficulty change, and files that are damaged or gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/gameplay/music_player.h"
#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "screens/song_list/popup_generic_message_controller.h"
#include "tests/screens/song_list/local_songs_fixture.h"

namespace Kovo::Testing {
namespace {

namespace fs = std::filesystem;

class LocalSongListTest : public LocalSongsFixture {};

// Makes the paths relative to the base, so that expected lists do not depend on where the test
// folder lies.
std::vector<std::string> Names(const std::vector<std::string>& paths, const fs::path& base) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(fs::relative(path, base).string());
  return names;
}

// A plain TEST, since both rules are static functions that look at the path text and need no world
// or files.
TEST(LocalSongScanRules, FoldersAndDeviceFilesThatAreLeftOut) {
  struct Case {
    const char* path;
    bool skippedFolder;
    bool skippedDeviceFile;
  };
  // The two rules differ: DCIM is left out only as a folder, temp files only as device files, and
  // WhatsApp by both, in upper or lower case. "attempt.mp3" stays because its "temp" is not
  // directly followed by ".mp3". An empty path is refused as a file but not as a folder.
  for (const Case& c : {Case{"/home/me/Music", false, false},
                        {"/home/me/Music/WhatsApp Audio", true, true},
                        {"/sdcard/WHATSAPP/x.mp3", true, true},
                        {"/sdcard/DCIM/Camera", true, false},
                        {"/sdcard/dcim", true, false},
                        {"/music/Temp.MP3", false, true},
                        {"/music/my temp.mp3", false, true},
                        {"/music/attempt.mp3", false, false},
                        {"", false, true}}) {
    EXPECT_EQ(LocalSongScan::IsSkippedFolder(c.path), c.skippedFolder) << c.path;
    EXPECT_EQ(LocalSongScan::IsSkippedDeviceFile(c.path), c.skippedDeviceFile) << c.path;
  }
}

TEST_F(LocalSongListTest, TheFolderSearchTakesTheFolderAndTwoLevelsBelowInNameOrder) {
  // Each file tries one rule: x/y/d.mp3 is two levels down and still found, x/y/z/e.mp3 is three
  // and is not. The others fall to the extension, the folder name, the leading dot or the check
  // function.
  for (const char* file : {"a.mp3", "B.MP3", "notes.txt", "x/c.mp3", "x/y/d.mp3", "x/y/z/e.mp3", "WhatsApp Audio/f.mp3",
                           "Old DCIM/g.mp3", ".cache/h.mp3", "x/refused.mp3", "x/throws.mp3"})
    KovoTest::WriteBytes(music / file, "bytes");
  std::vector<std::string> files;
  // The search starts at depth 0. A check that throws costs only its own file, and the search goes
  // on with the rest.
  LocalSongScan::SearchInFolder(music.string(), files, 0, [](const std::string& path) {
    if (path.ends_with("throws.mp3")) throw std::runtime_error("unreadable");
    return !path.ends_with("refused.mp3");
  });
  // Names sort by character code, so the capital B comes before the small a.
  EXPECT_EQ(Names(files, music), (std::vector<std::string>{"B.MP3", "a.mp3", "x/c.mp3", "x/y/d.mp3"}));
  files.clear();
  // A folder that does not exist gives an empty list and no exception.
  LocalSongScan::SearchInFolder((music / "missing").string(), files, 0, [](const std::string&) { return true; });
  EXPECT_TRUE(files.empty());
}

TEST_F(LocalSongListTest, TheFirstVisitScansTheMusicFolderAndListsItsMp3FilesWithTheirTags) {
  WriteSong("Tagged.mp3", 120, 8, {"Tagged Song", "Band", "Rock"});
  const std::string plain = WriteSong("Albums/My Song.mp3", 130, 8);
  WriteSong("WhatsApp Audio/voice.mp3", 120, 4);
  // The extension fits but the content does not, so only the check of the bytes can keep this file
  // out.
  KovoTest::WriteBytes(music / "fake.mp3", "this is a text file, not audio");
  OpenLocal();

  ASSERT_EQ(scene.controller->Rows().size(), 2u);
  SongTrackScriptKovo2* tagged = RowNamed("Tagged Song");
  SongTrackScriptKovo2* untagged = RowNamed("My Song");
  ASSERT_TRUE(tagged && untagged);
  EXPECT_EQ(Text(tagged->m_SongGenre), "Rock");
  // A file without tags is shown with dashes for its genre and takes its title from the file name.
  EXPECT_EQ(Text(untagged->m_SongGenre), "-----");
  EXPECT_EQ(Text(untagged->m_SongDuration), "00:08");
  // The code is the path with its spaces made underscores.
  EXPECT_EQ(untagged->jsonData.code, LocalSongSaveData::CodeFromPath(plain));
  EXPECT_EQ(untagged->jsonData.code.find(' '), std::string::npos);
  EXPECT_EQ(save->PlayerValues().lstLocalSongs.size(), 2u);
  // This flag marks the first scan as done; with it set, later visits show the saved list and do
  // not scan.
  EXPECT_TRUE(save->PlayerValues().localListInnited);
  EXPECT_FALSE(scene.controller->pnlEmpty->ActiveSelf());
  EXPECT_TRUE(scene.btnRefresh->gameObject().ActiveSelf());
  EXPECT_TRUE(scene.btnAdd->gameObject().ActiveSelf());
}

TEST_F(LocalSongListTest, TheRefreshAndAddButtonsShowOnlyInTheLocalList) {
  // Set before the list opens, since the screen chooses its buttons by the game type.
  session->gameType = GameTypes::Classic;
  Open();
  EXPECT_FALSE(scene.btnRefresh->gameObject().ActiveSelf());
  EXPECT_FALSE(scene.btnAdd->gameObject().ActiveSelf());
}

TEST_F(LocalSongListTest, ASecondScanChecksOnlyNewOrChangedFilesAndNeverDropsASavedSong) {
  const std::string first = WriteSong("one.mp3", 120, 4);
  WriteSong("two.mp3", 120, 4);
  KovoTest::WriteBytes(music / "fake.mp3", "not audio");
  OpenLocal();
  ASSERT_EQ(scene.controller->Rows().size(), 2u);
  // One check for each of the three files, the one that is not MP3 included.
  EXPECT_EQ(checks, 3);

  // A later visit shows the saved list without scanning.
  CloseList();
  OpenLocal();
  EXPECT_EQ(checks, 3);
  ASSERT_EQ(scene.controller->Rows().size(), 2u);

  // Refresh: the unchanged non-MP3 file is known, a new song and a changed file are checked; a song whose
  // file went stays listed.
  fs::remove(first);
  WriteSong("three.mp3", 120, 4);
  // The longer text changes the file's size, so the answer kept for the old content no longer
  // holds.
  KovoTest::WriteBytes(music / "fake.mp3", "still not audio, but longer");
  scene.controller->BtnRefresh_click();
  // Gives the refresh a chance to put up its blocking panel before the wait for that panel to go.
  Frames(2);
  ASSERT_TRUE(RunUntil([&] { return !scene.controller->pnlBlockUI->ActiveSelf(); }));
  // Three checks from the first visit, plus one for three.mp3 and one for the changed fake.mp3;
  // two.mp3 is not checked again.
  EXPECT_EQ(checks, 5);
  // The songs one, two and three: the first is still listed although its file was removed.
  EXPECT_EQ(scene.controller->Rows().size(), 3u);
  EXPECT_TRUE(save->GetLocalSong(first));

  // The answers outlive the run: a scan with the cache file read again checks nothing.
  Mp3CheckCache cache((root / "persistent" / Mp3CheckCache::kFileName).string());
  // two.mp3, three.mp3 and fake.mp3; the file that went is forgotten.
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_FALSE(cache.Find(first, 0, 0).has_value());
  LocalSongScan scan(device, &cache);
  // A scan runs in steps, and Step returns true once there is nothing left to do.
  while (!scan.Step(*save, 1)) {
  }
  EXPECT_EQ(checks, 5);
  EXPECT_EQ(scan.Added(), 0);
}

TEST_F(LocalSongListTest, TheSongsLostPopupTellsTheCountAndClosingItResetsTheCountForGood) {
  // Both values are set before the list opens: the count brings up the popup, and the flag keeps
  // the visit from scanning.
  save->PlayerValues().localSongsdeletedAfterAPI29Migration = 3;
  save->PlayerValues().localListInnited = true;
  OpenLocal();
  PopupGenericMessageController* popup = scene.controller->popupSongsLost;
  ASSERT_TRUE(popup->IsVisible());
  EXPECT_EQ(Text(popup->lblTitle), "Some songs were lost");
  EXPECT_EQ(Text(popup->lblMessage),
            "This version of Android does not support some features and 3 songs are missing, you can search and add "
            "them again using de + button.");
  PressKey(Platform::KeyCode::Escape);  // closes the popup, does not leave the screen
  EXPECT_FALSE(popup->IsVisible());
  // Escape was used up by the popup, so no scene change was asked for.
  EXPECT_TRUE(flow.requests.empty());
  EXPECT_EQ(save->PlayerValues().localSongsdeletedAfterAPI29Migration, 0);

  CloseList();
  OpenLocal();
  // Read from the scene again, because the pointer above belongs to the list that was closed.
  EXPECT_FALSE(scene.controller->popupSongsLost->IsVisible());
}

TEST_F(LocalSongListTest, APickedFileIsAddedOnceSelectedAndPreviewed) {
  const std::string picked = WriteSong("Picked/Pick Me.mp3", 120, 12);
  // With the first scan marked as done, the file written above is not found by itself, and the
  // list starts empty.
  save->PlayerValues().localListInnited = true;
  OpenLocal();
  ASSERT_TRUE(scene.controller->Rows().empty());

  // A response is an address, optionally followed by name, duration and style, parted by
  // semicolons.
  struct Case {
    std::string response;
    const char* name;
    float duration;
    const char* style;
  };
  const std::string address = "file://" + picked;
  // The first case gives all the fields. The second gives none: %2F is decoded to a slash, so the
  // name is what follows it, without its extension. The third has a blank name, a duration that is
  // no number and an empty style, which become the file name, 0 and dashes.
  for (const Case& c : {Case{address + ";Chosen;12.5;Pop", "Chosen", 12.5f, "Pop"},
                        Case{"content://media/external/Folder%2FOther Song.MP3", "Other Song", 0, "-----"},
                        Case{"content://media/x.mp3; ;abc;", "x", 0, "-----"}}) {
    scene.controller->showFileDialog = [&](std::function<void(const std::string&)> answer) { answer(c.response); };
    scene.controller->AddLocalSong();
    // Without a semicolon find gives npos, and substr then returns the whole response.
    const std::string path = c.response.substr(0, c.response.find(';'));
    const LocalSongSaveData* song = save->GetLocalSong(path);
    ASSERT_TRUE(song) << c.response;
    EXPECT_EQ(song->name, c.name);
    EXPECT_FLOAT_EQ(song->duration, c.duration);
    EXPECT_EQ(song->style, c.style);
    EXPECT_TRUE(song->isUri);
    EXPECT_EQ(session->codeSelectedSong, song->code);
    // The panel must be gone before the next pick, so that each case starts with the list ready.
    ASSERT_TRUE(RunUntil([&] { return !scene.controller->pnlBlockUI->ActiveSelf(); }));
  }
  ASSERT_EQ(scene.controller->Rows().size(), 3u);

  // The same file again is ignored.
  scene.controller->showFileDialog = [&](std::function<void(const std::string&)> answer) {
    answer(address + ";Again;1;Jazz");
  };
  scene.controller->AddLocalSong();
  EXPECT_EQ(save->PlayerValues().lstLocalSongs.size(), 3u);
  // The address decides what is the same song, so the new name and style do not replace the stored
  // ones.
  EXPECT_EQ(save->GetLocalSong(address)->name, "Chosen");

  // The first picked song, rebuilt and selected again through its code, is previewed once its copy loads.
  session->codeSelectedSong = save->GetLocalSong(address)->code;
  scene.controller->LoadListLocalSongsAsync(false);
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }, 30));
  EXPECT_EQ(scene.controller->lastSelected->name, "Chosen");
  EXPECT_TRUE(scene.controller->musicPlayer->IsPlaying());
  // The copy keeps the name of the picked file, not the title chosen for the song.
  EXPECT_TRUE(fs::exists(root / "persistent" / "LocalSongs" / "Pick Me.mp3"));
}

TEST_F(LocalSongListTest, AFileDroppedOnTheWindowIsAddedAsAPickedSongWhenItHoldsMp3Audio) {
  KovoTesting::FakeDevice toasts;
  save->PlayerValues().localListInnited = true;
  OpenLocal();
  // This path lies beside the music folder, so a scan of that folder would not have found the
  // song.
  const std::string song = WriteSong("../Downloads/dropped.mp3", 120, 8, {"Dropped Song", "", "Funk"});
  // Named .mp3 on purpose: the refusal has to come from the content.
  const std::string text = (root / "notes.mp3").string();
  KovoTest::WriteBytes(text, "a shopping list");

  scene.controller->OnFileDropped(text);
  // Comparing the whole list also proves that there was just one toast.
  EXPECT_EQ(toasts.toasts, std::vector<std::string>{"This song could not be analysed. Try another one."});
  EXPECT_TRUE(save->PlayerValues().lstLocalSongs.empty());

  scene.controller->OnFileDropped(song);
  const LocalSongSaveData* added = save->GetLocalSong(song);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->name, "Dropped Song");
  EXPECT_EQ(added->style, "Funk");
  EXPECT_TRUE(added->isUri);
  EXPECT_EQ(session->codeSelectedSong, added->code);
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }, 30));
  EXPECT_EQ(scene.controller->lastSelected->name, "Dropped Song");

  // Dropped again: nothing changes.
  scene.controller->OnFileDropped(song);
  EXPECT_EQ(save->PlayerValues().lstLocalSongs.size(), 1u);
  EXPECT_TRUE(scene.controller->lastSelected.has_value());
}

TEST_F(LocalSongListTest, PlayWaitsForTheChartWhichIsTheSameOnEveryPlayAndCachedByContent) {
  WriteSong("beat.mp3", 120, 12);
  OpenLocal();
  ASSERT_EQ(scene.controller->Rows().size(), 1u);
  SongTrackScript& row = *scene.controller->Rows()[0];
  row.Select();
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }, 30));
  // Pressed in the frame the clip loaded: the chart is still being made.
  ASSERT_FALSE(bridge->IsChartComplete());
  // Play is pressed once. The controller remembers it and asks for the game scene by itself when
  // the chart is complete.
  scene.controller->Play();
  EXPECT_TRUE(scene.controller->IsWaitingForChart());
  EXPECT_TRUE(scene.controller->pnlAnalyzing->ActiveSelf());
  EXPECT_TRUE(flow.requests.empty());
  ASSERT_TRUE(RunUntil([&] { return !flow.requests.empty(); }, 30));
  EXPECT_EQ(flow.requests, std::vector<std::string>{"GameScene"});
  EXPECT_FALSE(scene.controller->pnlAnalyzing->ActiveSelf());
  EXPECT_FALSE(bridge->ChartFromCache());
  // Time and string of every note are kept, to be compared with the chart read from the cache.
  std::vector<std::pair<float, int>> chart;
  for (const auto& note : bridge->Notes().arrNotes) chart.emplace_back(note->time, note->stringPos);
  ASSERT_GT(chart.size(), 10u);
  // Even the earliest note leaves the player one second from the start of the song.
  EXPECT_GE(chart.front().first, 1.0f);

  // Selecting it again reads the cached chart at once: the same notes.
  scene.controller->UnselectSong();
  // Turned off silently, so that Select starts from an unselected row and no toggle handler runs
  // in between.
  row.m_Toggle->SetIsOnWithoutNotify(false);
  row.Select();
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }, 30));
  EXPECT_TRUE(bridge->ChartFromCache());
  EXPECT_TRUE(bridge->IsChartComplete());
  std::vector<std::pair<float, int>> again;
  for (const auto& note : bridge->Notes().arrNotes) again.emplace_back(note->time, note->stringPos);
  // The times are compared exactly, so the cache must give back each float unchanged.
  EXPECT_EQ(again, chart);
}

TEST_F(LocalSongListTest, ADifficultyChangeMakesTheChartAgainAtTheNewDifficulty) {
  // Set before the list opens, so the first chart is made at the lowest difficulty.
  save->PlayerValues().difficultySelected = 0;
  WriteSong("beat.mp3", 120, 16);
  OpenLocal();
  SelectAndWait(*scene.controller->Rows()[0]);
  ASSERT_TRUE(bridge->IsChartComplete());
  EXPECT_EQ(bridge->difficultyIndex(), 0);
  const size_t easyNotes = bridge->Notes().arrNotes.size();

  // The song is not selected again: the change alone starts a new chart for the current selection.
  scene.controller->SetDifficulty(2);
  EXPECT_EQ(bridge->difficultyIndex(), 2);
  ASSERT_TRUE(RunUntil([&] { return bridge->IsChartComplete(); }, 30));
  EXPECT_GT(bridge->Notes().arrNotes.size(), easyNotes);
  EXPECT_TRUE(scene.controller->lastSelected.has_value());
}

TEST_F(LocalSongListTest, ASongWhoseFileWentFailsWithTheToastAndStaysListed) {
  KovoTesting::FakeDevice toasts;
  const std::string path = WriteSong("gone.mp3", 120, 4);
  OpenLocal();
  // Removed only after the scan, so the row exists and the failure comes when the song is
  // selected.
  fs::remove(path);
  SongTrackScript& row = *scene.controller->Rows()[0];
  row.Select();
  ASSERT_TRUE(RunUntil([&] { return !toasts.toasts.empty(); }, 30));
  EXPECT_EQ(toasts.toasts, std::vector<std::string>{"This song could not be analysed. Try another one."});
  EXPECT_FALSE(scene.controller->lastSelected.has_value());
  // The failed row is switched off again, so it does not look selected while nothing is.
  EXPECT_FALSE(row.m_Toggle->IsOn());
  EXPECT_TRUE(save->GetLocalSong(path));
  EXPECT_EQ(scene.controller->Rows().size(), 1u);
}

TEST_F(LocalSongListTest, TheScanAndTheAnalysisSurviveEveryMp3FixtureWholeDamagedAndCut) {
  KovoTesting::FakeDevice toasts;
  size_t whole = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(KOVO_FIXTURES_DIR) / "mp3")) {
    const std::string bytes = *Platform::ReadFile(entry.path().string());
    const std::string stem = entry.path().stem().string();
    KovoTest::WriteBytes(music / (stem + ".mp3"), bytes);
    // Keeps the first two fifths, so 1,000 bytes become 400, and the cut may fall inside a frame.
    KovoTest::WriteBytes(music / "cut" / (stem + ".mp3"), bytes.substr(0, bytes.size() * 2 / 5));
    KovoTest::WriteBytes(music / "head" / (stem + ".mp3"), bytes.substr(0, std::min<size_t>(bytes.size(), 300)));
    std::string damaged = bytes;
    // The first third stays intact, and after it every 97th byte is changed. XOR with a value
    // other than zero always gives a different byte.
    for (size_t i = damaged.size() / 3; i < damaged.size(); i += 97) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    KovoTest::WriteBytes(music / "damaged" / (stem + ".mp3"), damaged);
    // Counts the untouched fixtures that pass the MP3 check, which is the least number of rows the
    // list must show.
    if (Platform::IsValidMp3File(entry.path().string())) ++whole;
  }
  KovoTest::WriteBytes(music / "empty.mp3", "");
  ASSERT_GE(whole, 8u);  // the fixtures with whole frames (two hold a tag and no audio)
  OpenLocal();
  // Every whole fixture with frames is listed; the cut and damaged ones may or may not be, but none stops
  // the scan.
  EXPECT_GE(scene.controller->Rows().size(), whole);
  for (const LocalSongSaveData& song : save->PlayerValues().lstLocalSongs) {
    EXPECT_TRUE(std::isfinite(song.duration) && song.duration >= 0) << song.path;
    EXPECT_FALSE(song.name.empty()) << song.path;
  }
  // Each one selected: a chart or the failure toast, never a crash or a hang.
  for (SongTrackScript* row : scene.controller->Rows()) {
    // Cleared for each row, so the count below belongs to this song alone.
    toasts.toasts.clear();
    SelectAndWait(*row);
    if (scene.controller->lastSelected) {
      // A song can load and still fail in analysis, which drops the selection, so either outcome
      // ends the wait.
      ASSERT_TRUE(RunUntil([&] { return bridge->IsChartComplete() || !scene.controller->lastSelected; }, 30)) << row->jsonData.song;
    } else {
      EXPECT_EQ(toasts.toasts.size(), 1u) << row->jsonData.song;
    }
    // The selection is dropped before the next row, so lastSelected cannot be left over from this
    // one.
    scene.controller->UnselectSong();
    row->m_Toggle->SetIsOnWithoutNotify(false);
  }
  // Songs that failed are still saved and listed, so both counts agree at the end.
  EXPECT_EQ(save->PlayerValues().lstLocalSongs.size(), scene.controller->Rows().size());
}

}  // namespace
}  // namespace Kovo::Testing
