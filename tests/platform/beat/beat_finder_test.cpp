// The beat detector on synthetic drum clips: where it puts beats, the tempo it finds, the grid's phase, and
// the kinds it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio_clip.h"
#include "platform/beat/beat_finder.h"
#include "platform/beat/beat_frames.h"
#include "tests/platform/beat/drum_clips.h"

using namespace Platform;
using namespace BeatFixtures;

namespace {

BeatFinding Find(const std::vector<float>& mono, int rate, const BeatDetectorSettings& settings) {
  BeatFrameAnalyzer analyzer(rate, settings.frameSeconds);
  analyzer.Feed(mono);
  return FindBeats(analyzer.Finish(), settings);
}

BeatFinding Find(const std::vector<TimedHit>& hits, double seconds, const BeatDetectorSettings& settings, int rate = 44100) {
  return Find(Render(hits, seconds, rate), rate, settings);
}

BeatDetectorSettings Step(float gridStepBeats) {
  BeatDetectorSettings settings;
  settings.gridStepBeats = gridStepBeats;
  return settings;
}

// The distance from `time` to the nearest of `hits`.
double Nearest(const std::vector<TimedHit>& hits, double time, Hit* which = nullptr) {
  double best = std::numeric_limits<double>::infinity();
  for (const TimedHit& hit : hits) {
    if (std::abs(hit.time - time) < best) {
      best = std::abs(hit.time - time);
      if (which) *which = hit.hit;
    }
  }
  return best;
}

// Every beat lies within `tolerance` of a hit and every hit has a beat within `tolerance`.
void ExpectBeatsOnHits(const BeatFinding& found, const std::vector<TimedHit>& hits, double tolerance) {
  ASSERT_FALSE(found.beats.empty());
  for (const Beat& beat : found.beats) EXPECT_LE(Nearest(hits, beat.time), tolerance) << "beat at " << beat.time;
  std::vector<TimedHit> beatsAsHits;
  for (const Beat& beat : found.beats) beatsAsHits.push_back({beat.time, Hit::Click});
  int missed = 0;
  for (const TimedHit& hit : hits) missed += Nearest(beatsAsHits, hit.time) > tolerance;
  EXPECT_EQ(missed, 0) << "of " << hits.size() << " hits";
}

}  // namespace

TEST(BeatFinder, ClicksAtASteadyTempoGiveABeatOnEveryClickAndTheirTempo) {
  struct Case {
    double bpm;
    int rate;
  };
  for (const Case c : {Case{120, 44100}, Case{90, 48000}, Case{150, 22050}, Case{100, 8000}, Case{135, 96000}}) {
    SCOPED_TRACE(testing::Message() << c.bpm << " bpm at " << c.rate << " Hz");
    const auto clicks = Steady(c.bpm, Hit::Click, 0.5, 24.0);
    const BeatFinding found = Find(clicks, 25.0, Step(1), c.rate);
    EXPECT_NEAR(found.bpm, c.bpm, c.bpm * 0.005);
    EXPECT_TRUE(found.constantTempo);
    ExpectBeatsOnHits(found, clicks, 0.015);
  }
}

TEST(BeatFinder, AnAcceleratingTempoIsFollowedBeatByBeat) {
  // From 110 to 130 beats per minute over the clip: no constant grid fits.
  std::vector<TimedHit> clicks;
  for (double t = 0.5, bpm = 110; t < 40; t += 60.0 / bpm, bpm += 0.25) clicks.push_back({t, Hit::Click});
  const BeatFinding found = Find(clicks, 41.0, Step(1));
  EXPECT_FALSE(found.constantTempo);
  std::vector<TimedHit> later(clicks.begin() + 4, clicks.end());
  int far = 0;
  for (const Beat& beat : found.beats) far += Nearest(clicks, beat.time) > 0.03;
  EXPECT_LE(far, 2) << "of " << found.beats.size() << " beats";
  EXPECT_GE(found.beats.size(), clicks.size() - 4);
}

TEST(BeatFinder, TheGridStepPicksEighthsBeatsOrTheBarsStrongBeats) {
  const double bpm = 110, beat = 60.0 / bpm;
  const auto hits = RockBeat(bpm, 12, 0.5);
  // Eighths: every hit, kick and snare on the beats, hi-hats between.
  ExpectBeatsOnHits(Find(hits, 28.0, Step(0.5)), hits, 0.015);

  // Beats: on the kicks and snares, never on the off-beat hi-hats.
  std::vector<TimedHit> onBeats, strong;
  for (const TimedHit& hit : hits) {
    if (hit.hit != Hit::HiHat) onBeats.push_back(hit);
    if (hit.hit == Hit::Kick) strong.push_back(hit);
  }
  ExpectBeatsOnHits(Find(hits, 28.0, Step(1)), onBeats, 0.015);

  // Every other beat: the kicks, on beats 1 and 3 of the bar.
  const BeatFinding halves = Find(hits, 28.0, Step(2));
  ExpectBeatsOnHits(halves, strong, 0.015);
  for (size_t i = 1; i < halves.beats.size(); ++i) EXPECT_NEAR(halves.beats[i].time - halves.beats[i - 1].time, 2 * beat, 0.02);
}

TEST(BeatFinder, ASlowSongFoundAtTwiceItsTempoIsTakenAtItsOwn) {
  // Below the tempo range the beat is looked for in, a ballad's eighth notes repeat first; but nothing of the
  // drums plays between its beats, so its beats are the strong ones of that grid. A song at its own tempo,
  // the snare's backbeat between the kicks, keeps it.
  struct Case {
    double bpm, found;
  } cases[] = {{70, 70}, {60, 60}, {110, 110}, {150, 150}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpm << " bpm");
    const auto hits = RockBeat(c.bpm, 10, 1.0);
    const BeatFinding found = Find(hits, 1.0 + 40 * 60.0 / c.bpm + 1, Step(1));
    EXPECT_NEAR(found.bpm, c.found, c.found * 0.01);
    if (c.bpm >= 80) continue;  // (the beats of songs in the range are checked above)
    // The beats fall on the kicks and snares, none on the hi-hats between.
    std::vector<TimedHit> onBeats;
    for (const TimedHit& hit : hits)
      if (hit.hit != Hit::HiHat) onBeats.push_back(hit);
    ExpectBeatsOnHits(found, onBeats, 0.015);
  }
}

TEST(BeatFinder, OnEveryBeatTheWeakBeatsNeedTheirOwnAttack) {
  const auto hits = RockBeat(110, 12, 0.5);
  std::vector<TimedHit> onBeats, kicks;
  for (const TimedHit& hit : hits) {
    if (hit.hit != Hit::HiHat) onBeats.push_back(hit);
    if (hit.hit == Hit::Kick) kicks.push_back(hit);
  }
  // The snares on the weak beats attack like the beats do: they stay at the default need...
  BeatDetectorSettings settings = Step(1);
  ExpectBeatsOnHits(Find(hits, 28.0, settings), onBeats, 0.015);
  // ...and go when the need is above any attack, leaving the kicks on the strong beats.
  settings.weakBeatThreshold = 1e6f;
  ExpectBeatsOnHits(Find(hits, 28.0, settings), kicks, 0.015);
}

TEST(BeatFinder, KindsTellTheKickSnareAndHiHatApart) {
  const auto hits = RockBeat(100, 12, 0.5);
  const BeatFinding found = Find(hits, 30.0, Step(0.5));
  ASSERT_GE(found.beats.size(), hits.size() - 2);
  std::array<int, kBeatKindCount> right{}, total{};
  for (const Beat& beat : found.beats) {
    Hit hit = Hit::Click;
    ASSERT_LE(Nearest(hits, beat.time, &hit), 0.015);
    const auto expected = static_cast<size_t>(KindOf(hit));
    ++total[expected];
    right[expected] += beat.kind == KindOf(hit);
  }
  for (BeatKind kind : {BeatKind::Kick, BeatKind::Snare, BeatKind::HitHat}) {
    const auto k = static_cast<size_t>(kind);
    SCOPED_TRACE(ToString(kind));
    ASSERT_GT(total[k], 20);
    EXPECT_GE(right[k], total[k] * 9 / 10) << right[k] << " of " << total[k];
  }
}

TEST(BeatFinder, AHitInEveryBandAtOnceIsAnEnergyBeat) {
  auto hits = RockBeat(120, 10, 0.5);
  std::vector<double> crashes;
  for (int bar = 1; bar < 10; bar += 2) {
    const double t = 0.5 + bar * 4 * 0.5;
    hits.push_back({t, Hit::Crash});
    hits.push_back({t, Hit::HiHat});
    hits.push_back({t, Hit::Snare});
    crashes.push_back(t);
  }
  const BeatFinding found = Find(hits, 22.0, Step(0.5));
  int energyOnCrash = 0, energyElsewhere = 0;
  for (const Beat& beat : found.beats) {
    if (beat.kind != BeatKind::Energy) continue;
    const bool onCrash = std::any_of(crashes.begin(), crashes.end(), [&](double t) { return std::abs(t - beat.time) < 0.015; });
    (onCrash ? energyOnCrash : energyElsewhere) += 1;
  }
  EXPECT_EQ(energyOnCrash, static_cast<int>(crashes.size()));
  EXPECT_EQ(energyElsewhere, 0);
}

TEST(BeatFinder, SilenceBreaksAndTooShortClipsGiveNoBeats) {
  BeatDetectorSettings settings = Step(0.5);
  EXPECT_TRUE(Find(std::vector<float>(44100 * 20, 0.0f), 44100, settings).beats.empty());
  EXPECT_EQ(Find(std::vector<float>(44100 * 20, 0.0f), 44100, settings).bpm, 0.0f);
  EXPECT_TRUE(Find(Steady(120, Hit::Click, 0.2, 2.0), 2.0, settings).beats.empty());
  EXPECT_TRUE(Find(std::vector<float>(100, 0.3f), 44100, settings).beats.empty());

  // A beat with a silent gap of eight seconds in the middle: nothing is reported in the gap.
  auto hits = RockBeat(120, 6, 0.5);
  for (const TimedHit& hit : RockBeat(120, 6, 20.5)) hits.push_back(hit);
  const BeatFinding found = Find(hits, 33.0, settings);
  ASSERT_FALSE(found.beats.empty());
  for (const Beat& beat : found.beats) EXPECT_FALSE(beat.time > 13.0 && beat.time < 20.3) << beat.time;
}

namespace {

// Soft hits (`softGain` times the loud ones' amplitude) from `from` to `to` seconds, loud hits elsewhere in `seconds`.
std::vector<float> SoftStretch(double bpm, double from, double to, double seconds, float softGain) {
  std::vector<TimedHit> soft, loud;
  for (const TimedHit& hit : RockBeat(bpm, static_cast<int>(seconds * bpm / 240.0), 0.5))
    if (hit.time < seconds - 0.5) (hit.time >= from && hit.time < to ? soft : loud).push_back(hit);
  std::vector<float> mono = Render(loud, seconds, 44100, 0.5f);
  const std::vector<float> quiet = Render(soft, seconds, 44100, 0.5f * softGain);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] += quiet[i];
  return mono;
}

int BeatsBetween(const BeatFinding& found, double from, double to) {
  return static_cast<int>(std::count_if(found.beats.begin(), found.beats.end(),
                                        [&](const Beat& beat) { return beat.time > from && beat.time < to; }));
}

}  // namespace

TEST(BeatFinder, ALongSoftIntroKeepsItsBeatsButAShortSoftBreakDoesNot) {
  const BeatDetectorSettings settings = Step(1.0);
  const float kSoft = 0.01f;  // 40 dB below
  // 40 s soft, then 30 s loud: the intro's first part, whose minute around holds little loud music, is measured
  // against itself (at 120 bpm, two beats a second).
  const BeatFinding intro = Find(SoftStretch(120, 0.0, 40.0, 70.0, kSoft), 44100, settings);
  EXPECT_GE(BeatsBetween(intro, 2.0, 12.0), 18);
  EXPECT_GE(BeatsBetween(intro, 42.0, 68.0), 48);
  // Four soft seconds inside loud music: the music around it counts, so the break stays empty.
  const BeatFinding rest = Find(SoftStretch(120, 30.0, 34.0, 64.0, kSoft), 44100, settings);
  EXPECT_EQ(BeatsBetween(rest, 31.0, 33.0), 0);
  EXPECT_GE(BeatsBetween(rest, 2.0, 28.0), 48);
}

TEST(BeatFinder, BeatsAreOrderedAndApartByTheMinimumInterval) {
  BeatDetectorSettings settings = Step(0.5);
  settings.minInterval = 0.3f;  // longer than an eighth at 140 bpm: every other point goes
  const BeatFinding found = Find(RockBeat(140, 10, 0.5), 20.0, settings);
  ASSERT_GT(found.beats.size(), 20u);
  for (size_t i = 1; i < found.beats.size(); ++i) EXPECT_GE(found.beats[i].time - found.beats[i - 1].time, 0.3 - 1e-9);
}

TEST(BeatFinder, SamplesThatAreNotFiniteCountAsSilence) {
  const auto hits = RockBeat(120, 8, 0.5);
  std::vector<float> clean = Render(hits, 18.0, 44100);
  std::vector<float> damaged = clean;
  for (size_t i = 44100 * 5; i < 44100 * 5 + 2000; ++i) {
    damaged[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                            : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    clean[i] = 0.0f;
  }
  const BeatFinding a = Find(clean, 44100, Step(0.5)), b = Find(damaged, 44100, Step(0.5));
  ASSERT_EQ(a.beats.size(), b.beats.size());
  for (size_t i = 0; i < a.beats.size(); ++i) {
    EXPECT_EQ(a.beats[i].time, b.beats[i].time);
    EXPECT_EQ(a.beats[i].kind, b.beats[i].kind);
  }
  // Huge but finite values are clamped, not carried into the measurements.
  std::vector<float> loud = Render(hits, 18.0, 44100);
  for (float& sample : loud) sample *= 1e30f;
  const BeatFinding c = Find(loud, 44100, Step(0.5));
  EXPECT_TRUE(std::isfinite(c.bpm));
  for (const Beat& beat : c.beats) EXPECT_TRUE(std::isfinite(beat.time));
}

TEST(BeatFinder, StereoIsMixedDownAndFedInPiecesLikeInOne) {
  const auto clip = MakeClip(RockBeat(120, 8, 0.5), 18.0, 44100, 2);
  BeatFrameAnalyzer whole(44100, 0.0058f), pieces(44100, 0.0058f);
  whole.FeedInterleaved(clip->Data(), 2);
  const std::span<const float> data = clip->Data();
  for (size_t from = 0; from < data.size(); from += 2 * 777) pieces.FeedInterleaved(data.subspan(from, std::min<size_t>(2 * 777, data.size() - from)), 2);
  const BeatFinding a = FindBeats(whole.Finish(), Step(0.5)), b = FindBeats(pieces.Finish(), Step(0.5));
  ASSERT_FALSE(a.beats.empty());
  ASSERT_EQ(a.beats.size(), b.beats.size());
  for (size_t i = 0; i < a.beats.size(); ++i) EXPECT_EQ(a.beats[i].time, b.beats[i].time);
  EXPECT_THROW(BeatFrameAnalyzer(4000, 0.0058f), std::invalid_argument);
  EXPECT_THROW(BeatFrameAnalyzer(44100, 0.5f), std::invalid_argument);
}
