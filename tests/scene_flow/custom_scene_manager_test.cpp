// The one scene-change path: requests one at a time, the scene being left without input, the next scene's
// content loaded before it and released after it, the way through the loading scene, and the post-game
// video decision made when the game scene is left.
#include "scene_flow/custom_scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "data/session_data.h"
#include "platform/content/text_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/event_system.h"
#include "songs/addressable_loader_controller.h"
#include "tests/common/connection_fakes.h"
#include "tests/platform/content/content_fixture.h"

namespace Kovo {
namespace {

using Platform::GameObject;
using Platform::SceneManager;

// The loading screen as far as the flow sees it: once started, it asks for the scene it stands for.
class LoadingScreenStandIn : public Platform::Component {
 protected:
  void Start() override { CustomSceneManager::Instance()->ChangeScene(SessionData::Instance()->SceneToLoad); }
};

class SceneFlowTest : public KovoTest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    AddLocal("menu", "title.txt", "Kovo", "Kovo_2/Menu/title.txt", "text");
    Start();
    for (const char* name : {"Menu", "Settings", "GameScene", "LevelWon", "GameOver"}) {
      SceneManager::Register(name, [this, name](Platform::Scene&) {
        GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
        // What the scene's components would find of their content when they are built.
        AddressableLoaderController* loader = AddressableLoaderController::Instance();
        if (std::string(name) == "Menu" && loader) menuTitleAtBuild = loader->GetAddressable<Platform::TextAsset>("Menu/title.txt");
      });
    }
    SceneManager::Register(CustomSceneManager::kLoadingScene,
                           [](Platform::Scene&) { GameObject::Create("Loading").AddComponent<LoadingScreenStandIn>(); });
    loaded = SceneManager::Instance().SceneLoaded.Subscribe([this](const std::string& scene) { visited.push_back(scene); });

    {
      // The loader reads its per-scene lists when it wakes, at the next frame.
      Platform::World::ConstructionScope scope(world);
      session = &GameObject::Create("SessionData").AddComponent<SessionData>();
      auto& loader = GameObject::Create("AddressableLoaderController").AddComponent<AddressableLoaderController>();
      loader.m_SceneDependences.m_scenes = {{"Menu", {"Menu/title.txt"}}, {"Settings", {}}, {"GameScene", {}}};
      GameObject::Create("CustomSceneManager").AddComponent<CustomSceneManager>();
    }
    world.RunFrame(1.0 / 60);
    ASSERT_NE(CustomSceneManager::Instance(), nullptr);
  }

  CustomSceneManager& Flow() { return *CustomSceneManager::Instance(); }
  std::string Active() const { return world.ActiveScene() ? world.ActiveScene()->Name() : ""; }
  // Runs frames until no change is under way and nothing loads.
  bool Settle() {
    return KovoTest::RunFramesUntil(world, [&] {
      return !Flow().DuringChangeScreen() && !SceneManager::Instance().IsLoading();
    });
  }
  // Changes to `scene` and returns the scenes activated on the way.
  std::vector<std::string> Go(const std::string& scene) {
    visited.clear();
    EXPECT_TRUE(Flow().ChangeScene(scene)) << scene;
    EXPECT_TRUE(Settle()) << scene;
    EXPECT_EQ(Active(), scene);
    return visited;
  }
  // Reaches the game scene, as a song starts, and clears the record of the way there.
  void InTheGame() {
    Go("Menu");
    Go("GameScene");
    visited.clear();
  }

  SessionData* session = nullptr;
  KovoTesting::FakeAnalytics analytics;
  KovoTesting::FakeRemoteConfig remote;
  std::shared_ptr<Platform::TextAsset> menuTitleAtBuild;
  std::vector<std::string> visited;
  Platform::Subscription loaded;
};

TEST_F(SceneFlowTest, TheProgressReachesOneOncePerLoadJustBeforeTheSceneIsLetIn) {
  std::vector<std::pair<float, std::string>> reports;  // each value with the scene active when it came
  auto progress = Flow().OnProgressChange.Subscribe([&](float value) { reports.emplace_back(value, Active()); });
  // The first change passes through the loading scene: two loads, each ending at 1 before its scene is in.
  Go("Menu");
  std::vector<std::string> completions;
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].first, 0.0f);
    EXPECT_LE(reports[i].first, 1.0f);
    if (i > 0 && reports[i].first < reports[i - 1].first) {
      EXPECT_EQ(reports[i - 1].first, 1.0f) << "a load's progress only grows";
    }
    if (reports[i].first == 1.0f) completions.push_back(reports[i].second);
  }
  // At each 1 the scene before is still the active one: the loaded scene is held until then.
  EXPECT_EQ(completions, (std::vector<std::string>{"Untitled", "Loading"}));
  reports.clear();
  Go("Settings");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.first == 1.0f; }), 1);
  EXPECT_EQ(reports.back(), (std::pair<float, std::string>{1.0f, "Menu"}));
}

TEST_F(SceneFlowTest, OneChangeAtATimeAndAnUnknownSceneChangesNothing) {
  ASSERT_TRUE(SceneManager::Instance().LoadSceneAsync("Settings"));
  EXPECT_FALSE(Flow().ChangeScene("Menu")) << "dropped: a load started elsewhere is under way";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Active(), "Settings");

  // Two requests in one frame: only the first takes effect.
  EXPECT_TRUE(Flow().ChangeScene("Menu"));
  EXPECT_FALSE(Flow().ChangeScene("GameScene"));
  EXPECT_EQ(session->SceneToLoad, "Menu");
  EXPECT_EQ(Flow().previousScreen(), "Settings");
  EXPECT_EQ(Flow().actualScreen(), "Menu");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Active(), "Menu");
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(Active(), "Menu");

  // An unknown scene: nothing is under way afterwards and the scene keeps its input.
  EXPECT_FALSE(Flow().ChangeScene("NoSuchScene"));
  EXPECT_FALSE(Flow().DuringChangeScreen());
  EXPECT_EQ(Flow().actualScreen(), "Menu");
  EXPECT_EQ(session->SceneToLoad, "Menu");
  EXPECT_NE(world.ActiveScene()->FindByName("EventSystem"), nullptr);
  EXPECT_EQ(Go("Settings"), std::vector<std::string>{"Settings"});
}

TEST_F(SceneFlowTest, TheSceneBeingLeftGetsNoMoreInput) {
  Go("Menu");
  GameObject* events = world.ActiveScene()->FindByName("EventSystem");
  ASSERT_NE(events, nullptr);
  ASSERT_TRUE(Flow().ChangeScene("Settings"));
  EXPECT_FALSE(events->ActiveSelf());
  ASSERT_TRUE(Settle());
  // The next scene brings its own, enabled.
  EXPECT_NE(world.ActiveScene()->FindByName("EventSystem"), nullptr);
}

TEST_F(SceneFlowTest, TheContentOfASceneIsLoadedBeforeItAndReleasedAfterIt) {
  Go("Menu");
  ASSERT_NE(menuTitleAtBuild, nullptr) << "the menu's content was not there when the menu was built";
  EXPECT_EQ(menuTitleAtBuild->text(), "Kovo");
  const auto* menuContent = AddressableLoaderController::Instance()->SceneAddressables("Menu");
  ASSERT_NE(menuContent, nullptr);
  EXPECT_EQ(menuContent->size(), 1u);
  // The menu again, over itself: the content just loaded for the new one stays.
  Go("Menu");
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(menuContent->size(), 1u);
  Go("Settings");
  ASSERT_TRUE(KovoTest::RunFramesUntil(world, [&] { return menuContent->empty(); }, 2))
      << "the menu's content outlived the menu";
}

TEST_F(SceneFlowTest, TheFirstChangeTheGameAndEveryWayOutOfItPassThroughTheLoadingScene) {
  const std::vector<std::string> throughLoading = {"Loading", "Menu"};
  EXPECT_EQ(Go("Menu"), throughLoading) << "the first change of the run";
  EXPECT_FALSE(Flow().LoadingMainMenuForFirstTime());
  EXPECT_EQ(Go("Settings"), std::vector<std::string>{"Settings"});
  EXPECT_EQ(Go("Menu"), std::vector<std::string>{"Menu"});
  EXPECT_EQ(Go("GameScene"), (std::vector<std::string>{"Loading", "GameScene"}));
  EXPECT_EQ(Go("GameOver"), (std::vector<std::string>{"Loading", "GameOver"})) << "a lost song";
  EXPECT_FALSE(Flow().ShowInterAfterGame()) << "spent on the way";
  EXPECT_EQ(Go("GameScene"), (std::vector<std::string>{"Loading", "GameScene"})) << "restart";
  EXPECT_EQ(Go("Menu"), (std::vector<std::string>{"Loading", "Menu"})) << "leaving the game for the menu";
}

TEST_F(SceneFlowTest, AWonSongPassesThroughTheLoadingSceneByTheRemoteValuesAndThePreGameVideo) {
  struct Case {
    const char* what;
    bool interPostGame, rewardedInterPostGame, earned;
    bool throughLoading;
  };
  const Case cases[] = {
      {"defaults", true, false, false, true},
      {"coins doubled before the song", true, false, true, false},
      {"no interstitial after a game", false, false, false, false},
      {"the rewarded interstitial is offered instead", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remote.values["inter_post_game"] = c.interPostGame ? "true" : "false";
    remote.values["rewarded_inter_post_game"] = c.rewardedInterPostGame ? "true" : "false";
    InTheGame();
    session->isInterRewardedEarned = c.earned;
    session->showRewardedInterPostGameRandom = true;  // left from an earlier song
    ASSERT_TRUE(Flow().ChangeScene("LevelWon"));
    EXPECT_EQ(Flow().ShowInterAfterGame(), c.throughLoading);
    EXPECT_FALSE(session->showRewardedInterPostGameRandom) << "no draw without the remote switch";
    ASSERT_TRUE(Settle());
    const std::vector<std::string> expected =
        c.throughLoading ? std::vector<std::string>{"Loading", "LevelWon"} : std::vector<std::string>{"LevelWon"};
    EXPECT_EQ(visited, expected);
  }
  EXPECT_TRUE(analytics.events.empty()) << "no draw is logged without the remote switch";
}

TEST_F(SceneFlowTest, TheRandomDrawForTheRewardedOfferIsLoggedAndKeptInTheSession) {
  remote.values["rewarded_inter_post_game_random"] = "true";
  // The draw follows the clock; whichever way it falls, the session, the event and the route agree.
  for (int song = 0; song < 6; ++song) {
    InTheGame();
    analytics.events.clear();
    ASSERT_TRUE(Flow().ChangeScene("LevelWon"));
    const bool drawn = session->showRewardedInterPostGameRandom;
    const std::string logged = std::string("rewarded_inter_random show_rewarded_inter=") + (drawn ? "True" : "False");
    EXPECT_EQ(analytics.events, std::vector<std::string>{logged});
    // A drawn offer replaces the interstitial; an undrawn one leaves the interstitial due.
    EXPECT_EQ(Flow().ShowInterAfterGame(), !drawn);
    ASSERT_TRUE(Settle());
  }
}

TEST_F(SceneFlowTest, ASecondManagerRemovesItselfAndTheFirstStaysConnected) {
  CustomSceneManager* first = CustomSceneManager::Instance();
  GameObject& second = GameObject::Create("CustomSceneManager");
  second.AddComponent<CustomSceneManager>();
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(CustomSceneManager::Instance(), first);
  EXPECT_EQ(SceneFlowConnection::Get(), first);
  EXPECT_EQ(GameObject::Find("CustomSceneManager"), &first->gameObject()) << "the second one is gone";
  EXPECT_EQ(Go("Menu").back(), "Menu");
}

}  // namespace
}  // namespace Kovo
