// Where the bars begin: on synthetic clips whose bass line changes note once a bar, on a known beat.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/beat/beat_bar.h"
#include "platform/beat/beat_frames.h"
#include "tests/platform/beat/drum_clips.h"

using namespace Platform;
using namespace BeatFixtures;

namespace {

constexpr int kRate = 44100;
constexpr double kBpm = 120, kBeat = 60.0 / kBpm, kStart = 0.5;

struct BassClip {
  int barStart;        // the beat (modulo 4) the bass changes note on
  int silentBeats;     // beats of clicks alone before the bass comes in, on a beat two from a bar's start
  int beats;           // beats of the clip
};

// Clicks on every beat, and a bass note (with two overtones) that changes every four beats from the bar's start.
BeatFrames Analyse(const BassClip& clip, BeatGrid& grid) {
  const double seconds = kStart + (clip.beats + 1) * kBeat;
  std::vector<float> samples = Render(Steady(kBpm, Hit::Click, kStart, kStart + clip.beats * kBeat), seconds, kRate, 0.3f);
  const double notes[] = {62.0, 110.0, 155.0, 98.0, 200.0};
  const int bassFrom = clip.silentBeats > 0 ? clip.silentBeats - clip.silentBeats % 4 + (clip.barStart + 2) % 4 : 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double beat = (t - kStart) / kBeat;
    if (beat < bassFrom || beat >= clip.beats) continue;
    const auto bar = static_cast<int>(std::floor((beat - clip.barStart) / 4.0) + 8);
    const double f = notes[static_cast<size_t>(bar) % std::size(notes)];
    double value = 0;
    for (int h = 1; h <= 3; ++h) value += std::sin(2 * std::numbers::pi * f * h * t) / h;
    samples[i] += static_cast<float>(0.2 * value);
  }
  BeatFrameAnalyzer analyzer(kRate, BeatDetectorSettings{}.frameSeconds);
  analyzer.Feed(samples);
  BeatFrames frames = analyzer.Finish();
  grid.beats.clear();
  for (int b = 0; b < clip.beats; ++b) grid.beats.push_back(frames.Frame(kStart + b * kBeat));
  grid.periodFrames = kBeat / frames.frameSeconds;
  return frames;
}

}  // namespace

TEST(BeatBar, TheBarBeginsWhereTheBassChangesNoteNotWhereItStartsOrStops) {
  for (const BassClip& clip : {BassClip{0, 0, 64}, BassClip{1, 0, 64}, BassClip{2, 0, 64}, BassClip{3, 0, 64},
                               // The bass coming in after a long stretch of clicks, on the bar's third beat, and
                               // stopping on a third beat too: the biggest changes of the clip, on the wrong beat.
                               BassClip{0, 16, 66}, BassClip{1, 16, 67}}) {
    BeatGrid grid;
    const BeatFrames frames = Analyse(clip, grid);
    const auto parity = static_cast<size_t>(clip.barStart % 2);
    EXPECT_EQ(FindBarStart(frames, grid, parity), static_cast<size_t>(clip.barStart))
        << "bass changing on beat " << clip.barStart << " after " << clip.silentBeats << " beats of clicks";
  }
}

TEST(BeatBar, SilenceOrTooFewBeatsKeepTheFirstStrongBeat) {
  BeatFrames silent;
  silent.frameSeconds = 0.01;
  silent.frames.resize(2000);  // every slice of the bass range at the floor
  BeatGrid grid;
  for (int b = 0; b < 32; ++b) grid.beats.push_back(50.0 * b + 10.0);
  grid.periodFrames = 50.0;
  EXPECT_EQ(FindBarStart(silent, grid, 0), 0u);
  EXPECT_EQ(FindBarStart(silent, grid, 1), 1u);
  EXPECT_EQ(FindBarStart(BeatFrames{}, BeatGrid{}, 1), 1u);
  // Beats beyond the frames (a grid longer than the clip) measure nothing either.
  silent.frames.resize(10);
  EXPECT_EQ(FindBarStart(silent, grid, 0), 0u);
}
