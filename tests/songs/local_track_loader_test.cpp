// The loader of local songs: a song copied, read off the main thread, decoded and charted, with the clip and
// the track remembered for a re-analysis; a copy that fails, a copy that cannot be read and a file that is no
// audio each end in one failure report and no analysis.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_load.h"
#include "platform/core/component.h"
#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "songs/local/analyzer_bridge.h"
#include "songs/local/local_track_loader.h"
#include "songs_data/song_data_base.h"
#include "tests/platform/beat/drum_clips.h"

using namespace Kovo;
using Engine::SongsData::SongDataBase;
using Engine::SongsData::SongListTrackJson;

namespace {

// Adds nothing to a component. The tests need an object for the loader's routine to run on, one
// they can stop and destroy without touching the bridge.
class Host : public Platform::Component {};

// 16-bit mono WAV bytes of the samples (the loader takes any audio the engine decodes).
std::string Wav(const std::vector<float>& samples, int rate) {
  std::string out = "RIFF";
  // RIFF stores numbers low byte first, so the bytes are cut out by shifts and do not depend on
  // the machine's own order. The value 236 goes out as EC 00 00 00.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  // The size leaves out the file's first eight bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
  // the data header make 36, plus two bytes a sample. A hundred samples give 236 here and 200 in
  // the data header.
  u32(static_cast<std::uint32_t>(36 + samples.size() * 2));
  out += "WAVEfmt ";
  // In order: chunk length, PCM format, one channel, rate, bytes per second, bytes per frame, bits
  // per sample. The fields depend on each other, so another channel count or sample width must
  // change several of them together.
  u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate)); u32(static_cast<std::uint32_t>(rate * 2)); u16(2); u16(16);
  out += "data";
  u32(static_cast<std::uint32_t>(samples.size() * 2));
  // The clamp comes before the cast, since converting a float outside the range of int16 is
  // undefined. Full scale becomes 32000, below the limit of 32767, and the unsigned cast keeps the
  // bits of negative samples.
  for (float s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000)));
  return out;
}

class LocalTrackLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes.
    folder = std::filesystem::temp_directory_path() / ("kovo_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Load is handed no database, so the one that the tests inspect has to be registered as the
    // instance before a load starts.
    database.SetInstance();
    bridge = &Platform::GameObject::Create("AnalyzerBridge").AddComponent<AnalyzerBridge>();
    bridge->chartCacheFolder = (folder / "charts").string();
    host = &Platform::GameObject::Create("Host").AddComponent<Host>();
    world.RunFrame(1.0 / 60);
  }
  void TearDown() override {
    LocalSongChartConnection::Clear();
    // With an error code the removal does not throw, so a leftover that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    Platform::Log::SetEchoToStderr(true);
  }
  // The duration is fixed at 10 whatever file the path names, so it says nothing about the audio
  // that gets loaded.
  SongListTrackJson Track(const std::string& path) {
    struct Entry {
      std::string code, name, style;
      float duration;
      std::string path;
      bool isUri;
    };
    return SongListTrackJson(Entry{"local_song", "Song", "Rock", 10, path, false});
  }
  struct Outcome {
    int calls = 0;
    bool ok = false;
    std::shared_ptr<Platform::AudioClip> clip;
    std::string error;
  };
  // Turns the asynchronous load into a blocking call: it runs frames and polls the clip loads
  // until the callback has come or 30 seconds have passed. On a timeout calls stays 0, which the
  // tests check.
  Outcome Load(const SongListTrackJson& track, LocalTrackLoader::CopyFunction copy) {
    Outcome outcome;
    (void)LocalTrackLoader::Load(*host, track, [&](bool ok, std::shared_ptr<Platform::AudioClip> clip,
                                                   std::optional<SongListTrackJson>, const std::string& error) {
      ++outcome.calls;
      outcome.ok = ok;
      outcome.clip = std::move(clip);
      outcome.error = error;
    }, std::move(copy));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (outcome.calls == 0 && std::chrono::steady_clock::now() < deadline) {
      world.RunFrame(1.0 / 60);
      Platform::AudioClipLoad::PollAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A few frames more give a second, mistaken report the chance to arrive, so that a count of 1
    // means exactly one. They also keep the callback's reference to the local outcome in use only
    // while it exists.
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
    return outcome;
  }

  Platform::World world;
  std::filesystem::path folder;
  SongDataBase database{R"({"arrTracks": []})", {}};
  // The bridge and the host belong to their game objects; these are plain pointers for the tests
  // to look through.
  AnalyzerBridge* bridge = nullptr;
  Host* host = nullptr;
};

TEST_F(LocalTrackLoaderTest, ASongIsCopiedLoadedAndChartedAtTheDifficultyAskedFor) {
  const std::string song = (folder / "beat.wav").string();
  ASSERT_TRUE(Platform::WriteFileAtomic(song, Wav(BeatFixtures::Render(BeatFixtures::RockBeat(120, 6, 0.5), 12, 22050), 22050), false));
  // Set before the load, because the difficulty reaches the bridge by way of the database and is
  // no argument of Load.
  database.SetDifficultySelectedToAnalyzeLocalSong(2);
  std::string asked;
  const Outcome outcome = Load(Track(song), [&](const std::string& uri) {
    asked = uri;
    return song;
  });
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.ok) << outcome.error;
  ASSERT_NE(outcome.clip, nullptr);
  // The track holds a plain path with isUri false, yet the copy function is asked for a file URI.
  // What it returns is a plain path again.
  EXPECT_EQ(asked, "file://" + song);
  EXPECT_EQ(database.clipToAnalize(), outcome.clip);
  ASSERT_TRUE(database.TrackJsonSelected().has_value());
  EXPECT_EQ(bridge->difficultyIndex(), 2);
  // A re-analysis at another difficulty starts from the remembered clip.
  EXPECT_TRUE(LocalTrackLoader::AnalyzeTrack(0));
  EXPECT_EQ(bridge->difficultyIndex(), 0);
}

TEST_F(LocalTrackLoaderTest, FailuresAreReportedOnceAndStartNoAnalysis) {
  const std::string text = (folder / "text.mp3").string();
  ASSERT_TRUE(Platform::WriteFileAtomic(text, "not audio at all, only text", false));
  struct Case {
    const char* what;
    LocalTrackLoader::CopyFunction copy;
  };
  // The last case passes an empty function: it has to end in a report through the callback like
  // the others, not in an exception from calling it.
  const std::vector<Case> cases = {
      {"the copy fails", [](const std::string&) -> std::string { throw std::runtime_error("disk full"); }},
      {"the copy cannot be read", [this](const std::string&) { return (folder / "missing.mp3").string(); }},
      {"the file is no audio", [text](const std::string&) { return text; }},
      {"there is no device", nullptr},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Load(Track(text), c.copy);
    EXPECT_EQ(outcome.calls, 1) << c.what;
    EXPECT_FALSE(outcome.ok) << c.what;
    EXPECT_EQ(outcome.clip, nullptr) << c.what;
    EXPECT_FALSE(outcome.error.empty()) << c.what;
    // The database starts without a clip and is shared by the four cases, so a clip remembered by
    // one failure would also show in the later ones.
    EXPECT_EQ(database.clipToAnalize(), nullptr) << c.what;
  }
}

TEST_F(LocalTrackLoaderTest, StoppingALoadWhoseReadHangsDoesNotWaitForTheRead) {
  // A pipe stands in for a slow disk: reading it blocks until a writer comes.
  const std::string pipe = (folder / "slow.mp3").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  int calls = 0;
  const Platform::RoutineHandle load = LocalTrackLoader::Load(
      *host, Track(pipe), [&](bool, std::shared_ptr<Platform::AudioClip>, std::optional<SongListTrackJson>,
                              const std::string&) { ++calls; },
      [pipe](const std::string&) { return pipe; });
  // These frames let the load get past the copy and begin its read before it is stopped.
  for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
  // Should the stop wait for the read after all, the writer ends the wait in 5 s, and the check below fails.
  std::promise<void> release;
  // Opening a pipe for writing waits in turn until a reader has it open. Closing it at once gives
  // that reader an end of file, which frees the blocked thread.
  std::thread writer([pipe, released = release.get_future()] {
    (void)released.wait_for(std::chrono::seconds(5));
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  });
  const auto start = std::chrono::steady_clock::now();
  host->StopRoutine(load);
  for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
  Platform::GameObject::Destroy(&host->gameObject());
  for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The time is taken before this, so the writer's own work is not measured. Without the release
  // the join would sit out the writer's 5 seconds.
  release.set_value();
  writer.join();
  // A stop that waited for the read would take about 5 seconds, so half of that separates the two
  // outcomes with room for a slow machine.
  EXPECT_LT(seconds, 2.5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
