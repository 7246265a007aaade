// Game services on the desktop: sign-in succeeds, unlocks and scores are checked against the catalogue
// and kept in the SDK's file across runs, a new unlock shows the services' banner once, and the
// achievements and leaderboards views open above the game until closed.
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/android/java_class.h"
#include "platform/input/input_event.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/vessa/game_services_overlay.h"
#include "tests/platform/vessa/sdk_fixture.h"

namespace Platform {
namespace {

using KovoTest::RecordingListener;

// Calls the facade by its Java class name, as static methods, and looks for the results in three
// places: the recording listener, the overlay's banner and view, and the JSON file on disk. SetUp
// starts the SDK with the catalogue below and hands the listener to Init before a test makes its
// own calls. The calls only set work going, so a test lets it finish with Settle before it checks
// anything. The file is what links one run of the SDK with the next.
constexpr const char* kClass = "com.orbelin.vessa.gps.GPSFacade";
// A name may be a map of languages or one plain text: "rookie" gives "Rookie" or "Débutant", while
// "star" has a single form. The entry without an id must be left out, so the view lists two
// achievements and not three.
constexpr const char* kCatalogue = R"({
  "achievements": [
    {"id": "rookie", "name": {"en": "Rookie", "fr": "Débutant"}, "description": {"en": "Win every song on Easy"}},
    {"id": "star", "name": "Star player", "description": "Three stars everywhere"},
    {"name": "no id"}
  ],
  "leaderboards": [{"id": "best", "name": {"en": "Best scores", "fr": "Meilleurs scores"}}]
})";

class GameServicesStandInTest : public KovoTest::SdkFixture {
 protected:
  void SetUp() override {
    SdkFixture::SetUp();
    // Set before the SDK starts, so that the English texts expected below do not depend on the
    // machine's own language.
    Application::SetSystemLanguage("English");
    StartSdk({.gameServicesCatalogue = kCatalogue});
    listener = std::make_shared<RecordingListener>("com.orbelin.vessa.gps.GPSFacadeListener");
    Call("Init", {JavaValue(Activity()), JavaValue(std::static_pointer_cast<JavaObject>(listener))});
  }
  void TearDown() override {
    Application::SetSystemLanguage("");
    SdkFixture::TearDown();
  }
  void Call(const char* method, std::initializer_list<JavaValue> args = {}) { JavaClass(kClass).CallStatic(method, args); }
  // Reads the file anew on each call, so the checks see what has reached the disk. A missing or
  // broken file gives a discarded value instead of a parse exception; indexing that by key throws,
  // so a test cannot pass on it.
  nlohmann::json Store() const {
    std::ifstream in(dir / "sdk" / "game_services.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  GameServicesOverlay& Overlay() {
    EXPECT_NE(GameServicesOverlay::Instance(), nullptr);
    return *GameServicesOverlay::Instance();
  }
  // The texts of the open view, in drawing order.
  std::vector<std::string> ViewTexts() {
    std::vector<std::string> texts;
    // A std::function, because the lambda has to call itself. It takes an object's own label
    // before those of its children.
    std::function<void(Transform&)> walk = [&](Transform& t) {
      if (auto* label = t.gameObject().GetComponent<Label>()) texts.push_back(label->Text());
      for (Transform* child : t.Children()) walk(*child);
    };
    if (auto* view = Overlay().ViewObject()) walk(view->transform());
    return texts;
  }
  std::shared_ptr<RecordingListener> listener;
};

TEST_F(GameServicesStandInTest, SignInSucceedsOnTheSdksThread) {
  Call("SignIn");
  Settle();
  EXPECT_EQ(listener->Calls(), std::vector<std::string>{"onConnected()"});
  EXPECT_TRUE(listener->AllOffTheMainThread());
}

TEST_F(GameServicesStandInTest, ANewUnlockIsKeptAndShowsTheBannerOnce) {
  Call("UnlockAchievement", {JavaValue("rookie")});
  Settle();
  EXPECT_TRUE(Overlay().BannerShowing());
  EXPECT_EQ(Overlay().BannerName(), "Rookie");
  EXPECT_TRUE(Store()["achievements"].contains("rookie"));
  // The banner goes after its time.
  RunUntil([&] { return !Overlay().BannerShowing(); }, 1);
  // At most 240 steps of 1/60 second, which is four seconds of game time however fast the machine
  // runs them.
  for (int i = 0; i < 240 && Overlay().BannerShowing(); ++i) world->RunFrame(1.0 / 60);
  EXPECT_FALSE(Overlay().BannerShowing());

  Call("UnlockAchievement", {JavaValue("rookie")});  // unlocked before: nothing shows
  Call("UnlockAchievement", {JavaValue("unknown")});  // not in the catalogue: nothing is kept
  Settle();
  EXPECT_FALSE(Overlay().BannerShowing());
  EXPECT_EQ(Store()["achievements"].size(), 1u);

  // Kept across runs.
  VessaSdk::Stop();
  // Init is not called again: the unlocks below need only the catalogue and the stored file.
  StartSdk({.gameServicesCatalogue = kCatalogue});
  Call("UnlockAchievement", {JavaValue("rookie")});
  Call("UnlockAchievement", {JavaValue("star")});
  Settle();
  EXPECT_EQ(Overlay().BannerName(), "Star player");
  EXPECT_EQ(Store()["achievements"].size(), 2u);
}

TEST_F(GameServicesStandInTest, TheLeaderboardKeepsTheBestScore) {
  Call("SendScoreToLeaderboard", {JavaValue("best"), JavaValue(std::int64_t{1200})});
  // The lower score comes second, so keeping the latest instead of the best would leave 800.
  Call("SendScoreToLeaderboard", {JavaValue("best"), JavaValue(std::int64_t{800})});
  Call("SendScoreToLeaderboard", {JavaValue("other"), JavaValue(std::int64_t{5})});
  Settle();
  // Comparing the whole object also shows that "other", which the catalogue lacks, was not stored.
  EXPECT_EQ(Store()["leaderboards"], nlohmann::json({{"best", 1200}}));
  Call("ShowLeaderboards");
  Settle();
  EXPECT_EQ(ViewTexts(), (std::vector<std::string>{"Leaderboards", "Best scores", "Your best: 1200", "1200", "Close"}));
}

TEST_F(GameServicesStandInTest, TheAchievementsViewListsTheCatalogueAndClosesByButtonOrBackKey) {
  // One of the two is unlocked, so the view has to show both states.
  Call("UnlockAchievement", {JavaValue("star")});
  Call("ShowAchievements");
  Settle();
  ASSERT_TRUE(Overlay().ViewOpen());
  EXPECT_EQ(ViewTexts(), (std::vector<std::string>{"Achievements", "Rookie", "Win every song on Easy", "Locked", "Star player",
                                                   "Three stars everywhere", "Unlocked", "Close"}));
  input->Script().PressKey(KeyCode::Escape);
  Settle();
  EXPECT_FALSE(Overlay().ViewOpen());

  Call("ShowAchievements");
  Settle();
  ASSERT_TRUE(Overlay().ViewOpen());
  // Found by its path in the scene: renaming an object along it breaks this test.
  auto* close = GameObject::Find("GameServicesOverlay/View/Panel/Close");
  ASSERT_NE(close, nullptr);
  close->GetComponent<Button>()->Press();
  Settle();
  EXPECT_FALSE(Overlay().ViewOpen());
}

TEST_F(GameServicesStandInTest, TheServicesSpeakTheDevicesLanguage) {
  // The SDK is already running in English here, so the texts must be chosen when they are shown
  // and not at the start.
  Application::SetSystemLanguage("French");
  Call("UnlockAchievement", {JavaValue("rookie")});
  Call("ShowLeaderboards");
  Settle();
  EXPECT_EQ(Overlay().BannerName(), "Débutant");
  // No score was sent, so "Aucun score" and "-" take the places that "Your best: 1200" and "1200"
  // have in the English test.
  EXPECT_EQ(ViewTexts(), (std::vector<std::string>{"Classements", "Meilleurs scores", "Aucun score", "-", "Fermer"}));
}

}  // namespace
}  // namespace Platform
