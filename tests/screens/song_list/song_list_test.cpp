// The song list scene headless: the rows and what they show, the preview and play, the difficulty and speed
// settings, the keyboard, and downloads from a row through the content server (success, failure and retry,
// and leaving the screen mid-download).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/gameplay/music_player.h"
#include "monetization/banner_behavior.h"
#include "monetization/mediation_controller.h"
#include "platform/core/scene_manager.h"
#include "scenes/house_banner.h"
#include "platform/core/game_object.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toast_overlay.h"
#include "widgets/button_toggle.h"
#include "tests/screens/song_list/song_list_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;

// Drives the song list scene frame by frame without a window and checks what the rows, the save
// data, the session and the fakes hold afterwards. A test first calls Catalogue, then sets up
// whatever the screen reads while it is built (saved bests, session choice, banner settings), and
// then calls Open, which builds the scene and runs two frames. Taps and keys go through the
// scripted input. Song loading and downloads finish some frames later, so the tests wait for them
// with RunUntil. Scene changes end up as names in flow.requests, so the list stays alive after a
// request and can be driven further.
class SongListTest : public SongListFixture {};

// Checks the static text and scroll helpers directly, without a scene or a catalogue.
TEST(SongListTexts, DurationScoreProgressAndScrollFormula) {
  struct Duration {
    float seconds;
    const char* text;
  };
  // Minutes wrap at the hour: 3900 s is 65 minutes, and 65 mod 60 gives "05:00". Fractions of a
  // second are dropped, so 215.3 becomes 3 minutes 35. Negative, NaN and huge values must fall
  // back to "00:00".
  for (const Duration& d : {Duration{0, "00:00"}, {215.3f, "03:35"}, {3900, "05:00"}, {-4, "00:00"},
                            {std::numeric_limits<float>::quiet_NaN(), "00:00"}, {1e30f, "00:00"}})
    EXPECT_EQ(SongTrackScript::DurationText(d.seconds), d.text) << d.seconds;
  EXPECT_EQ(SongTrackScript::ScoreText(1234), "+1234");
  // Percentages are cut, not rounded: 0.999 stays at "99%", so "100%" cannot appear before the
  // download is complete. Values below zero and infinity read as "0%".
  EXPECT_EQ(SongTrackScript::ProgressText(0.999f), "99%");
  EXPECT_EQ(SongTrackScript::ProgressText(1.0f), "100%");
  EXPECT_EQ(SongTrackScript::ProgressText(-0.5f), "0%");
  EXPECT_EQ(SongTrackScript::ProgressText(std::numeric_limits<float>::infinity()), "0%");
  // (L - 2c) / (L - c), clamped to the scroll view's range.
  EXPECT_FLOAT_EQ(SongListController::ScrollPositionFor(0, 4), 1.0f);
  // With c = 1 and L = 4 the formula gives (4 - 2) / (4 - 1) = 2/3. With c = 3 it gives -2 / 1,
  // which the clamp raises to 0.
  EXPECT_FLOAT_EQ(SongListController::ScrollPositionFor(1, 4), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(SongListController::ScrollPositionFor(3, 4), 0.0f);
  // Here L - c is zero, so the formula has no usable value; the expected answer is 1, the same as
  // for index 0.
  EXPECT_FLOAT_EQ(SongListController::ScrollPositionFor(4, 4), 1.0f);
}

// Scores and stars are arrays indexed by difficulty, so the saved index 1 must pick 2500 points
// and 2 stars, and index 2 must pick 9000 and 3. The bests are stored before Open so that the rows
// already show them when first built.
TEST_F(SongListTest, RowsShowTheCatalogueWithTheSavedBestsAtTheChosenDifficulty) {
  Catalogue();
  SongInfo best("First_Song");
  best.score = {100, 2500, 9000};
  best.stars = {1, 2, 3};
  save->PlayerValues().songsInfo.push_back(best);
  save->PlayerValues().difficultySelected = 1;
  Open();

  ASSERT_EQ(scene.controller->Rows().size(), 3u);  // the tutorial is left out
  EXPECT_EQ(Text(Row(0).m_TxtSongName), "First Song");
  EXPECT_EQ(Text(Row(0).m_SongGenre), "Rock");
  EXPECT_EQ(Text(Row(0).m_SongDuration), "03:35");
  EXPECT_EQ(Text(Row(0).m_SongScore), "+2500");
  EXPECT_EQ(Row(0).trackStarsBar->Shown(), 2);
  // A song with no saved entry shows a zero score instead of an empty label.
  EXPECT_EQ(Text(Row(1).m_SongScore), "+0");
  EXPECT_TRUE(scene.difficulties[1]->IsSelected());
  // The remote song waits for its download: no selection, the download button instead of the bests.
  EXPECT_FALSE(Row(2).m_Toggle->Interactable());
  EXPECT_TRUE(Row(2).m_GoDownload->ActiveSelf());
  EXPECT_FALSE(Row(2).m_GoUnlocked->ActiveSelf());
  // No song has been chosen yet, so there is nothing to play.
  EXPECT_FALSE(scene.btnPlay->Interactable());

  // A tap on the Hard tab changes every row at once and is saved.
  Tap(*scene.difficulties[2]);
  EXPECT_EQ(Text(Row(0).m_SongScore), "+9000");
  EXPECT_EQ(Row(0).trackStarsBar->Shown(), 3);
  EXPECT_FALSE(scene.difficulties[1]->IsSelected());
  EXPECT_EQ(save->PlayerValues().difficultySelected, 2);
}

// Follows one choice through the whole screen: the tap selects the row, the clip loads, the
// preview plays, and play hands the song, difficulty and speed to the session for the game scene.
TEST_F(SongListTest, ATappedRowPreviewsAndPlayStoresTheChoice) {
  Catalogue();
  Open();
  Tap(*Row(1).m_Toggle);
  // The clip loads over several frames; lastSelected is the sign that the selection is complete,
  // so the session and the player are checked after it.
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }));
  EXPECT_EQ(scene.controller->lastSelected->code, "Second_Song");
  EXPECT_EQ(session->codeSelectedSong, "Second_Song");
  ASSERT_NE(session->clipSongSelected, nullptr);
  EXPECT_TRUE(MusicPlayer::Instance()->IsPlaying());
  EXPECT_NEAR(MusicPlayer::Instance()->time(), 10.0f, 0.5f);  // the preview starts 10 s in
  EXPECT_TRUE(scene.btnPlay->Interactable());

  // Moving the slider writes to the save data at once; the session receives its copy when play is
  // pressed.
  scene.sliderSpeed->SetValue(0.8f);
  EXPECT_FLOAT_EQ(save->PlayerValues().speedSlider, 0.8f);
  Tap(*scene.btnPlay);
  ASSERT_EQ(flow.requests, std::vector<std::string>{"GameScene"});
  EXPECT_EQ(session->selectedTrack.code, "Second_Song");
  EXPECT_EQ(session->selectedDifficulty, save->PlayerValues().difficultySelected);
  EXPECT_FLOAT_EQ(session->SpeedSliderValue, 0.8f);
  // Play must also stop the preview, or it would still be sounding when the game starts.
  EXPECT_FALSE(MusicPlayer::Instance()->IsPlaying());
}

TEST_F(SongListTest, TheSongOfTheLastVisitIsSelectedAgain) {
  Catalogue();
  // The code has to be in the session before Open, because the screen restores the selection by
  // itself with no tap.
  session->codeSelectedSong = "Second_Song";
  Open();
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }));
  EXPECT_EQ(scene.controller->lastSelected->code, "Second_Song");
  EXPECT_TRUE(Row(1).m_Toggle->IsOn());
}

TEST_F(SongListTest, KeysSelectPlayAndGoBackAfterTheGuardTime) {
  Catalogue();
  Open();
  PressKey(KeyCode::Escape);  // within the first half second: ignored
  EXPECT_TRUE(flow.requests.empty());
  PressKey(KeyCode::Down);
  EXPECT_TRUE(Row(0).m_Toggle->IsOn());
  PressKey(KeyCode::Down);
  EXPECT_TRUE(Row(1).m_Toggle->IsOn());
  EXPECT_FALSE(Row(0).m_Toggle->IsOn());
  PressKey(KeyCode::Down);  // the remote row cannot be selected yet
  EXPECT_TRUE(Row(1).m_Toggle->IsOn());
  PressKey(KeyCode::Up);
  EXPECT_TRUE(Row(0).m_Toggle->IsOn());
  // The toggles change in the frame of the key press, but the song is ready later, so Return has
  // to wait for lastSelected.
  ASSERT_TRUE(RunUntil([&] { return scene.controller->lastSelected.has_value(); }));
  PressKey(KeyCode::Return);
  EXPECT_EQ(flow.requests, std::vector<std::string>{"GameScene"});
  flow.requests.clear();
  // The condition is never true, so this simply runs the world for 0.6 s, past the half second in
  // which Escape is ignored. The result is not needed.
  RunUntil([] { return false; }, 0.6);
  PressKey(KeyCode::Escape);
  EXPECT_EQ(flow.requests, std::vector<std::string>{"ModeSelection"});
}

TEST_F(SongListTest, ADownloadShowsItsProgressAndMakesTheRowSelectable) {
  Catalogue(/*http=*/true);
  // Replaces the immediate answer that Catalogue set up, so it must come after it. Rounding the
  // piece size up keeps it above zero and the count at eight or fewer: 8000 bytes would go out as
  // seven pieces of 1001 and one of 993.
  server.Serve("/bundles/songs/remote.ogg", KovoTest::Paced(ogg, ogg.size() / 8 + 1, 0.05));
  KovoTesting::FakeDevice device;
  Open();
  SongTrackScriptKovo2& row = Row(2);
  std::vector<std::string> labels;
  row.btnDownload_click();
  row.btnDownload_click();  // a second tap while it runs is ignored
  // The condition doubles as a sampler: each frame it records the label if it changed. It does so
  // before testing for the end, so the final "100%" is caught as well.
  ASSERT_TRUE(RunUntil([&] {
    if (labels.empty() || labels.back() != Text(row.m_txtDownload)) labels.push_back(Text(row.m_txtDownload));
    return !row.downloading;
  }));
  EXPECT_GE(labels.size(), 3u) << "the label should count up";
  EXPECT_EQ(labels.front(), "0%");
  EXPECT_EQ(labels.back(), "100%");
  EXPECT_EQ(device.toasts, std::vector<std::string>{"Song downloaded!"});
  EXPECT_TRUE(row.m_Toggle->Interactable());
  EXPECT_FALSE(row.m_Toggle->IsOn());  // downloaded, not selected
  EXPECT_FALSE(row.m_GoDownload->ActiveSelf());
  EXPECT_TRUE(row.jsonData.OggDownloaded());
  // Exactly one start event, although the button was clicked twice, shows that the second click
  // began no download of its own.
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "TrackDownloadStart song=Remote_Song"), 1);
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "TrackDownloadSuccess song=Remote_Song"), 1);
  EXPECT_EQ(CachedFiles(".part"), 0u);
}

// Runs three failures on the same row, so every case after the first is itself a retry, and then
// lets the download succeed.
TEST_F(SongListTest, AFailedDownloadTellsWhyAndCanBeRetried) {
  Catalogue(/*http=*/false, /*serveRemote=*/false);
  KovoTesting::FakeDevice device;
  Open();
  SongTrackScriptKovo2& row = Row(2);

  struct Case {
    int internal;
    bool reachable;
    const char* toastStart;
    const char* event;
  };
  // Little space with a connection reports a full disk. A space of -1 does not count as full, so
  // the missing connection is reported. With both in order the download is tried and fails on the
  // absent file.
  for (const Case& c : {Case{5, true, "Your disk is full", "TrackDownloadNoSpace"},
                        Case{-1, false, "No internet connection", "TrackDownloadNoConnection"},
                        Case{500, true, "Error: ", "TrackDownloadError"}}) {
    device.toasts.clear();
    analytics.events.clear();
    device.internalSpace = c.internal;
    device.reachable = c.reachable;
    row.btnDownload_click();
    ASSERT_TRUE(RunUntil([&] { return !row.downloading; }));
    EXPECT_EQ(Text(row.m_txtDownload), "Retry");
    ASSERT_EQ(device.toasts.size(), 1u) << c.event;
    // rfind with position 0 tests for a prefix, since the text after "Error: " depends on the
    // failure.
    EXPECT_EQ(device.toasts[0].rfind(c.toastStart, 0), 0u) << device.toasts[0];
    EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), std::string(c.event) + " song="), 1)
        << c.event;
    EXPECT_FALSE(row.m_Toggle->Interactable());
  }
  // The file appears on the server: the retry succeeds.
  Serve(ogg);
  // The device keeps the settings of the last case, enough space and a connection, so the file on
  // the server is the one thing that has changed.
  device.toasts.clear();
  row.btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return !row.downloading; }));
  EXPECT_EQ(device.toasts, std::vector<std::string>{"Song downloaded!"});
  EXPECT_TRUE(row.m_Toggle->Interactable());
}

// No FakeDevice is created here, so the message has to appear in the toast overlay instead of the
// device's toasts.
TEST_F(SongListTest, WithoutADeviceTheMessageShowsOnScreen) {
  Catalogue(false, false);
  Open();
  Row(2).btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return !Row(2).downloading; }));
  Frames(2);
  ASSERT_NE(Platform::ToastOverlay::Instance(), nullptr);
  EXPECT_EQ(Platform::ToastOverlay::Instance()->CurrentText().rfind("Error: ", 0), 0u);
}

TEST_F(SongListTest, LeavingMidDownloadLetsItFinishWithoutAPartialFile) {
  Catalogue(/*http=*/true);
  // The slow pace keeps the transfer unfinished after the six frames below, so the screen is
  // destroyed while it is still running.
  server.Serve("/bundles/songs/remote.ogg", KovoTest::Paced(ogg, ogg.size() / 10 + 1, 0.05));
  Open();
  Row(2).btnDownload_click();
  Frames(6);
  ASSERT_TRUE(Row(2).downloading);
  // The screen goes, as on a scene change; the session (which hosts the download) stays.
  Platform::GameObject::Destroy(&scene.controller->gameObject());
  // The controller's object does not hold the widgets, so the canvas is found by climbing from the
  // play button to the root and is destroyed separately.
  Platform::Transform* canvas = &scene.btnPlay->transform();
  while (canvas->Parent()) canvas = canvas->Parent();
  Platform::GameObject::Destroy(&canvas->gameObject());
  // The rows are gone by now, so completion is read from the database's record of the song, not
  // through Row.
  Engine::SongsData::SongListTrackJson remote = *database->GetSongListTrackJson("Remote_Song");
  ASSERT_TRUE(RunUntil([&] { return remote.OggDownloaded(); }, 10));
  Frames(5);
  // The count is also zero when the cache folder does not exist, so the next check is needed to
  // prove that a finished file was stored.
  EXPECT_EQ(CachedFiles(".part"), 0u);
  EXPECT_GE(CachedFiles(""), 1u);
}

TEST_F(SongListTest, TheHouseBannerFollowsItsRowAndTheKeysPassOverIt) {
  RegisterHouseBanner();
  auto& mediation = Platform::GameObject::Create("MediationController").AddComponent<MediationController>();
  mediation.EnableBannerInList = true;
  // Position 2 puts the banner after two rows, as the child at index 2. Rows() must still hold
  // just the three songs, so row indexes and child indexes differ from there on.
  mediation.BannerOrderInList = 2;
  mediation.BannerURL = "https://kovo.example/news";
  Catalogue();
  Open();
  std::vector<std::string> children;
  for (const Platform::Transform* child : scene.controller->SongListTracksParent->Children())
    children.push_back(child->gameObject().Name());
  EXPECT_EQ(children, (std::vector<std::string>{"Row0", "Row1", "Banner", "Row2"}));
  EXPECT_EQ(scene.controller->Rows().size(), 3u);
  const auto* banner = scene.controller->SongListTracksParent->GetChild(2)->gameObject().GetComponent<BannerBehavior>();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->URL, "https://kovo.example/news");
  PressKey(KeyCode::Down);
  PressKey(KeyCode::Down);
  EXPECT_TRUE(Row(1).m_Toggle->IsOn());
}

TEST_F(SongListTest, BeforeTheRemoteSettingsCompleteTheListHasNoBanner) {
  RegisterHouseBanner();
  auto& mediation = Platform::GameObject::Create("MediationController").AddComponent<MediationController>();
  // A position alone must not bring up the banner: EnableBannerInList is left at its default,
  // which the test checks is false.
  mediation.BannerOrderInList = 1;
  Catalogue();
  Open();
  EXPECT_FALSE(mediation.EnableBannerInList);
  for (const Platform::Transform* child : scene.controller->SongListTracksParent->Children())
    EXPECT_EQ(child->gameObject().GetComponent<BannerBehavior>(), nullptr) << child->gameObject().Name();
}

TEST_F(SongListTest, TheCoinsButtonOpensTheStore) {
  // The button is there where the coins screen is (registered for the rest of this run).
  Platform::SceneManager::Register("Store", [](Platform::Scene&) {});
  Catalogue();
  Open();
  ASSERT_NE(scene.btnStore, nullptr);
  Tap(*scene.btnStore);
  EXPECT_EQ(flow.requests, std::vector<std::string>{"Store"});
}

TEST_F(SongListTest, TheLocalListShowsItsEmptyState) {
  Catalogue();
  // The mode is read while the screen is built, so it is set before Open. Opening the local list
  // must also set localListInnited, which this test never does itself.
  session->gameType = GameTypes::Local;
  Open();
  EXPECT_TRUE(scene.controller->Rows().empty());
  EXPECT_TRUE(scene.controller->pnlEmpty->ActiveSelf());
  EXPECT_EQ(Text(scene.controller->m_LblTitle), "My music");
  EXPECT_TRUE(save->PlayerValues().localListInnited);
}

}  // namespace
}  // namespace Kovo::Testing
