// The chart generator of local songs in a running world: published once, gives gameplay its chart, fills it
// from the beat detector, restarts for another difficulty, and its chart loads as a chart file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/connections/local_song_chart_connection.h"
#include "songs_data/chart_loader.h"
#include "songs_data/chart_text_writer.h"
#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_detector.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "songs/local/analyzer_bridge.h"
#include "tests/platform/beat/drum_clips.h"

using namespace Kovo;
using Engine::SongsData::DifficultyNotes;

namespace {

// Owns the world and a drum clip with a known tempo, so the tests can work out where notes must
// fall. Frames are run by hand, and analysis results are read only after enough of them.
class AnalyzerBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Log::SetEchoToStderr(false); }
  void TearDown() override {
    Platform::Log::SetEchoToStderr(true);
    // The connection is static and outlives the test. It is cleared here, while the world member
    // still exists, so that the next test does not find this bridge.
    LocalSongChartConnection::Clear();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.RunFrame(1.0 / 60);
  }
  // The limit is 60 seconds of real time, not a number of frames. A failed ASSERT returns from
  // this helper only, so the calling test carries on after a time-out.
  void RunUntilComplete(AnalyzerBridge& bridge) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!bridge.IsChartComplete() && std::chrono::steady_clock::now() < deadline) {
      world.RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(bridge.IsChartComplete());
  }
  // The bridge, created and woken.
  AnalyzerBridge& Bridge() {
    auto& bridge = Platform::GameObject::Create("AnalyzerBridge").AddComponent<AnalyzerBridge>();
    Frames(1);
    return bridge;
  }
  // Compares each note with the last time kept, so notes of one beat must be neighbours with
  // exactly equal times. Times 1.0, 1.0, 1.24 give 1.0, 1.24.
  static std::vector<float> DistinctTimes(const DifficultyNotes& notes) {
    std::vector<float> times;
    for (const auto& note : notes.arrNotes)
      if (times.empty() || note->time != times.back()) times.push_back(note->time);
    return times;
  }

  Platform::World world;
  // 12 bars of four beats at 125 a minute last 12 * 4 * 0.48 = 23.04 seconds. Starting at 0.5, the
  // drums end at 23.54, inside the 25 seconds.
  std::shared_ptr<Platform::AudioClip> clip = BeatFixtures::MakeClip(BeatFixtures::RockBeat(125, 12, 0.5), 25.0, 44100);
};

}  // namespace

TEST_F(AnalyzerBridgeTest, OneInstanceIsPublishedAndGivesGameplayItsChart) {
  AnalyzerBridge& bridge = Bridge();
  EXPECT_EQ(AnalyzerBridge::Instance(), &bridge);
  // The test adds only the bridge, so the detector on the same object was put there by the bridge.
  EXPECT_NE(bridge.gameObject().GetComponent<Platform::BeatDetector>(), nullptr);
  ASSERT_EQ(LocalSongChartConnection::Get(), &bridge);
  // The addresses are compared: gameplay sees the bridge's own notes as they grow, not a copy.
  EXPECT_EQ(LocalSongChartConnection::Get()->GeneratedNotes(), &bridge.Notes());
  EXPECT_EQ(LocalSongChartConnection::Get()->ExpectedStarNotes(), 0);
  EXPECT_EQ(bridge.GetTotalStarNotes(), 0);

  // A second bridge must not replace the published one, nor take its place once the first is
  // destroyed.
  auto& duplicate = Platform::GameObject::Create("Another").AddComponent<AnalyzerBridge>();
  Frames(1);
  EXPECT_EQ(AnalyzerBridge::Instance(), &bridge);
  (void)duplicate;

  Platform::GameObject::Destroy(&bridge.gameObject());
  Frames(1);
  EXPECT_EQ(AnalyzerBridge::Instance(), nullptr);
  EXPECT_FALSE(LocalSongChartConnection::IsConnected());
}

TEST_F(AnalyzerBridgeTest, TheChartIsFilledFromTheBeatsByTheRulesOfItsDifficulty) {
  AnalyzerBridge& bridge = Bridge();
  EXPECT_TRUE(bridge.InitAudioAnalysis(clip, 2, "drums.mp3"));
  // The chart is still empty when InitAudioAnalysis returns; its notes arrive during later frames.
  EXPECT_TRUE(bridge.Notes().arrNotes.empty());
  EXPECT_FALSE(bridge.IsChartComplete());
  RunUntilComplete(bridge);
  EXPECT_EQ(bridge.AnalysisProgress(), 1.0f);
  EXPECT_TRUE(bridge.AnalysisError().empty());

  // Hard: a note on every eighth of the beat after the first second, in time order.
  const std::vector<float> hard = DistinctTimes(bridge.Notes());
  const double eighth = 60.0 / 125 / 2;
  // An eighth is 0.24 seconds, and 22.54 seconds of drums remain after the first second, so about
  // 94 distinct times are expected, give or take 3.
  EXPECT_NEAR(static_cast<double>(hard.size()), (0.5 + 12 * 4 * 60.0 / 125 - 1.0) / eighth, 3.0);
  ASSERT_FALSE(hard.empty());
  EXPECT_GE(hard.front(), 1.0f);
  for (size_t i = 1; i < hard.size(); ++i) {
    EXPECT_GT(hard[i] - hard[i - 1], LocalChartGenerator::timeBetweenNotes[2]);
    EXPECT_NEAR(hard[i] - hard[i - 1], eighth, 0.02);
  }
  const int idsAfterHard = bridge.NextId();
  // Ids start at 1, so the next id is the note count plus one. This holds only for the first
  // analysis on a bridge.
  EXPECT_EQ(idsAfterHard, static_cast<int>(bridge.Notes().arrNotes.size()) + 1);

  // Easy, started again on the same clip: every other beat, a new chart, ids counting on.
  bridge.InitAudioAnalysis(clip, 0, "drums.mp3");
  // Restarting empties the old chart at once, before another frame runs.
  EXPECT_TRUE(bridge.Notes().arrNotes.empty());
  RunUntilComplete(bridge);
  EXPECT_EQ(bridge.difficultyIndex(), 0);
  const std::vector<float> easy = DistinctTimes(bridge.Notes());
  // Guards the loop below from passing on an almost empty chart, and front() from being called on
  // an empty one.
  ASSERT_GT(easy.size(), 10u);
  // Four eighths are two beats, 0.96 seconds at this tempo.
  for (size_t i = 1; i < easy.size(); ++i) EXPECT_NEAR(easy[i] - easy[i - 1], 4 * eighth, 0.02);
  EXPECT_EQ(bridge.Notes().arrNotes.front()->id, idsAfterHard);
}

TEST_F(AnalyzerBridgeTest, TheSameSongGetsTheSameChartAndTheChartLoadsAsAChartFile) {
  AnalyzerBridge& bridge = Bridge();
  auto chartText = [&] {
    bridge.InitAudioAnalysis(clip, 1, "/music/drums.mp3");
    RunUntilComplete(bridge);
    Engine::SongsData::TrackInfo track;
    track.internalCode = "/music/drums.mp3";
    // This copies the list, but its elements are shared pointers that still lead to the bridge's
    // notes.
    track.GetDifficulty(Engine::SongsData::Difficulties::Medium) = bridge.Notes();
    // Ids count on across analyses; a chart file's ids start again from 1.
    int id = 1;
    for (auto& note : track.GetDifficulty(Engine::SongsData::Difficulties::Medium).arrNotes) {
      // Each note is cloned before it is renumbered; otherwise the new ids would be written into
      // the bridge's own chart.
      note = std::make_shared<Engine::SongsData::NoteInfo>(*note);
      note->id = id++;
    }
    return Engine::SongsData::ChartTextWriter::Write(track);
  };
  const std::string first = chartText(), second = chartText();
  EXPECT_EQ(first, second);

  const auto loaded = Engine::SongsData::ChartLoader::Load(first);
  const DifficultyNotes& notes = loaded->GetDifficulty(Engine::SongsData::Difficulties::Medium);
  ASSERT_EQ(notes.arrNotes.size(), bridge.Notes().arrNotes.size());
  DifficultyNotes sorted = notes;
  sorted.SortByTime();
  for (size_t i = 1; i < sorted.arrNotes.size(); ++i) EXPECT_LE(sorted.arrNotes[i - 1]->time, sorted.arrNotes[i]->time);
  // Multisets compare the notes whatever their order in the file. The float times must match
  // exactly, so writing and reading them back may not lose precision.
  std::multiset<std::pair<float, int>> generated, read;
  for (const auto& note : bridge.Notes().arrNotes) generated.insert({note->time, note->stringPos});
  for (const auto& note : notes.arrNotes) read.insert({note->time, note->stringPos});
  EXPECT_EQ(generated, read);
}

TEST_F(AnalyzerBridgeTest, AStoppedAnalysisAddsNothingAndAClipItCannotReadIsReported) {
  AnalyzerBridge& bridge = Bridge();
  bridge.InitAudioAnalysis(clip, 2, "drums.mp3");
  bridge.StopAudioAnalysis();
  // Gives a result still on its way the chance to arrive. A stopped analysis adds no notes and
  // does not count as complete.
  Frames(30);
  EXPECT_TRUE(bridge.Notes().arrNotes.empty());
  EXPECT_FALSE(bridge.IsChartComplete());

  // 40000 samples at 4000 a second make ten seconds of constant level. The chart ends as complete
  // but empty, with an error set, so IsChartComplete alone does not mean success.
  bridge.InitAudioAnalysis(Platform::AudioClip::Create("low", std::vector<float>(40000, 0.1f), 1, 4000), 2, "low.mp3");
  RunUntilComplete(bridge);
  EXPECT_TRUE(bridge.Notes().arrNotes.empty());
  EXPECT_FALSE(bridge.AnalysisError().empty());

  // A null clip must be tolerated and leave the chart empty. Completion is not checked here.
  bridge.InitAudioAnalysis(nullptr, 2, "none.mp3");
  Frames(2);
  EXPECT_TRUE(bridge.Notes().arrNotes.empty());
}
