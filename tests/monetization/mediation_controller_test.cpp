// The house banner's settings and its place in a list: MediationController takes the banner's address and
// position from the remote settings' completion (served, missing, malformed, or none at all), writes its log
// lines only when asked, keeps one instance, and puts the "Banner" resource right after the entry at that
// position and nowhere else; the banner opens web addresses only.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "monetization/banner_behavior.h"
#include "monetization/mediation_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "scenes/house_banner.h"
#include "scenes/ui_kit/ui_kit.h"
#include "services/remote_config.h"
#include "services/remote_settings.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/services/services_fixture.h"

namespace Kovo::Testing {
namespace {

// Each test picks what the remote configuration answers, starts the fetch and the controller in
// the order it wants to check, then runs frames until EnableBannerInList turns true, which marks
// the completion as handled.
class MediationControllerTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    Platform::Application::SetContentPath((std::filesystem::path(KOVO_BINARY_DIR) / "content").string());
    RegisterHouseBanner();
    Platform::Log::SetListener([this](Platform::LogLevel, std::string_view line) {
      // Only the controller's own prefix is kept, so lines logged by other parts of the run cannot
      // upset the exact comparisons below.
      if (line.starts_with("GetCountry: ")) logLines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener captures this fixture and has to go before the fixture does; it is cleared
    // first so that nothing logged during the base teardown reaches logLines.
    Platform::Log::SetListener(nullptr);
    ServicesFixture::TearDown();
  }
  // A run whose remote configuration answers `document` (nothing: no address, the fetch fails at once).
  void RunWithRemote(const std::string* document) {
    // Each run starts without the values an earlier one cached.
    StopRun();
    // Without this the cases with absent keys or no address could see the address and position
    // served to an earlier case in the same test.
    std::filesystem::remove(dir / "sdk" / "remote_config.json");
    if (document) {
      server.Serve("/config", KovoTest::Body(*document));
      StartRun({.remoteConfigUrl = server.Url("/config"), .remoteConfigTimeoutSeconds = 2});
    } else {
      StartRun();
    }
  }
  // The flag goes to the component's constructor, so logging is already decided when its first
  // line, Awake, would be written.
  MediationController& Mediation(bool logs = true) {
    return Platform::GameObject::Create("MediationController").AddComponent<MediationController>(logs);
  }
  void StartRemoteConfig() { Platform::GameObject::Create("RemoteConfig").AddComponent<RemoteConfig>(); }
  // A list of `entries` rows under a canvas, asking for the banner after each as the song lists do; the
  // children's names in order.
  std::vector<std::string> List(int entries) {
    // Each call builds a new canvas and parent, so the names returned never include rows or
    // banners of an earlier list.
    Platform::Transform& parent = UiKit::Element("List", UiKit::Canvas("Canvas").transform(),
                                                 UiPlace::Centre({540, 960}, {1000, 1500})).transform();
    // Rows count from 1 like the banner's position, which leaves 0 as a position that no row has.
    for (int i = 1; i <= entries; ++i) {
      UiKit::Element("Entry" + std::to_string(i), parent, UiPlace::Centre({500, 0}, {1000, 210}));
      // Asking while the list is still being built is what places the banner: with position 3 it
      // is added after Entry3 and before Entry4 exists. The call goes through the connection, so a
      // controller must have been made before List is used.
      ListBannerConnection::Get()->CreateBanner(i, parent);
    }
    Settle(1);
    std::vector<std::string> names;
    for (const Platform::Transform* child : parent.Children()) names.push_back(child->gameObject().Name());
    return names;
  }

  KovoTest::LoopbackServer server;
  // Lines pile up over all runs of a test; RunWithRemote does not clear them, so a test that
  // compares a second run clears them itself.
  std::vector<std::string> logLines;
};

// The two keys are read independently: a position that is text, too large for an int (99999999999
// is above 2147483647) or fractional becomes 0, while a good address beside it is still taken. A
// missing address becomes "none".
TEST_F(MediationControllerTest, TakesTheBannerSettingsFromTheRemoteSettingsCompletion) {
  struct Case {
    const char* name;
    std::optional<std::string> document;
    std::string url;
    int order;
  };
  const std::vector<Case> cases = {
      {"served", R"({"BannerURL": "https://kovo.example/news", "BannerOrderInList": 2})", "https://kovo.example/news", 2},
      {"absent keys", R"({"check_vessa": "served"})", "none", 0},
      {"order not a number", R"({"BannerURL": "https://kovo.example/a", "BannerOrderInList": "second"})", "https://kovo.example/a", 0},
      {"order past an int", R"({"BannerOrderInList": 99999999999})", "none", 0},
      {"order with a fraction", R"({"BannerOrderInList": 2.5})", "none", 0},
      {"no remote configuration address", std::nullopt, "none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunWithRemote(c.document ? &*c.document : nullptr);
    StartRemoteConfig();
    MediationController& mediation = Mediation();
    // No frame has run since the controller was made, so the completion cannot have been handled
    // yet.
    EXPECT_FALSE(mediation.EnableBannerInList);
    // The flag turns true even when there was no address to fetch from. It says that the settings
    // completed, not that a banner was served; in those cases position 0 keeps the banner out of
    // the list.
    ASSERT_TRUE(RunUntil([&] { return mediation.EnableBannerInList; }));
    EXPECT_EQ(mediation.BannerURL, c.url);
    EXPECT_EQ(mediation.BannerOrderInList, c.order);
  }
}

TEST_F(MediationControllerTest, WritesItsLogLinesExactlyAndOnlyWhenAsked) {
  const std::string document = R"({"BannerURL": "https://kovo.example/news", "BannerOrderInList": 3})";
  RunWithRemote(&document);
  StartRemoteConfig();
  MediationController& mediation = Mediation();
  ASSERT_TRUE(RunUntil([&] { return mediation.EnableBannerInList; }));
  // Row 1 does not match position 3, so this makes no banner, but the comparison is logged all the
  // same as the last expected line.
  ListBannerConnection::Get()->CreateBanner(1, UiKit::Canvas("Canvas").transform());
  EXPECT_EQ(logLines, (std::vector<std::string>{
                          "GetCountry: Awake",
                          "GetCountry: HandleRemoteSettings wasUpdatedFromServer: True",
                          "GetCountry: HandleRemoteSettings RemsettingsChangedote: True",
                          "GetCountry: HandleRemoteSettings serverResponse: values",
                          "GetCountry: BannerURL Remote: https://kovo.example/news",
                          "GetCountry: BannerOrderInList Remote: 3",
                          "GetCountry: CreateBanner EnableBannerInList True BannerOrderInList 3 == order 1",
                      }));

  logLines.clear();
  RunWithRemote(&document);
  StartRemoteConfig();
  MediationController& quiet = Mediation(/*logs=*/false);
  // Waiting for the flag shows that the settings did arrive in the quiet run, so an empty log
  // means silence and not that nothing happened.
  ASSERT_TRUE(RunUntil([&] { return quiet.EnableBannerInList; }));
  ListBannerConnection::Get()->CreateBanner(1, UiKit::Canvas("Canvas").transform());
  EXPECT_TRUE(logLines.empty());
}

TEST_F(MediationControllerTest, OneThatComesAfterTheFetchStillGetsItsOutcome) {
  const std::string document = R"({"BannerURL": "https://kovo.example/late", "BannerOrderInList": 1})";
  RunWithRemote(&document);
  StartRemoteConfig();
  // The outcome is already recorded before the controller exists, so it cannot hear the completion
  // as it happens and has to be given the stored one.
  ASSERT_TRUE(RunUntil([] { return RemoteSettings::Instance().LastOutcome().has_value(); }));
  MediationController& mediation = Mediation();
  ASSERT_TRUE(RunUntil([&] { return mediation.EnableBannerInList; }));
  EXPECT_EQ(mediation.BannerURL, "https://kovo.example/late");
  EXPECT_EQ(mediation.BannerOrderInList, 1);
}

TEST_F(MediationControllerTest, ADuplicateRemovesItselfAndTheFirstStaysTheList) {
  RunWithRemote(nullptr);
  StartRemoteConfig();
  MediationController& first = Mediation();
  Settle();
  Mediation();
  Settle();
  EXPECT_EQ(MediationController::Instance(), &first);
  EXPECT_EQ(ListBannerConnection::Get(), &first);
  // The duplicate writes no Awake line, so it steps aside before it logs or does its other
  // start-up work.
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "GetCountry: Awake"), 1);
  int alive = 0;
  world->ForEachLoadedScene([&alive](Platform::Scene& scene) {
    // The comparison adds 1 for each root with that name, over every loaded scene, so a duplicate
    // left behind anywhere would make the count 2.
    for (const Platform::GameObject* root : scene.Roots()) alive += root->Name() == "MediationController";
  });
  EXPECT_EQ(alive, 1);
}

TEST_F(MediationControllerTest, PutsTheBannerRightAfterItsEntryOnlyWhenEnabled) {
  const std::string document = R"({"BannerURL": "https://kovo.example/news", "BannerOrderInList": 3})";
  RunWithRemote(&document);
  StartRemoteConfig();
  // The first List call asks for its banners before any frame has run, since it settles only after
  // its rows are built; all four requests therefore meet a controller that is not yet enabled.
  MediationController& mediation = Mediation();
  // Before the remote settings complete there is no banner.
  EXPECT_EQ(List(4), (std::vector<std::string>{"Entry1", "Entry2", "Entry3", "Entry4"}));
  ASSERT_TRUE(RunUntil([&] { return mediation.EnableBannerInList; }));
  EXPECT_EQ(List(5), (std::vector<std::string>{"Entry1", "Entry2", "Entry3", "Banner", "Entry4", "Entry5"}));
  // A list shorter than the position has none.
  EXPECT_EQ(List(2), (std::vector<std::string>{"Entry1", "Entry2"}));
  // The flag is still true here, so only the position keeps the banner away: rows start at 1 and
  // none equals 0.
  mediation.BannerOrderInList = 0;
  EXPECT_EQ(List(3), (std::vector<std::string>{"Entry1", "Entry2", "Entry3"}));

  // The banner made carries the address, stands at its own scale and was counted once.
  mediation.BannerOrderInList = 1;
  Platform::Transform& parent = UiKit::Canvas("Other").transform();
  // The request needs no rows: the order passed in is compared with the position, and the banner
  // becomes the only child of the empty parent.
  mediation.CreateBanner(1, parent);
  ASSERT_EQ(parent.Children().size(), 1u);
  auto* banner = parent.Children()[0]->gameObject().GetComponent<BannerBehavior>();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->URL, "https://kovo.example/news");
  EXPECT_EQ(banner->transform().localScale, (Platform::Vector3{1, 1, 1}));
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "BannerCreated"), 2) << "one in the list of five, one here";
  // Its button opens the address.
  banner->GetComponent<Platform::Button>()->onClick.Raise();
  EXPECT_EQ(opened, std::vector<std::string>{"https://kovo.example/news"});
}

TEST_F(MediationControllerTest, TheBannerOpensWebAddressesOnly) {
  RunWithRemote(nullptr);
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://kovo.example/news", true},
      {"http://kovo.example/news?from=banner#top", true},
      {"HTTPS://Kovo.example/", true},
      {"none", false},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:feedback@kovo.example", false},
      {"https://kovo.example/a b", false},
      {"https://kovo.example/\n--flag", false},
      {" https://kovo.example/", false},
  };
  auto& banner = Platform::GameObject::Create("Banner").AddComponent<BannerBehavior>();
  std::vector<std::string> expected;
  for (const auto& [url, opens] : cases) {
    SCOPED_TRACE(url);
    banner.URL = url;
    EXPECT_EQ(banner.OpenUrl(), opens);
    if (opens) expected.push_back(url);
  }
  EXPECT_EQ(opened, expected);
  const auto events = Events();
  // The click is counted before or regardless of the check, so all 13 cases are counted though
  // only three open.
  EXPECT_EQ(static_cast<size_t>(std::count(events.begin(), events.end(), "ClickOnBanner")), cases.size());
}

}  // namespace
}  // namespace Kovo::Testing
