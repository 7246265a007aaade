// Whole runs of the game in-process, through the shipped scenes and the desktop's services, with a player who
// clicks and presses keys: a new player from the splash to a won tutorial and back to the menu; settings
// chosen on the settings screen in force in the next game; a won song's coins doubled by a watched video.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/connections/remote_config_connection.h"
#include "menus/menu_sounds_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_system.h"
#include "platform/core/prefs.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/vessa/ad_video_overlay.h"
#include "scenes/game_scene.h"
#include "tests/app/game_run_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::KeyCode;

// The folders of the four skins' pictures.
const std::vector<std::string> kSkinFolders = {"classic/", "evolution/", "gold/", "powerful/"};

class WholeRunTest : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    GameScene::Options() = {};
    GameScene::Options().autoplay = true;
  }
  void TearDown() override {
    GameScene::Options() = {};
    GameRunFixture::TearDown();
  }

  // Remote values the run fetches at start, from a file in the data folder.
  void RemoteValues(const std::string& document) {
    const auto path = dataDir / "remote_values.json";
    std::ofstream(path) << document;
    Platform::BuildSettings::Set("remoteConfigUrl", "file://" + path.string());
  }
  static std::optional<std::string> RemoteValue(const char* key) {
    RemoteConfigConnection* remote = RemoteConfigConnection::Get();
    return remote ? remote->RemoteValue(key) : std::nullopt;
  }

  // A new player's first start: the splash, consent, the loading screen, the menu.
  void FirstStartToTheMenu() {
    StartAtTheSplash();
    ASSERT_TRUE(ClickWhenShown("BtnAccept")) << "the consent popup never showed";
    ASSERT_TRUE(ArrivesAt("Menu"));
  }

  // From the menu through the mode selection and the song list into the game with the list's first song.
  void PlayFromTheMenu() {
    ASSERT_TRUE(ClickWhenShown("Canvas/BtnPlay"));
    ASSERT_TRUE(ArrivesAt("ModeSelection"));
    ASSERT_TRUE(ClickWhenShown("Canvas/BtnClassic"));
    ASSERT_TRUE(ArrivesAt("ClassicMusicSelection"));
    ASSERT_TRUE(ClickWhenShown("Row0"));
    ASSERT_TRUE(ClickWhenShown("Canvas/BtnPlay")) << "play waits for the chosen song's audio";
    ASSERT_TRUE(ArrivesAt("GameScene"));
  }

  // The names of the pictures the active scene draws now, in the world and on its canvases.
  std::set<std::string> DrawnPictures() const {
    std::set<std::string> names;
    const Platform::Scene* scene = world->ActiveScene();
    if (!scene) return names;
    for (Platform::GameObject* root : scene->Roots()) {
      std::vector<Platform::SpriteRenderer*> renderers;
      root->GetComponentsInChildren(renderers);
      for (const auto* r : renderers)
        if (r->Enabled() && r->sprite && r->color.a > 0) names.insert(r->sprite->Name());
      std::vector<Platform::Image*> images;
      root->GetComponentsInChildren(images);
      for (const auto* image : images)
        if (image->Enabled() && image->GetSprite()) names.insert(image->GetSprite()->Name());
    }
    return names;
  }

  // What the game shows while it plays for `seconds`: the skin folders its pictures come from, and
  // whether a stage light or the fire left its resting state.
  struct Watched {
    std::set<std::string> skinFolders;
    std::set<std::string> pictures;
    bool effectsPlayed = false;
  };
  Watched WatchTheGame(double seconds) {
    Watched watched;
    const GameSceneParts& parts = GameScene::Last();
    const double end = simulated + seconds;
    while (simulated < end && ActiveScene() == "GameScene") {
      Step();
      for (const Platform::Animator* animator : {parts.leftLight, parts.rightLight, parts.fire}) {
        const std::string state = animator ? animator->CurrentStateName() : "";
        if (!state.empty() && state != "Idle" && state != "Off") watched.effectsPlayed = true;
      }
      for (const std::string& name : DrawnPictures()) {
        for (const std::string& folder : kSkinFolders)
          if (name.rfind(folder, 0) == 0) {
            watched.skinFolders.insert(folder);
            watched.pictures.insert(name.substr(folder.size()));
          }
      }
    }
    return watched;
  }

  // The player's coins as the saved record holds them.
  int SavedCoins() const {
    const nlohmann::json record = SavedRecord();
    return record.is_object() && record["coins"].is_number_integer() ? record["coins"].get<int>() : -1;
  }
};

TEST_F(WholeRunTest, ANewPlayersFirstPlayIsTheTutorialAndFromItsWinTheSongListLeadsBackToTheMenu) {
  RemoteValues(R"({"go_direct_to_tutorial": true})");
  StartServices();
  FirstStartToTheMenu();
  ASSERT_TRUE(RunUntil([] { return RemoteValue("go_direct_to_tutorial") == "true"; }))
      << "the remote values never arrived";
  // The menu music plays, decoded once, off the main loop: the clip the menu's content load holds.
  MenuSoundsController* sounds = MenuSoundsController::Instance();
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(RunUntil([&] { return sounds->audioSourceMusicMenu->isPlaying(); })) << "the menu music never started";
  EXPECT_EQ(sounds->audioSourceMusicMenu->clip(), sounds->musicMenu);
  EXPECT_GE(Platform::ContentSystem::Instance().ReferenceCount("Kovo_2/sounds/music_menu.ogg"), 2);
  EXPECT_NE(sounds->sndBtnClick, nullptr);

  ASSERT_TRUE(Click("Canvas/BtnPlay"));
  ASSERT_TRUE(ArrivesAt("GameScene")) << "the first play goes straight into the tutorial";
  EXPECT_EQ(SessionData::Instance()->selectedTrack.code, "Tutorial_Song");
  ASSERT_TRUE(ArrivesAt("LevelWon")) << "the autoplayed tutorial is won";
  EXPECT_EQ(SessionData::Instance()->songWinStars, 3);

  ASSERT_TRUE(ClickWhenShown("BtnCollect")) << "the won coins are handed over";
  ASSERT_TRUE(ClickWhenShown("BtnMenu"));
  ASSERT_TRUE(ArrivesAt("ClassicMusicSelection"));
  ASSERT_TRUE(ClickWhenShown("Canvas/BtnBack"));
  ASSERT_TRUE(ArrivesAt("ModeSelection"));
  ASSERT_TRUE(ClickWhenShown("Canvas/BtnMenu"));
  ASSERT_TRUE(ArrivesAt("Menu"));

  // The first start and every change into or out of the game pass through the loading screen.
  EXPECT_EQ(scenes, (std::vector<std::string>{"SplashOrbelin", "Loading", "Menu", "Loading", "GameScene", "Loading",
                                              "LevelWon", "ClassicMusicSelection", "ModeSelection", "Menu"}));
  EXPECT_EQ(Platform::Prefs::GetInt("SongsFinished", 0), 1);
  // With a song finished, the play button leads to the mode selection, not to the tutorial again.
  ASSERT_TRUE(ClickWhenShown("Canvas/BtnPlay"));
  EXPECT_TRUE(ArrivesAt("ModeSelection"));

  const nlohmann::json record = SavedRecord();
  EXPECT_GT(record["coins"].get<int>(), 0);
  bool tutorialRecorded = false;
  for (const auto& song : record["songsInfo"])
    if (song["code"] == "Tutorial_Song") tutorialRecorded = true;
  EXPECT_TRUE(tutorialRecorded) << record.dump();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WholeRunTest, SettingsChosenByClicksAreSavedAndInForceInTheNextGame) {
  struct Case {
    bool changeSettings;
    const char* skinFolder;
    bool effects;
  };
  for (const Case c : {Case{false, "classic/", true}, Case{true, "gold/", false}}) {
    SCOPED_TRACE(c.changeSettings ? "effects off and skin 2" : "the settings as they come");
    TearDown();
    SetUp();
    StartServices();
    FirstStartToTheMenu();
    if (c.changeSettings) {
      ASSERT_TRUE(ClickWhenShown("Canvas/BtnSettings"));
      ASSERT_TRUE(ArrivesAt("Settings"));
      ASSERT_TRUE(ClickWhenShown("Canvas/Effects/Switch"));
      ASSERT_TRUE(Click("Canvas/BtnRight"));
      ASSERT_TRUE(Click("Canvas/BtnRight"));
      const nlohmann::json record = SavedRecord();
      EXPECT_EQ(record["effectsEnabled"], false);
      EXPECT_EQ(record["skynSelected"], 2);
      ASSERT_TRUE(Click("Canvas/BtnBack"));
      ASSERT_TRUE(ArrivesAt("Menu"));
    }
    PlayFromTheMenu();
    const Watched watched = WatchTheGame(30);
    EXPECT_EQ(watched.skinFolders, std::set<std::string>{c.skinFolder});
    for (const char* picture : {"note_0", "button_0", "button_1", "button_2", "gameHud"})
      EXPECT_TRUE(watched.pictures.count(picture)) << picture << " is not drawn from " << c.skinFolder;
    EXPECT_EQ(watched.effectsPlayed, c.effects);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

class DoubledCoinsTest : public WholeRunTest {
 protected:
  void SetUp() override {
    WholeRunTest::SetUp();
    // Every video fills at once and can be closed early after a moment.
    Platform::BuildSettings::Set(Platform::VessaSdk::kAdNetworkListSetting, "fill=1,load=0.1,video=2,close=0.5");
    StartServices();
  }
  static bool VideoShowing() {
    return Platform::AdVideoOverlay::Instance() && Platform::AdVideoOverlay::Instance()->Showing();
  }
};

TEST_F(DoubledCoinsTest, AWatchedVideoDoublesTheWonCoinsInTheSavedRecordAndADeclinedOnePaysThemOnce) {
  struct Case {
    bool watch;
    int paidTimes;
  };
  for (const Case c : {Case{true, 2}, Case{false, 1}}) {
    SCOPED_TRACE(c.watch ? "watched" : "closed early");
    TearDown();
    SetUp();
    FirstStartToTheMenu();
    PlayFromTheMenu();
    ASSERT_TRUE(ArrivesAt("LevelWon"));
    const int won = SessionData::Instance()->songWinCoins;
    ASSERT_GT(won, 0);
    ASSERT_TRUE(RunUntil([] { return Shows("BtnDouble"); })) << "a filled video offers the doubling";
    EXPECT_EQ(SavedCoins(), won) << "the win pays once before any video";

    ASSERT_TRUE(ClickWhenShown("BtnDouble"));
    ASSERT_TRUE(RunUntil(&VideoShowing));
    EXPECT_FALSE(Platform::AdVideoOverlay::Instance()->Headline().empty()) << "the video advertises a song";
    EXPECT_EQ(SavedCoins(), won) << "nothing more is paid while the video runs";
    if (!c.watch) {
      ASSERT_TRUE(RunUntil([] { return Platform::AdVideoOverlay::Instance()->CloseButtonShown(); }));
      PressKey(KeyCode::Escape);
    }
    ASSERT_TRUE(RunUntil([] { return !VideoShowing(); }));
    Run(1);
    EXPECT_EQ(SavedCoins(), won * c.paidTimes);
    if (Shows("BtnCollect")) {
      ASSERT_TRUE(Click("BtnCollect"));
      Run(1);
    }
    EXPECT_EQ(SavedCoins(), won * c.paidTimes) << "collecting after the video pays nothing more";
    EXPECT_EQ(SaveData::Instance()->GetCoins(), won * c.paidTimes);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

}  // namespace
}  // namespace Kovo::Testing
