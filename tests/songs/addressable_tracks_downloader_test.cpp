/*
 * Runs AddressableTracksDownloader::GetTrack against a local content server and checks what it
 * reports, the saved downloaded flag, the cached file and the reference count left behind. A test
 * normally registers a song, calls Start and then Get, which runs world frames until the callback
 * has fired. Outcomes and progress are cleared by that helper, while log lines build up for the
 * whole test, so log checks compare counts from before and after. The failure test also changes
 * server replies and settings between runs, undoing both before the retry.
 */
#include "songs/addressable_tracks_downloader.h"

#include <gtest/gtest.h>

#include "songs_data/song_list_track_json.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "songs/game_content_loaders.h"
#include "tests/platform/audio/audio_fixtures.h"
#include "tests/platform/content/content_fixture.h"

namespace Kovo {
namespace {

using Engine::SongsData::SongListTrackJson;
using Platform::AudioClip;
using Platform::GameObject;
namespace fs = std::filesystem;

// Has no behaviour of its own. GetTrack ties a request to the component it is given, and the last
// test destroys this one's game object to end the request.
class Host : public Platform::Component {};

// The arguments of one callback. Outcomes go into a vector rather than a single slot, so a second
// callback for the same request shows up as a size of 2.
struct Outcome {
  bool ok = false;
  std::shared_ptr<AudioClip> clip;
  std::optional<SongListTrackJson> track;
  std::string error;
};

class TracksDownloaderTest : public KovoTest::ContentFixture {
 protected:
  // The base set-up comes first because the persistent path is built from its root. The path is
  // changed before Prefs::Reload so that the reload follows it.
  void SetUp() override {
    ContentFixture::SetUp();
    Platform::Application::SetPersistentDataPath((root / "persistent").string());
    Platform::Prefs::Reload();
    RegisterGameContentLoaders();
    // Two channels and half a second of sound, which the first test compares with the loaded clip.
    ogg = AudioFixtures::EncodeOggVorbis(AudioFixtures::Sine({440, 660}, 0.5, 0.5, 22050), 2, 22050);
    host = &GameObject::Create("Host").AddComponent<Host>();
    Platform::Log::SetListener([this](Platform::LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    // The listener holds this fixture's pointer, so it must be removed before the log vector is
    // destroyed.
    Platform::Log::SetListener(nullptr);
    ContentFixture::TearDown();
  }

  // The code and the song differ on purpose. For "abc" the flag is saved as "code_abc_downloaded",
  // while the content key is "Kovo_2/Songs/abc.ogg", so mixing up the two fields makes a test
  // fail.
  static SongListTrackJson Track(const std::string& song, bool toDownload) {
    SongListTrackJson track;
    track.code = "code_" + song;
    track.name = song;
    track.song = song;
    track.toDownload = toDownload;
    return track;
  }

  // Runs GetTrack to its end; every outcome reported is kept, along with the progress values.
  void Get(const SongListTrackJson& track) {
    outcomes.clear();
    progress.clear();
    AddressableTracksDownloader::GetTrack(
        *host, track, [this](float p) { progress.push_back(p); },
        [this](bool ok, std::shared_ptr<AudioClip> clip, std::optional<SongListTrackJson> t, const std::string& error) {
          outcomes.push_back({ok, std::move(clip), std::move(t), error});
        });
    EXPECT_TRUE(KovoTest::RunFramesUntil(world, [&] { return !outcomes.empty(); }));
    // The wait above stops at the first outcome. Five more frames let a repeated callback arrive,
    // which the callers' check for exactly one outcome then catches.
    for (int i = 0; i < 5; ++i) world.RunFrame(1.0 / 60);
  }

  // Counts the lines that contain the text, not its occurrences, over the whole test so far.
  size_t LogCount(const std::string& part) const {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
      return l.find(part) != std::string::npos;
    }));
  }

  std::string ogg;
  Host* host = nullptr;
  std::vector<Outcome> outcomes;
  std::vector<float> progress;
  std::vector<std::string> log;
};

TEST_F(TracksDownloaderTest, DownloadsMarksAndLoadsARemoteSong) {
  AddRemote("song_abc", "songs/abc.ogg", ogg, "Kovo_2/Songs/abc.ogg", "audio");
  // The paced reply leaves frames running while the file is only partly in, which produces the
  // progress values between 0 and 1 checked below.
  server.Serve("/bundles/songs/abc.ogg", KovoTest::Paced(ogg, 1024, 0.005));
  Start();
  const auto track = Track("abc", true);
  EXPECT_FALSE(track.OggDownloaded());
  Get(track);
  ASSERT_EQ(outcomes.size(), 1u);
  const Outcome& o = outcomes[0];
  EXPECT_TRUE(o.ok) << o.error;
  ASSERT_NE(o.clip, nullptr);
  EXPECT_NEAR(o.clip->length(), 0.5, 0.01);
  EXPECT_EQ(o.clip->channels(), 2);
  EXPECT_EQ(o.track, track);
  EXPECT_EQ(o.error, "");
  // The track is const and yet its answer has changed since the check before Get: the flag lives
  // in Prefs, not in the struct.
  EXPECT_TRUE(track.OggDownloaded());
  EXPECT_EQ(Platform::Prefs::GetInt("code_abc_downloaded"), 1);
  ASSERT_FALSE(progress.empty());
  // Equal neighbours pass, so progress may stand still but must not go back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));
  EXPECT_EQ(progress.back(), 1.0f);
  // The caller owns the clip; the content system holds nothing more.
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Songs/abc.ogg"), 0);

  // Played again: from the cache, without a request.
  Get(track);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].ok);
  EXPECT_EQ(server.RequestCount("/bundles/songs/abc.ogg"), 1u);
}

TEST_F(TracksDownloaderTest, AShippedSongLoadsWithoutADownloadOrAFlag) {
  AddLocal("songs", "abc.ogg", ogg, "Kovo_2/Songs/abc.ogg", "audio");
  Start();
  Get(Track("abc", false));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].ok) << outcomes[0].error;
  EXPECT_NE(outcomes[0].clip, nullptr);
  // HasKey tells a flag that was never written from one saved as 0.
  EXPECT_FALSE(Platform::Prefs::HasKey("code_abc_downloaded"));
  EXPECT_TRUE(server.Requests().empty());
}

// The cases share one song, server and cache, so each must leave no flag and no cached file for
// the next.
TEST_F(TracksDownloaderTest, EachFailureIsReportedOnceAndARetryStartsFromTheSize) {
  AddRemote("song_abc", "songs/abc.ogg", ogg, "Kovo_2/Songs/abc.ogg", "audio");
  Start();
  const int closedPort = KovoTest::ClosedPort();
  const fs::path part = cacheDir / "song_abc" / "abc.ogg.part";
  struct Case {
    const char* name;
    // A fragment of the expected error. "onnect" leaves out the first letter, so it matches with
    // either a capital or a small c.
    const char* errorPart;
  };
  const Case cases[] = {
      {"404", "404 Not Found"},         {"refused", "onnect"},
      {"time-out", "timed out"},        {"cut short", "bytes remaining"},
      {"wrong checksum", "is damaged"}, {"disk full", "No space left on device"},
  };
  const auto track = Track("abc", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    auto settings = Settings();
    if (name == "404") server.Forget("/bundles/songs/abc.ogg");
    if (name == "refused") settings.serverUrl = "http://127.0.0.1:" + std::to_string(closedPort) + "/bundles";
    if (name == "time-out") {
      // The reply is slowed well past the 0.3 second limit, so the limit runs out first.
      server.Serve("/bundles/songs/abc.ogg", KovoTest::Slow(ogg, 5));
      settings.timeoutSeconds = 0.3;
    }
    if (name == "cut short") server.Serve("/bundles/songs/abc.ogg", KovoTest::CutShort(ogg, ogg.size() / 2));
    // The transfer itself succeeds, but the four extra bytes make the content differ from what was
    // registered.
    if (name == "wrong checksum") server.Serve("/bundles/songs/abc.ogg", KovoTest::Body(ogg + "tail"));
    if (name == "disk full") {
      fs::create_directories(part.parent_path());
      // Writes to /dev/full fail with "no space left", so linking the partial file to it imitates
      // a full disk. The folder has to exist before the link can be made.
      fs::create_symlink("/dev/full", part);
    }
    Content().Configure(settings);

    const size_t sizesBefore = LogCount("Download size of Kovo_2/Songs/abc.ogg");
    Get(track);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_EQ(outcomes[0].clip, nullptr);
    EXPECT_EQ(outcomes[0].track, track);
    EXPECT_NE(outcomes[0].error.find(c.errorPart), std::string::npos) << outcomes[0].error;
    EXPECT_FALSE(track.OggDownloaded());
    // A failed download must not leave a file under the final name, where it could pass for a
    // finished one.
    EXPECT_FALSE(fs::exists(cacheDir / "song_abc" / "abc.ogg"));
    EXPECT_EQ(LogCount("Download size of Kovo_2/Songs/abc.ogg"), sizesBefore + 1);

    // The retry asks for the size again, then downloads.
    if (name == "disk full") fs::remove(part);
    server.Serve("/bundles/songs/abc.ogg", KovoTest::Body(ogg));
    Content().Configure(Settings());
    Get(track);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].ok) << outcomes[0].error;
    EXPECT_EQ(LogCount("Download size of Kovo_2/Songs/abc.ogg"), sizesBefore + 2);
    EXPECT_TRUE(track.OggDownloaded());
    // Without this reset the next case would start with the flag set and the song cached, and its
    // failure would not happen.
    track.SetOggDownloaded(false);
    fs::remove_all(cacheDir);
  }
}

// Nothing is registered under this key, so the request ends at the size stage, even though the
// track asks for a download.
TEST_F(TracksDownloaderTest, AFailedSizeStageNeverDownloads) {
  Start();
  Get(Track("unknown", true));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].ok);
  EXPECT_EQ(outcomes[0].error, "No content under the key 'Kovo_2/Songs/unknown.ogg'");
  EXPECT_EQ(LogCount("Downloading bundle"), 0u);
  EXPECT_TRUE(server.Requests().empty());
}

// The bytes arrive intact but are registered as "text", so loading gives no AudioClip. The flag
// records the download, not the load, and the reference is released on this path too.
TEST_F(TracksDownloaderTest, TheFlagStaysSetWhenTheDownloadedContentIsNoClip) {
  AddRemote("song_abc", "songs/abc.ogg", "not audio at all", "Kovo_2/Songs/abc.ogg", "text");
  Start();
  const auto track = Track("abc", true);
  Get(track);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].ok);
  EXPECT_EQ(outcomes[0].error, "Null Clip!");
  EXPECT_EQ(outcomes[0].clip, nullptr);
  EXPECT_EQ(Platform::Prefs::GetInt("code_abc_downloaded"), 1);
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Songs/abc.ogg"), 0);
}

// Here the content is registered as audio, so the decoder runs and its own message must reach the
// caller instead of "Null Clip!".
TEST_F(TracksDownloaderTest, UndecodableAudioFailsWithTheDecodersReason) {
  AddRemote("song_abc", "songs/abc.ogg", "OggS but broken", "Kovo_2/Songs/abc.ogg", "audio");
  Start();
  const auto track = Track("abc", true);
  Get(track);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].ok);
  EXPECT_FALSE(outcomes[0].error.empty());
  EXPECT_NE(outcomes[0].error, "Null Clip!");
  EXPECT_TRUE(track.OggDownloaded());
}

TEST_F(TracksDownloaderTest, TheRequestEndsSilentlyWithItsHost) {
  AddRemote("song_abc", "songs/abc.ogg", ogg, "Kovo_2/Songs/abc.ogg", "audio");
  server.Serve("/bundles/songs/abc.ogg", KovoTest::Slow(ogg, 0.3));
  Start();
  AddressableTracksDownloader::GetTrack(*host, Track("abc", true), nullptr,
                                        [this](bool ok, std::shared_ptr<AudioClip>, std::optional<SongListTrackJson>,
                                               const std::string& error) { outcomes.push_back({ok, nullptr, {}, error}); });
  // A few frames get the request under way while the slow reply is still pending.
  for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
  GameObject::Destroy(&host->gameObject());
  // The condition is never met, so frames run for the full limit of 1.0, longer than the 0.3 given
  // to the slow reply. A late callback would be recorded in that time.
  KovoTest::RunFramesUntil(world, [] { return false; }, 1.0);
  EXPECT_TRUE(outcomes.empty());
}

}  // namespace
}  // namespace Kovo
