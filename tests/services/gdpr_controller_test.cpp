// Consent before play against a loopback endpoint: the popup shows unless the endpoint clearly places the
// request outside the area; an acceptance (new, stored, or the older edition's) lets the game go on once
// the content system is ready, and revoking forgets it and quits.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/utf8.h"
#include "services/gdpr_controller.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/services/services_fixture.h"

namespace Kovo {
namespace {

using Platform::Prefs;

// Splash builds a controller, RunCheck drives it until it settles, and NextStart imitates closing
// and reopening the game. The members below are what the controller's hooks read and write.
class GdprControllerTest : public Testing::ServicesFixture {
 protected:
  // The splash scene's controller with its popup, against `url`.
  GdprController& Splash(const std::string& url) {
    auto& object = Platform::GameObject::Create("GdprController");
    popup = &Platform::GameObject::Create("Popup", &object.transform());
    // The scope lasts until the return, so the address, the popup and both hooks are set while it
    // is still open.
    Platform::World::ConstructionScope scope(*world);
    auto& gdpr = object.AddComponent<GdprController>();
    gdpr.UrlGoogleService = url;
    gdpr.popupContainer = popup;
    // Reads the fixture's flag at every call, so a test can make the content ready after the
    // controller exists.
    gdpr.contentReady = [this] { return contentReady; };
    // Starts again from zero, so a second Splash counts only the acceptances of its own start.
    accepted = 0;
    subscription = gdpr.onConcentAccepted.Subscribe([this] { ++accepted; });
    return gdpr;
  }
  // Runs frames until the controller has nothing more to do on its own.
  void RunCheck(GdprController& gdpr) { ASSERT_TRUE(RunUntil([&] { return gdpr.Settled(); }, 5)); }
  // Saving before the new run and reloading after it means that only what reached the preferences
  // file carries over.
  void NextStart() {
    Prefs::Save();
    StartRun();
    Prefs::Reload();
  }

  KovoTest::LoopbackServer server;
  Platform::GameObject* popup = nullptr;
  bool contentReady = true;
  int accepted = 0;
  Platform::Subscription subscription;
};

// Nothing listens on the chosen port, so the request fails at once. The area key must stay absent
// rather than hold a guess, and an unknown area keeps the settings button visible.
TEST_F(GdprControllerTest, WithoutNetworkThePopupShowsAndTheAreaStaysUnknown) {
  auto& gdpr = Splash("http://127.0.0.1:" + std::to_string(KovoTest::ClosedPort()) + "/region");
  EXPECT_FALSE(popup->ActiveSelf());  // hidden while the check runs
  RunCheck(gdpr);
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_FALSE(Prefs::HasKey(GdprController::kIsEuKey));
  EXPECT_TRUE(GdprController::ShouldIShowGDPRButtonInSettings());
  EXPECT_EQ(accepted, 0);
}

TEST_F(GdprControllerTest, OutsideTheAreaTheGameGoesOnOnceContentIsReadyAndAsksAgainNextStart) {
  server.Serve("/region", KovoTest::Body(R"({"is_request_in_eea_or_unknown": false})"));
  contentReady = false;
  auto& gdpr = Splash(server.Url("/region"));
  // Waits for the stored answer and not for Settled, because the controller still has to wait for
  // the content at this point.
  ASSERT_TRUE(RunUntil([] { return Prefs::HasKey(GdprController::kIsEuKey); }, 5));
  EXPECT_EQ(Prefs::GetInt(GdprController::kIsEuKey), 0);
  Settle(5);
  EXPECT_EQ(accepted, 0);  // the content is not ready yet
  contentReady = true;
  RunCheck(gdpr);
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_FALSE(GdprController::ShouldIShowGDPRButtonInSettings());

  NextStart();
  auto& again = Splash(server.Url("/region"));
  RunCheck(again);
  // Being outside the area is stored but does not replace the check: the second start sends a
  // second request. The acceptance count is 1 again because Splash reset it.
  EXPECT_EQ(server.RequestCount("/region"), 2u);
  EXPECT_EQ(accepted, 1);
}

// The extra "other" field in the answer must not disturb the reading of the one that matters.
TEST_F(GdprControllerTest, InsideTheAreaTheAcceptanceIsKeptAndTheNextStartSkipsTheRequest) {
  server.Serve("/region", KovoTest::Body(R"({"is_request_in_eea_or_unknown": true, "other": 1})"));
  auto& gdpr = Splash(server.Url("/region"));
  RunCheck(gdpr);
  EXPECT_EQ(Prefs::GetInt(GdprController::kIsEuKey), 1);
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_EQ(accepted, 0);
  gdpr.AcceptAndPlay_Click();
  RunCheck(gdpr);
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt(GdprController::kAcceptedKey), 1);

  NextStart();
  auto& again = Splash(server.Url("/region"));
  RunCheck(again);
  EXPECT_EQ(accepted, 1);
  // Still the single request of the first start: the stored acceptance is enough to go on.
  EXPECT_EQ(server.RequestCount("/region"), 1u);
  EXPECT_TRUE(GdprController::ShouldIShowGDPRButtonInSettings());
}

// Each answer is unusable in its own way: an error page, JSON that breaks off, a string in place
// of a boolean, a list, raw bytes, a late answer and, for the empty path, no address at all. All
// must end with the popup shown and no area stored.
TEST_F(GdprControllerTest, AnswersThatTellNothingShowThePopup) {
  server.Serve("/html404", KovoTest::Status(404, "<html><body>Not Found</body></html>"));
  server.Serve("/garbage", KovoTest::Body("{\"is_request_in_eea_or_unknown\": fal"));
  server.Serve("/text", KovoTest::Body(R"({"is_request_in_eea_or_unknown": "false"})"));
  server.Serve("/list", KovoTest::Body(R"([false])"));
  // The length is given because the first byte is zero, and without it the string would be empty.
  server.Serve("/binary", KovoTest::Body(std::string("\0\xff\xfe{", 4)));
  // The body would place the request outside the area if it were waited for, so the popup shows
  // that the time-out came first.
  server.Serve("/slow", KovoTest::Slow(R"({"is_request_in_eea_or_unknown": false})", 3));
  for (const char* path : {"/html404", "/garbage", "/text", "/list", "/binary", "/slow", ""}) {
    const auto start = std::chrono::steady_clock::now();
    auto& gdpr = Splash(*path ? server.Url(path) : std::string());
    RunCheck(gdpr);
    EXPECT_TRUE(popup->ActiveSelf()) << path;
    EXPECT_FALSE(Prefs::HasKey(GdprController::kIsEuKey)) << path;
    EXPECT_EQ(accepted, 0) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500)) << path;  // the 1-second time-out
    // Removes this controller before the next one is made, so that two are not at work in the same
    // world.
    Platform::GameObject::Destroy(&gdpr.gameObject());
    Settle(1);
  }
}

TEST_F(GdprControllerTest, AnAnswerGoesIntoTheLogAsOneBoundedPrintableLine) {
  // By itself this answer would let the game go on. The popup in both cases therefore shows that
  // the text in front of it, or the excess length, made it unusable.
  const std::string answer = R"({"is_request_in_eea_or_unknown": false})";
  server.Serve("/escapes", KovoTest::Body("\x1B[2J\r\nforged log line\xFF " + answer));
  // Far longer than any real answer: it is cut off at the transfer and tells nothing.
  server.Serve("/huge", KovoTest::Body(answer + std::string(ConsentAnswer::kMaximumBytes, ' ')));
  std::vector<std::string> lines;
  Platform::Log::SetListener([&](Platform::LogLevel, std::string_view line) {
    if (line.find("eu web:") != std::string_view::npos) lines.emplace_back(line);
  });
  for (const char* path : {"/escapes", "/huge"}) {
    lines.clear();
    auto& gdpr = Splash(server.Url(path));
    RunCheck(gdpr);
    EXPECT_TRUE(popup->ActiveSelf()) << path;
    EXPECT_EQ(accepted, 0) << path;
    // Exactly one line, although the first body contains a line break followed by text posing as a
    // log line.
    ASSERT_EQ(lines.size(), 1u) << path;
    EXPECT_TRUE(Platform::Utf8::IsValid(lines[0])) << path;
    // The 64 bytes leave room for the line's own words around the quoted part of the answer.
    EXPECT_LE(lines[0].size(), ConsentAnswer::kLoggedBytes + 64) << path;
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be -61 and
    // count as below 0x20.
    for (unsigned char c : lines[0]) EXPECT_FALSE(c < 0x20 || c == 0x7F) << path;
    Platform::GameObject::Destroy(&gdpr.gameObject());
    Settle(1);
  }
  Platform::Log::SetListener(nullptr);
}

// The older consent must be copied to the current key, and it must be found before any request
// goes out.
TEST_F(GdprControllerTest, TheOlderEditionsConsentCountsAndNoRequestIsMade) {
  std::filesystem::create_directories(dir / "android" / "shared_prefs");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // controller looks for it.
  std::ofstream(dir / "android" / "shared_prefs" / "ConsentSDK.json") << R"({"consentAccepted": true})";
  server.Serve("/region", KovoTest::Body(R"({"is_request_in_eea_or_unknown": true})"));
  auto& gdpr = Splash(server.Url("/region"));
  RunCheck(gdpr);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(Prefs::GetInt(GdprController::kAcceptedKey), 1);
  EXPECT_EQ(server.RequestCount("/region"), 0u);
  EXPECT_TRUE(GdprController::IsConsentAcceptedLegacy());
  // A damaged file of the older edition reads as no consent.
  std::ofstream(dir / "android" / "shared_prefs" / "ConsentSDK.json") << "{\"consentAccepted\": tr";
  EXPECT_FALSE(GdprController::IsConsentAcceptedLegacy());
}

TEST_F(GdprControllerTest, RevokingForgetsBothKeysAndQuits) {
  Prefs::SetInt(GdprController::kAcceptedKey, 1);
  Prefs::SetInt(GdprController::kIsEuKey, 0);
  RevokeConsentPopupController revoke;
  revoke.RevokeConsent_click();
  EXPECT_FALSE(Prefs::HasKey(GdprController::kAcceptedKey));
  EXPECT_FALSE(Prefs::HasKey(GdprController::kIsEuKey));
  EXPECT_TRUE(Platform::Application::QuitRequested());
  // Reading the file again shows that the removal was saved and not only made in memory.
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey(GdprController::kAcceptedKey));
}

// The button is hidden in one combination only: area stored as 0 and no acceptance. With {0, 1} it
// shows, because there is an acceptance to revoke.
TEST_F(GdprControllerTest, TheSettingsButtonShowsUnlessKnownOutsideAndNotAccepted) {
  const struct {
    int isEu;  // -2: absent
    int accepted;
    bool shown;
  } cases[] = {{-2, 0, true}, {1, 0, true}, {0, 0, false}, {0, 1, true}, {1, 1, true}, {-2, 1, true}};
  for (const auto& c : cases) {
    Prefs::DeleteAll();
    // -2 is this table's own mark for a missing key and is never stored.
    if (c.isEu != -2) Prefs::SetInt(GdprController::kIsEuKey, c.isEu);
    Prefs::SetInt(GdprController::kAcceptedKey, c.accepted);
    EXPECT_EQ(GdprController::ShouldIShowGDPRButtonInSettings(), c.shown) << c.isEu << " " << c.accepted;
  }
}

TEST_F(GdprControllerTest, ThePrivacyPolicyButtonOpensTheSettingsAddress) {
  auto& gdpr = Splash("");
  gdpr.PrivacyPolicy_Click();
  EXPECT_EQ(opened, std::vector<std::string>{"https://kovo.example/privacy"});
}

}  // namespace
}  // namespace Kovo
