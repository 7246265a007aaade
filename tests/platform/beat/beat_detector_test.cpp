// The beat detector off the main thread: the worker gives what the synchronous analysis gives, reports
// progress, stops when asked; the component hands the beats to its callback on the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_analysis.h"
#include "platform/beat/beat_detector.h"
#include "platform/beat/beat_finder.h"
#include "platform/beat/beat_frames.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/beat/drum_clips.h"

using namespace Platform;
using namespace BeatFixtures;

namespace {

using Clock = std::chrono::steady_clock;

// The reference the worker is held to: the whole clip fed at once on the calling thread, then one
// FindBeats. The tests compare against it exactly, so it must build its analyzer from the same
// settings as the run under test.
BeatFinding Synchronous(const AudioClip& clip, const BeatDetectorSettings& settings) {
  BeatFrameAnalyzer analyzer(clip.frequency(), settings.frameSeconds);
  analyzer.FeedInterleaved(clip.Data(), clip.channels());
  return FindBeats(analyzer.Finish(), settings);
}

// Polls every millisecond and gives up after a minute, so a stuck worker fails the test instead of
// hanging it. Progress is sampled only while the analysis is unfinished, so the list can stay
// empty for a quick one.
void WaitFinished(const BeatAnalysis& analysis, std::vector<float>* progress = nullptr) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!analysis.IsFinished() && Clock::now() < deadline) {
    if (progress) progress->push_back(analysis.Progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A fatal assertion leaves only this helper; the calling test goes on after it.
  ASSERT_TRUE(analysis.IsFinished());
}

// The members' order matters: the world is built before the detector's initialiser creates a game
// object, and is destroyed after the members declared below it.
class DetectorWorld : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); }

  // Runs frames until the detector has reported its analysis (or a minute passed).
  void RunUntilDone(BeatDetector& analyser) {
    // The limit is wall time, while each pass advances the world by a sixtieth of a second and
    // sleeps about a millisecond, leaving the worker time to run.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!analyser.IsDone() && Clock::now() < deadline) {
      world.RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(analyser.IsDone());
  }

  World world;
  BeatDetector& detector = GameObject::Create("analyser").AddComponent<BeatDetector>();
  std::vector<std::pair<BeatKind, float>> reported;
};

}  // namespace

TEST(BeatAnalysis, TheWorkerFindsWhatTheSynchronousAnalysisFindsWithRisingProgress) {
  // Ten bars of four beats at 0.5 s each last from 0.5 s to 20.5 s, inside the 21 s clip. Two
  // channels take the mixing down through the worker too.
  const auto clip = MakeClip(RockBeat(120, 10, 0.5), 21.0, 44100, 2);
  BeatDetectorSettings settings;
  const BeatFinding expected = Synchronous(*clip, settings);
  // Ten bars hold 40 beats, so more than 50 needs a grid finer than the beat; it also keeps the
  // comparison below from passing on empty lists.
  ASSERT_GT(expected.beats.size(), 50u);

  const auto analysis = BeatAnalysis::Start(clip, settings);
  std::vector<float> progress;
  WaitFinished(*analysis, &progress);
  EXPECT_TRUE(analysis->Error().empty());
  EXPECT_FALSE(analysis->WasCancelled());
  EXPECT_EQ(analysis->Progress(), 1.0f);
  EXPECT_GT(analysis->Seconds(), 0.0);
  // Equal neighbours and an empty list count as sorted, so a worker that finishes before the first
  // poll passes.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  const BeatFinding& found = analysis->Result();
  EXPECT_EQ(found.bpm, expected.bpm);
  ASSERT_EQ(found.beats.size(), expected.beats.size());
  for (size_t i = 0; i < found.beats.size(); ++i) {
    EXPECT_EQ(found.beats[i].time, expected.beats[i].time);
    EXPECT_EQ(found.beats[i].kind, expected.beats[i].kind);
  }
}

TEST(BeatAnalysis, CancellingStopsTheWorkerSoonAndLeavesNoBeats) {
  // Twenty minutes of drums: seconds of work, of which the cancelled analysis does little.
  const auto clip = MakeClip(RockBeat(120, 600, 0.5), 20 * 60.0, 8000);
  const auto started = Clock::now();
  const auto analysis = BeatAnalysis::Start(clip, {});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  analysis->Cancel();
  // Cancel is a request, so the result is read only once the worker has finished.
  WaitFinished(*analysis);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 2.0);
  EXPECT_TRUE(analysis->WasCancelled());
  EXPECT_TRUE(analysis->Result().beats.empty());
  EXPECT_EQ(analysis->Progress(), 1.0f);
}

TEST(BeatAnalysis, AClipItCannotAnalyseEndsWithTheReasonAndNoBeats) {
  const auto lowRate = AudioClip::Create("low", std::vector<float>(4000 * 10, 0.1f), 1, 4000);
  const auto analysis = BeatAnalysis::Start(lowRate, {});
  WaitFinished(*analysis);
  // The analyzer's constructor throws for a rate of 4000; on the worker that has to come back as
  // text. Matching the words makes sure the rate was the reason.
  EXPECT_NE(analysis->Error().find("sample rate"), std::string::npos) << analysis->Error();
  EXPECT_TRUE(analysis->Result().beats.empty());
}

TEST_F(DetectorWorld, BeatsReachTheCallbackOnTheMainThreadInTimeOrder) {
  const auto clip = MakeClip(RockBeat(100, 8, 0.5), 21.0, 22050);
  const std::thread::id mainThread = std::this_thread::get_id();
  bool offThread = false;
  detector.SetCallback([&](BeatKind kind, float time) {
    // Latches: one call from another thread is enough to fail the check, whatever the later calls
    // do.
    offThread = offThread || std::this_thread::get_id() != mainThread;
    reported.emplace_back(kind, time);
  });
  detector.Analyze(clip);
  EXPECT_TRUE(detector.IsAnalyzing());
  EXPECT_LE(detector.Progress(), 1.0f);
  RunUntilDone(detector);
  EXPECT_FALSE(detector.IsAnalyzing());
  EXPECT_FALSE(offThread);
  EXPECT_NEAR(detector.Bpm(), 100.0f, 0.5f);
  EXPECT_GT(detector.AnalysisSeconds(), 0.0);

  // Takes the component's own settings, which need not equal a default BeatDetectorSettings.
  const BeatFinding expected = Synchronous(*clip, detector.Settings());
  ASSERT_EQ(reported.size(), expected.beats.size());
  for (size_t i = 0; i < reported.size(); ++i) {
    EXPECT_EQ(reported[i].first, expected.beats[i].kind);
    // The callback gets a float where the finding holds a finer time, so the expected value is
    // narrowed the same way before the exact comparison.
    EXPECT_EQ(reported[i].second, static_cast<float>(expected.beats[i].time));
  }
}

TEST_F(DetectorWorld, ANewAnalysisOrAStopDropsTheBeatsOfTheOneBefore) {
  const auto slow = MakeClip(RockBeat(90, 8, 0.5), 23.0, 44100);
  const auto fast = MakeClip(RockBeat(150, 8, 0.5), 14.0, 44100);
  detector.SetCallback([&](BeatKind kind, float time) { reported.emplace_back(kind, time); });

  detector.Analyze(slow);
  // No frame runs between the two calls, so the count below must be the fast clip's alone.
  detector.Analyze(fast);
  RunUntilDone(detector);
  EXPECT_NEAR(detector.Bpm(), 150.0f, 1.0f);
  EXPECT_EQ(reported.size(), Synchronous(*fast, detector.Settings()).beats.size());

  reported.clear();
  detector.Analyze(slow);
  detector.Stop();
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(detector.IsAnalyzing());
  // The detector was done after the fast clip; a stopped analysis must not leave it looking done.
  EXPECT_FALSE(detector.IsDone());
}

TEST_F(DetectorWorld, ACallbackThatStartsAnotherAnalysisGetsNoMoreOfTheOldBeats) {
  const auto first = MakeClip(RockBeat(120, 8, 0.5), 17.0, 22050);
  const auto second = MakeClip(RockBeat(140, 8, 0.5), 15.0, 22050);
  detector.SetCallback([&](BeatKind kind, float time) {
    reported.emplace_back(kind, time);
    // Runs in the middle of handing out the first clip's beats. The list only grows, so its size
    // is 3 once and the second analysis starts once.
    if (reported.size() == 3) detector.Analyze(second);
  });
  detector.Analyze(first);
  RunUntilDone(detector);
  const BeatFinding expected = Synchronous(*second, detector.Settings());
  // Three old beats, then the second clip's from index 3 on; one more beat of the first clip would
  // break both the count and the times.
  ASSERT_EQ(reported.size(), 3 + expected.beats.size());
  for (size_t i = 0; i < expected.beats.size(); ++i) EXPECT_EQ(reported[3 + i].second, static_cast<float>(expected.beats[i].time));
}
