// The game-side managers over the desktop's SDK: analytics events in the order the game logs them, the
// reactions to remote configuration on the main loop, the achievement checks against the catalogue, the
// leaderboard, and sharing.
#include <memory>

#include "songs_data/song_data_base.h"
#include "platform/android/java_class.h"
#include "platform/net/web_request.h"
#include "platform/vessa/game_services_overlay.h"
#include "services/facebook_manager.h"
#include "services/fire_base_manager.h"
#include "services/popup_global_scores_ui.h"
#include "services/remote_config.h"
#include "services/social_manager.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/services/services_fixture.h"

namespace Kovo {
namespace {

// The managers' calls end up as events in the desktop SDK's record, and the tests compare that
// record as text, in order.
class ManagersTest : public Testing::ServicesFixture {
 protected:
  // Puts the manager on a new object of the given name; the name matters where a test later looks
  // the object up.
  template <typename T> T& Manager(const char* name) { return Platform::GameObject::Create(name).AddComponent<T>(); }
  // Events whose name starts with `prefix`.
  std::vector<std::string> EventsStarting(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : Events())
      if (e.starts_with(prefix)) out.push_back(e);
    return out;
  }
};

// Plays two classic songs to the end, then starts, restarts and loses a local one.
TEST_F(ManagersTest, LevelEventsCountWinsAfterTheyAreSent) {
  auto& analytics = Manager<FireBaseManager>("FireBaseManager");
  Save().PlayerValues().firstRun = true;
  SessionData::Instance()->selectedTrack.name = "Feelings";
  analytics.LogStartLevel();
  analytics.LogEndLevel();
  analytics.LogStartLevel();
  analytics.LogEndLevel();
  // The game type selects the init event and the content's id and type, so the same calls now
  // report a local song.
  SessionData::Instance()->gameType = GameTypes::Local;
  SessionData::Instance()->selectedTrack.name = "My song";
  analytics.LogStartLevel();
  analytics.LogRestartLevel();
  analytics.LogLevelLose();
  // The level is the number of songs finished before this one. The first song sends 0 at its start
  // and its end, the second sends 1 twice, and the third starts at 2. The end event goes out
  // before the count rises, otherwise the first would read 1. The tutorial end is sent with the
  // first finished song only.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "ClassicSongInit",
                          R"(LogContent{"id":"idClassicSong","name":"Feelings","type":"classic_song"})",
                          R"(LogLevelStart{"level":0})",
                          "LogTutorialEnd",
                          R"(LogLevelEnded{"level":0})",
                          "ClassicSongInit",
                          R"(LogContent{"id":"idClassicSong","name":"Feelings","type":"classic_song"})",
                          R"(LogLevelStart{"level":1})",
                          R"(LogLevelEnded{"level":1})",
                          "LocalSongInit",
                          R"(LogContent{"id":"idLocalSong","name":"My song","type":"local_song"})",
                          R"(LogLevelStart{"level":2})",
                          "RestartLevel",
                          "LevelLose",
                      }));
  // Two songs were finished; the restart and the loss do not count.
  EXPECT_EQ(FireBaseManager::SongsFinished(), 2);
  // Kept in the preferences file for the next run.
  Platform::Prefs::Reload();
  EXPECT_EQ(Platform::Prefs::GetInt("SongsFinished"), 2);
}

// The posted score is the saved total of 1500. Currency amounts travel as doubles, so 30 is
// recorded as 30.0.
TEST_F(ManagersTest, CoinsAndScoreEvents) {
  auto& analytics = Manager<FireBaseManager>("FireBaseManager");
  Save().AddScore(1500);
  analytics.LogScore();
  analytics.LogEarnCurrency(30);
  analytics.LogSpendCurrency(2.5);
  analytics.LogCustomEvent("TrackDownloadStart");
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(LogPostScore{"character":"player","level":0,"score":1500})",
                                                R"(LogEarnCurrency{"currency":"coins","value":30.0})",
                                                R"(LogSpendCurrency{"currency":"coins","value":2.5})",
                                                R"(LogCustomEvent{"event":"TrackDownloadStart"})"}));
}

TEST_F(ManagersTest, AFinishedFetchSendsTheDailyNotificationAndTheTutorialBeginOnTheMainLoop) {
  KovoTest::LoopbackServer server;
  server.Serve("/config", KovoTest::Body(R"({"daily_notification": "true", "check_vessa": "served"})"));
  // Starts the run again, this time with the test server as the source of the configuration.
  StartRun({.remoteConfigUrl = server.Url("/config"), .remoteConfigTimeoutSeconds = 2});
  // Set before the manager is made, because the step after the fetch sends the tutorial event only
  // on a first run.
  Save().PlayerValues().firstRun = true;
  std::vector<std::string> lines;
  Platform::Log::SetListener([&](Platform::LogLevel, std::string_view line) {
    if (line.starts_with("remote config check_vessa")) lines.emplace_back(line);
  });
  Manager<RemoteConfig>("RemoteConfig");
  // The tutorial event is the last one expected, so once it is there the whole record can be
  // compared.
  ASSERT_TRUE(RunUntil([&] { return EventsStarting("LogTutorialBegin").size() == 1; }));
  Platform::Log::SetListener(nullptr);
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(LogCustomEvent{"event":"daily_notified"})", "LogTutorialBegin"}));
  // The value is logged twice, first the built-in default and then the one the server sent, which
  // shows that the fetch replaced it.
  EXPECT_EQ(lines, (std::vector<std::string>{"remote config check_vessa: kovo2_local_value",
                                             "remote config check_vessa: served"}));
}

TEST_F(ManagersTest, AFailedFetchStillRunsItsStepAndTheDefaultsStay) {
  StartRun({.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(KovoTest::ClosedPort()) + "/config"});
  Save().PlayerValues().firstRun = false;
  Manager<RemoteConfig>("RemoteConfig");
  Manager<FireBaseManager>("FireBaseManager");
  // Both conditions are needed: a request that has ended may still have its follow-up step waiting
  // in the main loop's queue.
  ASSERT_TRUE(RunUntil([&] { return !Platform::MainLoopQueue::PendingCount() && Platform::WebRequest::ActiveCount() == 0; }));
  Settle(5);
  // Neither the daily notification (off by default) nor the tutorial (not a first run).
  EXPECT_TRUE(Events().empty());
}

// Adds a catalogue of three songs and a SocialManager. Unlocks are observed through the analytics
// events, which is why a FireBaseManager is made as well.
class AchievementsTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    // The run is started again after the base set-up, now with a game-services catalogue of one
    // achievement and one leaderboard.
    StartRun({.gameServicesCatalogue = R"({"achievements": [{"id": "achievement_rookie", "name": "Rookie"}],
                                           "leaderboards": [{"id": "leaderboard_best_scores", "name": "Best scores"}]})"});
    database = std::make_unique<Engine::SongsData::SongDataBase>(
        R"({"arrTracks": [{"code": "a", "name": "A"}, {"code": "b", "name": "B"}, {"code": "c", "name": "C"}]})",
        std::vector<Engine::SongsData::SongDataBase::NamedText>{});
    // Makes this the song catalogue the checks count against; with three songs, an achievement
    // needs three passing records.
    database->SetInstance();
    Manager<FireBaseManager>("FireBaseManager");
    social = &Manager<SocialManager>("SocialManager");
  }
  void TearDown() override {
    // The test owns the database, and it goes before the base class takes the rest down.
    database.reset();
    ManagersTest::TearDown();
  }
  // The scores are given for Easy, Medium and Hard, but the hit rate fills only the Easy place and
  // the stars only the Medium one, with zeros elsewhere.
  SongInfo Result(const std::string& code, int easy, int medium, int hard, float hitrate = 0, int stars = 0) {
    SongInfo info(code);
    info.score = {easy, medium, hard};
    info.hitrate = {hitrate, 0, 0};
    info.stars = {0, stars, 0};
    return info;
  }
  // The achievements analytics heard unlocked in one check.
  std::vector<std::string> Check() {
    // The record keeps growing through a test, so the events present before the check are counted
    // and then skipped.
    const size_t before = EventsStarting("LogUnlockAchievement").size();
    social->CheckAchievements();
    auto all = EventsStarting("LogUnlockAchievement");
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  }
  std::unique_ptr<Engine::SongsData::SongDataBase> database;
  SocialManager* social = nullptr;
};

TEST_F(AchievementsTest, AnAchievementNeedsAsManyPassingRecordsAsTheCatalogueHasSongs) {
  // A reference into the saved player values, so the changes below are what the next check sees.
  auto& results = Save().PlayerValues().songsInfo;
  EXPECT_TRUE(Check().empty());  // no results at all
  results = {Result("a", 10, 0, 0), Result("b", 10, 0, 0), Result("c", 0, 5, 0)};
  EXPECT_TRUE(Check().empty());  // N - 1 songs won on Easy
  // The third song had only a Medium score. An Easy score of 7 makes it three passing records for
  // three songs, which unlocks the first achievement.
  results[2].score[0] = 7;
  const std::string rookie = R"(LogUnlockAchievement{"id":"achievement_rookie"})";
  EXPECT_EQ(Check(), std::vector<std::string>{rookie});
  EXPECT_EQ(Check(), std::vector<std::string>{rookie});  // nothing remembers an unlock
  // "d" is not in the catalogue but still counts as a passing record. Four records against three
  // songs unlock nothing, so the numbers must be equal; reaching the song count is not enough.
  results.push_back(Result("d", 10, 0, 0));
  EXPECT_TRUE(Check().empty());  // N + 1 passing records
}

TEST_F(AchievementsTest, EveryTestRunsInOrderEachTime) {
  Save().PlayerValues().songsInfo = {Result("a", 1, 1, 1, 100, 3), Result("b", 1, 1, 1, 100, 3), Result("c", 1, 1, 1, 100, 3)};
  // All five are reported, though the game-services catalogue from the set-up names only the
  // first: analytics hears of an unlock whether or not the catalogue knows it.
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         R"(LogUnlockAchievement{"id":"achievement_rookie"})",
                         R"(LogUnlockAchievement{"id":"achievement_street_musician"})",
                         R"(LogUnlockAchievement{"id":"achievement_rock_star"})",
                         R"(LogUnlockAchievement{"id":"achievement_human_metronome"})",
                         R"(LogUnlockAchievement{"id":"achievement_star_player"})",
                     }));
  Save().PlayerValues().songsInfo[1].hitrate = {99.5f, 99, 0};
  Save().PlayerValues().songsInfo[1].stars = {2, 2, 2};
  // One song now falls short in hit rate (99.5) and in stars (2), which removes two of the five.
  // The three that depend on scores remain.
  EXPECT_EQ(Check().size(), 3u);
}

TEST_F(AchievementsTest, TheLeaderboardGetsTheTotalScoreAndThePopupOpensTheViews) {
  Save().AddScore(4321);
  PopupGlobalScoresUI popup;
  std::vector<std::string> lines;
  Platform::Log::SetListener([&](Platform::LogLevel, std::string_view line) {
    if (line.starts_with("btn")) lines.emplace_back(line);
  });
  popup.btnSubmitGlobalScores_click();
  popup.btnViewGlobalScores_click();
  popup.btnShowAchievements_click();
  Platform::Log::SetListener(nullptr);
  // Lets the work started by the three buttons finish before the stored file and the open view are
  // examined.
  Settle();
  EXPECT_EQ(lines, (std::vector<std::string>{"btnSubmitGlobalScores_click()", "btnViewGlobalScores_click()",
                                             "btnShowAchievements_click()"}));
  std::ifstream in(dir / "sdk" / "game_services.json");
  // With exceptions turned off, a missing or damaged file gives a value that is not an object, so
  // the next line fails the test and nothing is thrown.
  auto store = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(store.is_object());
  EXPECT_EQ(store["leaderboards"]["leaderboard_best_scores"], 4321);
  // The last view asked for is the one open.
  ASSERT_NE(Platform::GameServicesOverlay::Instance(), nullptr);
  ASSERT_TRUE(Platform::GameServicesOverlay::Instance()->ViewOpen());
  // At least one row must exist, so the view was filled and not merely opened.
  EXPECT_NE(Platform::GameObject::Find("GameServicesOverlay/View/Panel/Row0"), nullptr);
}

TEST_F(ManagersTest, SharingAndLikingOpenTheirAddresses) {
  auto& facebook = Manager<FacebookManager>("FacebookManager");
  facebook.ShareLink();
  facebook.OpenPageToLike();
  // The shared link is one query value, so its ":" and "/" are written as %3A and %2F. The like
  // goes to the web page address.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fstore.example%2Fkovo",
                                              "https://social.example/kovo"}));
}

TEST_F(ManagersTest, ManagersAreSingleAndLiveAcrossScenes) {
  auto& first = Manager<FireBaseManager>("FireBaseManager");
  Manager<FireBaseManager>("FireBaseManager (2)");
  Settle();
  EXPECT_EQ(FireBaseManager::Instance(), &first);
  // The whole second object is gone, not just its component, and the instance is still the first
  // manager.
  EXPECT_EQ(Platform::GameObject::Find("FireBaseManager (2)"), nullptr);
}

}  // namespace
}  // namespace Kovo
