/*
 * Runs the content system against a local test server and a cache folder, from asking for a
 * download's size through the transfer to loading the asset. A test first registers the remote
 * bundle and sets what the server answers, then calls Start, begins operations and runs world
 * frames until they finish. The server's request count shows whether the cache or a shared
 * transfer was used, and the cache folder shows what an attempt left behind.
 */
#include <gtest/gtest.h>

#include "platform/content/content_file.h"
#include "platform/content/content_system.h"
#include "platform/content/text_asset.h"
#include "tests/platform/content/content_fixture.h"

namespace Platform {
namespace {

using KovoTest::ContentFixture;
using KovoTest::ReadBytes;
namespace fs = std::filesystem;

const char kKey[] = "Kovo_2/Songs/abc.ogg";

// Repeatable filler bytes, not playable sound. The pattern depends only on the index, so a shorter
// result is the start of a longer one.
std::string Audio(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7919) >> 3);
  return data;
}

class RemoteContent : public ContentFixture {
 protected:
  // The cached file lies in a folder named after the bundle, under the last part of its remote
  // path.
  fs::path Cached() const { return cacheDir / "song_abc" / "abc.ogg"; }
  // Files left in the bundle's cache folder.
  size_t CacheFiles() const {
    // With an error code, a missing folder counts as 0 files instead of throwing.
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(cacheDir / "song_abc", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  }
};

TEST_F(RemoteContent, SizeDownloadAndLoadThenEverythingIsLocal) {
  const std::string data = Audio(300 * 1024);
  AddRemote("song_abc", "songs/abc.ogg", data, kKey, "audio");
  // Sent in pieces of 32 KiB, ten for 300 KiB, so the frames in between can see the progress
  // partway.
  server.Serve("/bundles/songs/abc.ogg", KovoTest::Paced(data, 32 * 1024, 0.01));
  Start();

  auto size = Content().GetDownloadSizeAsync(kKey);
  ASSERT_TRUE(Finish(size));
  ASSERT_TRUE(size->Succeeded()) << size->Error();
  EXPECT_EQ(size->Size(), static_cast<std::int64_t>(data.size()));

  auto download = Content().DownloadDependenciesAsync(kKey);
  std::vector<float> progress;
  ASSERT_TRUE(KovoTest::RunFramesUntil(world, [&] {
    progress.push_back(download->Progress());
    return download->IsDone();
  }));
  ASSERT_TRUE(download->Succeeded()) << download->Error();
  // Progress may stand still between frames but must never go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(ReadBytes(Cached()), data);
  // Just the finished file: no partial one is left beside it.
  EXPECT_EQ(CacheFiles(), 1u);
  Content().Release(download);

  auto load = Content().LoadAssetAsync<ContentFile>(kKey);
  ASSERT_TRUE(Finish(load));
  ASSERT_TRUE(load->Succeeded()) << load->Error();
  EXPECT_EQ(load->ResultAs<ContentFile>()->path, Cached().string());
  // Still the one request from the download; the load read the cached file.
  EXPECT_EQ(server.RequestCount("/bundles/songs/abc.ogg"), 1u);

  // A later run finds the verified copy: nothing to download, no request.
  Content().Configure(Settings());
  auto again = Content().GetDownloadSizeAsync(kKey);
  auto download2 = Content().DownloadDependenciesAsync(kKey);
  ASSERT_TRUE(Finish(again) && Finish(download2));
  EXPECT_EQ(again->Size(), 0);
  EXPECT_TRUE(download2->Succeeded());
  EXPECT_EQ(server.RequestCount("/bundles/songs/abc.ogg"), 1u);
}

TEST_F(RemoteContent, LoadingARemoteKeyDownloadsItFirstAndConcurrentCallsShareOneTransfer) {
  const std::string data = "remote text";
  AddRemote("song_abc", "songs/abc.ogg", data, kKey, "text");
  // The slow answer keeps the first transfer under way while both loads begin.
  server.Serve("/bundles/songs/abc.ogg", KovoTest::Slow(data, 0.1));
  Start();
  auto download = Content().DownloadDependenciesAsync(kKey);
  auto load1 = Content().LoadAssetAsync<TextAsset>(kKey);
  auto load2 = Content().LoadAssetAsync<TextAsset>(kKey);
  ASSERT_TRUE(Finish(download) && Finish(load1) && Finish(load2));
  ASSERT_TRUE(load1->Succeeded()) << load1->Error();
  EXPECT_EQ(load1->ResultAs<TextAsset>()->text(), data);
  // Both loads give the same object, not two copies of the text.
  EXPECT_EQ(load2->Result(), load1->Result());
  EXPECT_TRUE(download->Succeeded());
  EXPECT_EQ(server.RequestCount("/bundles/songs/abc.ogg"), 1u);
}

TEST_F(RemoteContent, TheDefaultFileServerWorksWithoutANetwork) {
  const std::string data = Audio(5000);
  AddRemote("song_abc", "songs/abc.ogg", data, kKey, "audio");
  Start(false);
  auto download = Content().DownloadDependenciesAsync(kKey);
  ASSERT_TRUE(Finish(download));
  EXPECT_TRUE(download->Succeeded()) << download->Error();
  EXPECT_EQ(ReadBytes(Cached()), data);
  // The bytes arrived without a single request to the test server.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteContent, ADamagedCachedCopyIsFetchedAgain) {
  const std::string data = Audio(4000);
  AddRemote("song_abc", "songs/abc.ogg", data, kKey, "audio");
  Start();
  // Nine bytes where 4000 are expected. The bundle must count as missing, so its full size is
  // reported and the file is replaced.
  KovoTest::WriteBytes(Cached(), "truncated");
  auto size = Content().GetDownloadSizeAsync(kKey);
  ASSERT_TRUE(Finish(size));
  EXPECT_EQ(size->Size(), static_cast<std::int64_t>(data.size()));
  auto download = Content().DownloadDependenciesAsync(kKey);
  ASSERT_TRUE(Finish(download));
  EXPECT_TRUE(download->Succeeded()) << download->Error();
  EXPECT_EQ(ReadBytes(Cached()), data);
}

TEST_F(RemoteContent, EachFailureIsReportedOnceWithItsTextAndLeavesNothingInTheCache) {
  const std::string data = Audio(100000);
  AddRemote("song_abc", "songs/abc.ogg", data, kKey, "audio");
  Start();
  const int closedPort = KovoTest::ClosedPort();
  struct Case {
    const char* name;
    // Only part of the message, without a first letter whose case may vary, as in "onnect".
    const char* errorPart;
  };
  const Case cases[] = {
      {"404", "404 Not Found"},
      {"refused", "onnect"},
      {"time-out", "timed out"},
      {"cut short", "bytes remaining"},
      {"wrong checksum", "is damaged: its SHA-256 is"},
      {"disk full", "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    // A fresh copy each round, so one case's address or time limit doesn't reach the next.
    auto settings = Settings();
    // Every round starts from a good answer, and the lines below spoil one thing.
    server.Serve("/bundles/songs/abc.ogg", KovoTest::Body(data));
    if (name == "404") server.Forget("/bundles/songs/abc.ogg");
    if (name == "refused") settings.serverUrl = "http://127.0.0.1:" + std::to_string(closedPort) + "/bundles";
    if (name == "time-out") {
      // The answer takes 5 s, far beyond the 0.3 s limit set below.
      server.Serve("/bundles/songs/abc.ogg", KovoTest::Slow(data, 5));
      settings.stallSeconds = 0;
      settings.timeoutSeconds = 0.3;
    }
    if (name == "cut short") server.Serve("/bundles/songs/abc.ogg", KovoTest::CutShort(data, 30000));
    // As long as the real data, 100000 bytes, with only the last one different. A length check
    // can't tell them apart, so the digest has to.
    if (name == "wrong checksum") server.Serve("/bundles/songs/abc.ogg", KovoTest::Body(Audio(99999) + "!"));
    Content().Configure(settings);
    if (name == "disk full") {
      // The partial file is where the download writes; here every write fails as on a full disk.
      fs::create_directories(Cached().parent_path());
      // Linux's /dev/full refuses every write with "no space left", so opening the partial file
      // works and writing to it fails.
      fs::create_symlink("/dev/full", Cached().string() + ".part");
    }

    auto download = Content().DownloadDependenciesAsync(kKey);
    int completions = 0;
    auto sub = download->Completed.Subscribe([&] { ++completions; });
    ASSERT_TRUE(Finish(download));
    // A few more frames, in which a second completion would show up.
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(download->GetStatus(), ContentOperation::Status::Failed);
    EXPECT_NE(download->Error().find("undle 'song_abc'"), std::string::npos) << download->Error();
    EXPECT_NE(download->Error().find(c.errorPart), std::string::npos) << download->Error();
    // Partial files count too, and in the disk full round so does the link.
    EXPECT_EQ(CacheFiles(), 0u);

    // A later attempt asks for the whole size again and, with the server fixed, succeeds.
    if (name == "disk full") fs::remove(Cached().string() + ".part");
    server.Serve("/bundles/songs/abc.ogg", KovoTest::Body(data));
    Content().Configure(Settings());
    auto size = Content().GetDownloadSizeAsync(kKey);
    ASSERT_TRUE(Finish(size));
    EXPECT_EQ(size->Size(), static_cast<std::int64_t>(data.size()));
    auto retry = Content().DownloadDependenciesAsync(kKey);
    ASSERT_TRUE(Finish(retry));
    EXPECT_TRUE(retry->Succeeded()) << retry->Error();
    EXPECT_EQ(ReadBytes(Cached()), data);
    // The retry left a good copy. If it stayed, the next round would find it and never reach its
    // failure.
    fs::remove_all(cacheDir);
  }
}

TEST_F(RemoteContent, AFailedDownloadCanBeRetriedInTheSameRun) {
  const std::string data = Audio(2000);
  AddRemote("song_abc", "songs/abc.ogg", data, kKey, "audio");
  // With no answer registered, the first attempt fails.
  server.Forget("/bundles/songs/abc.ogg");
  Start();
  auto first = Content().DownloadDependenciesAsync(kKey);
  ASSERT_TRUE(Finish(first));
  EXPECT_FALSE(first->Succeeded());
  server.Serve("/bundles/songs/abc.ogg", KovoTest::Body(data));
  // Configure isn't called in between: the earlier failure must not be remembered and handed back.
  auto second = Content().DownloadDependenciesAsync(kKey);
  ASSERT_TRUE(Finish(second));
  EXPECT_TRUE(second->Succeeded()) << second->Error();
  // One request for each attempt, so the failed one wasn't repeated behind the caller's back.
  EXPECT_EQ(server.RequestCount("/bundles/songs/abc.ogg"), 2u);
}

}  // namespace
}  // namespace Platform
