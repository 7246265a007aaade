// Downloads from a song row over a loopback HTTP server when they go wrong: each failure (missing file,
// refused connection, a server that stops answering, a transfer cut short, damaged bytes, a file of the wrong
// size) is told once, leaves "Retry" and nothing in the cache, and a retry once the server is right succeeds.
// A download that fails after the player left the screen leaves no partial file.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "tests/screens/song_list/song_list_fixture.h"

namespace Kovo::Testing {
namespace {

constexpr const char* kRemotePath = "/bundles/songs/remote.ogg";

struct FailureCase {
  const char* name;
  // A part of the error text the player is shown after "Error: ".
  const char* told;
};

class SongListDownloads : public SongListFixture {
 protected:
  // Sets the server (and the content system's settings) up to fail in the case's way.
  void Break(const std::string& name) {
    auto settings = Settings(true);
    if (name == "NotFound") server.Forget(kRemotePath);
    if (name == "Refused") settings.serverUrl = "http://127.0.0.1:" + std::to_string(KovoTest::ClosedPort()) + "/bundles";
    if (name == "TimedOut") {
      server.Serve(kRemotePath, KovoTest::Slow(ogg, 5));
      settings.stallSeconds = 0;
      settings.timeoutSeconds = 0.3;
    }
    if (name == "CutShort") server.Serve(kRemotePath, KovoTest::CutShort(ogg, ogg.size() / 2));
    if (name == "Damaged") {
      std::string damaged = ogg;
      damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5a);
      server.Serve(kRemotePath, KovoTest::Body(damaged));
    }
    if (name == "WrongSize") server.Serve(kRemotePath, KovoTest::Body(ogg + "trailing bytes"));
    Platform::ContentSystem::Instance().Configure(settings);
  }
  void Mend() {
    server.Serve(kRemotePath, KovoTest::Body(ogg));
    Platform::ContentSystem::Instance().Configure(Settings(true));
  }
  size_t Count(const std::string& event) const {
    return static_cast<size_t>(std::count(analytics.events.begin(), analytics.events.end(), event));
  }
};

class SongListDownloadFailure : public SongListDownloads, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SongListDownloadFailure, IsToldOnceLeavesRetryAndNothingCachedThenARetrySucceeds) {
  const FailureCase& c = GetParam();
  Catalogue(/*http=*/true);
  KovoTesting::FakeDevice device;
  Open();
  SongTrackScriptKovo2& row = Row(2);
  ASSERT_EQ(row.jsonData.code, "Remote_Song");
  Break(c.name);

  row.btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return !row.downloading; }, 15));
  Frames(30);  // nothing more arrives later
  EXPECT_EQ(Text(row.m_txtDownload), "Retry");
  ASSERT_EQ(device.toasts.size(), 1u);
  EXPECT_EQ(device.toasts[0].rfind("Error: ", 0), 0u) << device.toasts[0];
  EXPECT_NE(device.toasts[0].find(c.told), std::string::npos) << device.toasts[0];
  EXPECT_EQ(Count("TrackDownloadError song="), 1u);
  EXPECT_EQ(Count("TrackDownloadSuccess song=Remote_Song"), 0u);
  EXPECT_FALSE(row.m_Toggle->Interactable());
  EXPECT_TRUE(row.m_GoDownload->ActiveSelf());
  EXPECT_FALSE(row.jsonData.OggDownloaded());
  EXPECT_EQ(CachedFiles(""), 0u) << "a failed download leaves no file in the cache";

  Mend();
  device.toasts.clear();
  // "Retry" is the same button as "Download".
  Tap(*row.m_GoDownload->GetComponentInChildren<Platform::Button>());
  ASSERT_TRUE(RunUntil([&] { return !row.downloading; }, 15));
  EXPECT_EQ(device.toasts, std::vector<std::string>{"Song downloaded!"});
  EXPECT_TRUE(row.m_Toggle->Interactable());
  EXPECT_FALSE(row.m_GoDownload->ActiveSelf());
  EXPECT_EQ(CachedFiles(".part"), 0u);
  EXPECT_EQ(CachedFiles(""), 1u);
}

INSTANTIATE_TEST_SUITE_P(Failures, SongListDownloadFailure,
                         ::testing::Values(FailureCase{"NotFound", "404"}, FailureCase{"Refused", "onnect"},
                                           FailureCase{"TimedOut", "timed out"},
                                           FailureCase{"CutShort", "bytes remaining"},
                                           FailureCase{"Damaged", "is damaged"},
                                           FailureCase{"WrongSize", "is damaged"}),
                         [](const ::testing::TestParamInfo<FailureCase>& testCase) { return std::string(testCase.param.name); });

// (The download that finishes after the screen has gone is in the list's own tests.)
TEST_F(SongListDownloads, ADownloadThatFailsAfterTheScreenWentLeavesNoPartialFile) {
  Catalogue(/*http=*/true);
  KovoTest::Reply reply = KovoTest::Paced(ogg, ogg.size() / 10 + 1, 0.05);
  reply.cutAfter = ogg.size() * 6 / 10;
  server.Serve(kRemotePath, reply);
  KovoTesting::FakeDevice device;
  Open();
  Row(2).btnDownload_click();
  Frames(6);
  ASSERT_TRUE(Row(2).downloading);
  // The screen goes, as on a scene change; the session (which hosts the download) stays.
  Platform::Transform* canvas = &scene.btnPlay->transform();
  while (canvas->Parent()) canvas = canvas->Parent();
  Platform::GameObject::Destroy(&scene.controller->gameObject());
  Platform::GameObject::Destroy(&canvas->gameObject());
  Engine::SongsData::SongListTrackJson remote = *database->GetSongListTrackJson("Remote_Song");
  ASSERT_TRUE(RunUntil(
      [&] {
        return remote.OggDownloaded() ||
               std::any_of(errors.begin(), errors.end(), [](const std::string& e) { return e.find("Download of") != std::string::npos; });
      },
      15));
  Frames(10);
  EXPECT_EQ(CachedFiles(".part"), 0u);
  EXPECT_EQ(CachedFiles(""), 0u);
  // The row that would have told the result is gone: nothing is shown over the next screen.
  EXPECT_TRUE(device.toasts.empty());
  EXPECT_FALSE(remote.OggDownloaded());
  // A later visit can fetch it.
  Mend();
  Open();
  Row(2).btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return !Row(2).downloading; }, 15));
  EXPECT_EQ(device.toasts, std::vector<std::string>{"Song downloaded!"});
  EXPECT_EQ(CachedFiles(""), 1u);
}

TEST_F(SongListDownloads, ADownloadStillRunningWhenThePlayerComesBackIsFollowedNotStartedAgain) {
  Catalogue(/*http=*/true);
  server.Serve(kRemotePath, KovoTest::Paced(ogg, ogg.size() / 20 + 1, 0.1));
  KovoTesting::FakeDevice device;
  Open();
  Row(2).btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount(kRemotePath) > 0; }, 5));
  Frames(3);
  const size_t requests = server.RequestCount(kRemotePath);
  // The player leaves the list and comes back while the session's download goes on.
  Platform::Transform* canvas = &scene.btnPlay->transform();
  while (canvas->Parent()) canvas = canvas->Parent();
  Platform::GameObject::Destroy(&scene.controller->gameObject());
  Platform::GameObject::Destroy(&canvas->gameObject());
  Frames(2);
  Open();
  SongTrackScriptKovo2& row = Row(2);
  EXPECT_TRUE(row.downloading);
  EXPECT_TRUE(row.m_GoDownload->ActiveSelf());
  const std::string shown = Text(row.m_txtDownload);
  EXPECT_TRUE(!shown.empty() && shown.back() == '%') << shown;
  // Pressing the button again starts nothing beside it.
  Tap(*row.m_GoDownload->GetComponentInChildren<Platform::Button>());
  row.btnDownload_click();
  ASSERT_TRUE(RunUntil([&] { return !row.downloading; }, 20));
  Frames(10);
  EXPECT_EQ(server.RequestCount(kRemotePath), requests);
  EXPECT_EQ(Count("TrackDownloadStart song=Remote_Song"), 1u);
  // The new row hears the end: the song is told downloaded once and can be chosen.
  EXPECT_EQ(device.toasts, std::vector<std::string>{"Song downloaded!"});
  EXPECT_TRUE(row.m_Toggle->Interactable());
  EXPECT_FALSE(row.m_GoDownload->ActiveSelf());
  EXPECT_EQ(CachedFiles(".part"), 0u);
  EXPECT_EQ(CachedFiles(""), 1u);
}

}  // namespace
}  // namespace Kovo::Testing
