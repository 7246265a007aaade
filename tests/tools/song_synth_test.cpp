// The game's own songs: the score notation, the charts authored from the scores, and the synthesis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "song_import/chart_validator.h"
#include "song_import/chart_writer.h"
#include "tools/song_synth/score_builder.h"
#include "tools/song_synth/score_charter.h"
#include "tools/song_synth/song_book.h"
#include "tools/song_synth/song_renderer.h"

namespace Kovo::Tools {
namespace {

// Lead takes a start beat and returns the beat where its text ends, so phrases can be chained,
// while Drums takes a start bar. The counts and indexes below follow from the order in which the
// notation is written.
TEST(ScoreBuilder, ReadsTheNotation) {
  EXPECT_EQ(ScoreBuilder::Pitch("C4"), 60);
  EXPECT_EQ(ScoreBuilder::Pitch("A4"), 69);
  EXPECT_EQ(ScoreBuilder::Pitch("F#3"), 54);
  EXPECT_EQ(ScoreBuilder::Pitch("Bb2"), 46);
  SongScore score;
  ScoreBuilder b(score);
  // A note or rest without a length lasts one beat. From beat 4, E4 ends at 5, the rest at 5.5,
  // the bracketed pair at 6, C5 at 8, D5 at 8.5 and E5 at 9.5. The rest adds no lead note, which
  // leaves six.
  EXPECT_DOUBLE_EQ(b.Lead(4, "E4 r:.5 [G4:.25 A4:.25] C5:2_@2 ~D5:.5 !E5"), 9.5);
  ASSERT_EQ(score.lead.size(), 6u);
  EXPECT_DOUBLE_EQ(score.lead[1].beat, 5.5);
  // Notes inside one pair of brackets share a slide number of zero or more, and a note outside
  // brackets has -1.
  EXPECT_EQ(score.lead[1].slide, score.lead[2].slide);
  EXPECT_GE(score.lead[1].slide, 0);
  EXPECT_EQ(score.lead[0].slide, -1);
  EXPECT_TRUE(score.lead[3].held);
  EXPECT_EQ(score.lead[3].lane, 2);
  // The ~ keeps D5 in the lead but out of the chart, and it still takes up its half beat, so the !
  // accent of E5 falls on 8.5.
  EXPECT_FALSE(score.lead[4].charted);
  ASSERT_EQ(score.accents.size(), 1u);
  EXPECT_DOUBLE_EQ(score.accents[0].beat, 8.5);
  b.Chords(0, "Am:2 G7:1");
  // Three notes for the minor triad and four for the seventh chord, in written order, so index 3
  // is the first note of G7.
  ASSERT_EQ(score.pad.size(), 7u);
  EXPECT_EQ(score.pad[1].pitch - score.pad[0].pitch, 3);  // minor third
  EXPECT_EQ(score.pad[3].pitch % 12, 7);                   // G
  // Each character is a sixteenth and the row is played again in every bar. Bars 1 and 2 start at
  // beats 4 and 8, so the strokes fall on 4, 5, 8 and 9. The o is a softer stroke than the x.
  b.Drums(1, 2, {{"kick", "x...o..........."}});
  ASSERT_EQ(score.drums.size(), 4u);
  EXPECT_DOUBLE_EQ(score.drums[3].beat, 9.0);
  EXPECT_LT(score.drums[1].velocity, 1.0f);
  // In order: an unknown letter, no octave, a zero length, a length that is no number, a bracket
  // left open, a bracket never opened, a hold inside a slide, and a lane above 2.
  for (const char* bad : {"H4", "C", "C4:0", "C4:x", "[C4 D4", "C4]", "[C4:1_ D4]", "C4@3"})
    EXPECT_THROW(b.Lead(0, bad), std::invalid_argument) << bad;
  EXPECT_THROW(b.Drums(0, 1, {{"cowbell", "x"}}), std::invalid_argument);
}

// Takes a score the whole way: charter, pipeline, written text, then the validator, which judges
// the text and not the chart in memory. The checks are EXPECT because a fatal gtest assertion
// cannot be used in a function that returns a value. When the build fails, the out chart stays
// untouched.
ChartCheckReport CheckedChart(const SongScore& score, AuthoredChart* out = nullptr) {
  const auto chart = ChartPipeline().Build(ScoreCharter::Source(score));
  EXPECT_TRUE(chart) << score.code;
  if (!chart) return {};
  if (out) *out = *chart;
  // The two seconds match the ring-out that the renderer adds after the last beat, so the chart is
  // checked against the length of the real audio.
  return ChartValidator::Check(ChartWriter::Write(*chart), score.TimeOf(score.lengthBeats) + 2.0);
}

TEST(SongBook, EverySongUsesEveryNoteKindAndStageEffectOnEveryDifficulty) {
  ASSERT_GE(SongBook::Codes().size(), 3u);
  EXPECT_EQ(SongBook::Codes().front(), "Tutorial_Song");
  EXPECT_FALSE(SongBook::Get("No_Such_Song"));
  for (const std::string& code : SongBook::Codes()) {
    const auto score = SongBook::Get(code);
    ASSERT_TRUE(score) << code;
    EXPECT_EQ(score->code, code);
    const double seconds = score->TimeOf(score->lengthBeats);
    EXPECT_GE(seconds, 60.0) << code;
    EXPECT_LE(seconds, 120.0) << code;
    const ChartCheckReport report = CheckedChart(*score);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty error list of a good chart.
    ASSERT_TRUE(report.Ok()) << code << ": " << report.errors.front();
    EXPECT_EQ(report.internalCode, code);
    for (size_t d = 0; d < 4; ++d) {
      const DifficultyStats& stats = report.difficulties[d];
      const std::string where = code + " " + kDifficultyNames[d];
      for (const char* type : {"Normal", "Large", "Star", "Connected", "Node"})
        EXPECT_GT(stats.types.count(type), 0u) << where << " has no " << type << " note";
      EXPECT_GT(stats.crossStringChains, 0) << where;
      for (const char* attribute : {"Splash", "Drum", "Redoblante", "Explotion"})
        EXPECT_GT(stats.attributes.count(attribute), 0u) << where << " has no " << attribute;
      EXPECT_GT(stats.fireHolds, 0) << where << " has no continuous fire";
      EXPECT_GT(stats.fireTaps, 0) << where << " has no fire burst";
    }
    // The tutorial is left out because its difficulties all have the same number of notes, which
    // the strict growth below would refuse.
    if (code != "Tutorial_Song") {
      for (size_t d = 1; d < 4; ++d) {
        EXPECT_LT(report.difficulties[d - 1].notes, report.difficulties[d].notes) << code;
      }
      // Exactly two: the hardest chart must contain a two-note chord and nothing wider.
      EXPECT_EQ(report.difficulties[3].largestChord, 2) << code;
    }
  }
}

TEST(SongBook, TheTutorialIsSlowAndTeachesTapsThenHoldsThenChainsThenStars) {
  const auto score = SongBook::Get("Tutorial_Song");
  ASSERT_TRUE(score);
  // The gap check further down is the tighter limit. At 90 beats per minute a beat lasts 0.667 s,
  // so notes one beat apart would fail the 0.7 s minimum, and such notes need a tempo of about 85
  // or less.
  EXPECT_LE(score->bpm, 90);
  AuthoredChart chart;
  const ChartCheckReport report = CheckedChart(*score, &chart);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  const std::string hard = ChartWriter::Write(chart);
  for (size_t d = 0; d < 4; ++d) {
    const DifficultyChart& notes = chart.difficulties[d];
    EXPECT_EQ(notes.size(), chart.difficulties[2].size()) << "the tutorial is the same on every difficulty";
    // A kind that never appears keeps 1e9, so a missing tap, hold or chain fails the comparison
    // with the kind that should follow it.
    double firstTap = 1e9, firstHold = 1e9, firstChain = 1e9, firstStar = 1e9;
    for (size_t i = 0; i < notes.size(); ++i) {
      const std::string type = ChartWriter::NoteTypeName(notes, i);
      const double t = notes[i].time;
      if (type == "Normal") firstTap = std::min(firstTap, t);
      if (type == "Large") firstHold = std::min(firstHold, t);
      if (type == "Connected") firstChain = std::min(firstChain, t);
      if (type == "Star") firstStar = std::min(firstStar, t);
      if (i > 0) {
        // This also proves that the notes are in time order, since a step back in time gives a
        // negative gap.
        EXPECT_GE(t - notes[i - 1].time, 0.7) << "notes of the tutorial come no faster than one a beat";
      }
      if (i > 0) {
        EXPECT_NE(t, notes[i - 1].time) << "the tutorial never asks for two strings at once";
      }
    }
    EXPECT_LT(firstTap, firstHold);
    EXPECT_LT(firstHold, firstChain);
    EXPECT_LT(firstChain, firstStar);
    // Ten seconds of special mode fit after the last Star note.
    double lastStar = 0;
    // Keeps the time of the last Star in list order, which is the latest one because the notes are
    // sorted by time.
    for (const ChartNote& n : notes) lastStar = n.star ? n.time : lastStar;
    EXPECT_GT(score->TimeOf(score->lengthBeats) - lastStar, 12.0);
  }
}

TEST(SongRenderer, RendersTheWholeSongAudiblyWithoutClipping) {
  const auto score = SongBook::Get("Tutorial_Song");
  ASSERT_TRUE(score);
  const AudioBuffer audio = SongRenderer::Render(*score);
  // The buffer holds the song plus two seconds of ring-out, and the loops over seconds below and
  // in the later tests depend on that figure.
  EXPECT_NEAR(audio.Seconds(), score->TimeOf(score->lengthBeats) + 2.0, 0.01);
  float peak = 0;
  double energy = 0;
  for (float s : audio.samples) {
    peak = std::max(peak, std::fabs(s));
    // Squares are summed in double, because a float total over millions of samples would start to
    // lose the small ones.
    energy += static_cast<double>(s) * s;
  }
  EXPECT_LE(peak, 0.921f);
  EXPECT_GT(peak, 0.5f);
  EXPECT_GT(std::sqrt(energy / static_cast<double>(audio.samples.size())), 0.05);
  // Every bar sounds: no second of the song (before the ring-out) is silent.
  for (size_t second = 0; second + 2 < static_cast<size_t>(audio.Seconds()); ++second) {
    float loudest = 0;
    // Samples are interleaved left and right at 44100 frames a second, so one second is 88200
    // values. Second 3 covers indexes 264600 to 352799.
    for (size_t i = second * 44100 * 2; i < (second + 1) * 44100 * 2; ++i) loudest = std::max(loudest, std::fabs(audio.samples[i]));
    EXPECT_GT(loudest, 0.05f) << "silence at " << second << " s";
  }
  // Rendering is deterministic.
  const AudioBuffer again = SongRenderer::Render(*score);
  // Equality is exact, sample by sample, so noise from an unseeded source or state left over from
  // the first call would fail here.
  EXPECT_TRUE(again.samples == audio.samples);
}


// Swing is the point within a beat where its second half starts. The first half is stretched or
// squeezed to end there and the second half fills the rest. At 2/3, beat 3.75 becomes 3 + 2/3 +
// 1/6 = 3.833, while whole beats stay where they are.
TEST(SongScore, SwingPlaysTheOffBeatsLate) {
  struct Case {
    double swing, bpm, beat, seconds, length, lasts;  // `seconds` at `beat`; a note of `length` beats `lasts`
  };
  const Case cases[] = {
      {0.5, 60, 0.5, 0.5, 0.5, 0.5},                       // straight
      {0.5, 120, 3.25, 1.625, 1.0, 0.5},                   // straight, faster
      {2.0 / 3, 60, 0.5, 2.0 / 3, 0.5, 1.0 / 3},           // the swung off-beat eighth is late and short
      {2.0 / 3, 60, 2.0, 2.0, 0.5, 2.0 / 3},               // the on-beat eighth is long
      {2.0 / 3, 60, 1.25, 1.0 + 1.0 / 3, 1.0, 1.0},        // a sixteenth moves with its eighth
      {2.0 / 3, 60, 3.75, 3.0 + 5.0 / 6, 0.25, 1.0 / 6},
      {2.0 / 3, 120, 4.5, 2.0 + 1.0 / 3, 2.0, 1.0},        // a note across beats keeps its length in beats
  };
  for (const Case& c : cases) {
    SongScore score;
    score.swing = c.swing;
    score.bpm = c.bpm;
    EXPECT_NEAR(score.TimeOf(c.beat), c.seconds, 1e-9) << c.swing << " " << c.beat;
    // A length is the distance between two swung times, so it depends on the start: half a beat
    // lasts 2/3 s from beat 2 but 1/3 s from beat 0.5.
    EXPECT_NEAR(score.SecondsOf(c.beat, c.length), c.lasts, 1e-9) << c.swing << " " << c.beat;
    // BeatSeconds ignores swing and gives the straight time of a beat.
    EXPECT_NEAR(score.BeatSeconds(c.beat), c.beat * 60 / c.bpm, 1e-9);
  }
}

TEST(ScoreCharter, ASwungScoreIsChartedWhereItIsHeard) {
  SongScore score;
  score.code = "Swung";
  score.bpm = 60;
  score.swing = 2.0 / 3;
  ScoreBuilder b(score);
  // The notes start at beats 0, 0.5, 1, 3 and 3.5, and only the two on half beats are moved by the
  // swing.
  b.Lead(0, "C4:.5 D4:.5 E4:2_ F4:.5 G4:1.5_");
  const ChartSource source = ScoreCharter::Source(score);
  // Index 2 is Hard. The chart must be present before it is dereferenced on the next line.
  ASSERT_TRUE(source.given[2]);
  const DifficultyChart& notes = *source.given[2];
  ASSERT_EQ(notes.size(), 5u);
  const double times[] = {0.0, 2.0 / 3, 1.0, 3.0, 3.0 + 2.0 / 3};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(notes[i].time, times[i], 1e-9) << i;
  // A hold is charted 0.12 s shorter than it sounds, and the cut is in seconds, taken after the
  // swing has been applied.
  EXPECT_NEAR(notes[2].duration, 2.0 - 0.12, 1e-9);
  // Held from the swung off-beat of beat 3 to beat 5: 1 1/3 seconds, not 1 1/2.
  EXPECT_NEAR(notes[4].duration, 4.0 / 3 - 0.12, 1e-9);
}

// Drum strokes and lead tones on their own, at 60 beats per minute: a stroke at beat 1 (one second).
AudioBuffer RenderAlone(const std::function<void(SongScore&)>& write) {
  SongScore score;
  score.bpm = 60;
  // Set before write runs, so a caller with a longer phrase can replace it, as the lead tone test
  // does with 4 beats.
  score.lengthBeats = 2;
  write(score);
  return SongRenderer::Render(score);
}

// Loudest absolute value of both channels. Times are cut to whole frames before doubling, so a
// window starts on a left sample. A window that runs past the buffer is clipped, and one wholly
// outside it gives 0.
float Peak(const AudioBuffer& audio, double from, double to) {
  float peak = 0;
  for (size_t i = static_cast<size_t>(from * 44100) * 2; i < static_cast<size_t>(to * 44100) * 2 && i < audio.samples.size(); ++i)
    peak = std::max(peak, std::fabs(audio.samples[i]));
  return peak;
}

// Zero crossings per second of the left channel between `from` and `to`.
double Crossings(const AudioBuffer& audio, double from, double to) {
  int count = 0;
  const size_t first = static_cast<size_t>(from * 44100), last = static_cast<size_t>(to * 44100);
  // Zero counts as positive, so silence has no crossings. A plain tone crosses twice a cycle,
  // which puts 440 Hz near 880. The window must lie inside the buffer, as the index is not
  // checked.
  for (size_t i = first + 1; i < last; ++i) count += (audio.samples[i * 2] >= 0) != (audio.samples[(i - 1) * 2] >= 0);
  return count / (to - from);
}

// The strongest period of the left channel between `from` and `to`, as a frequency, by autocorrelation.
double Pitch(const AudioBuffer& audio, double from, double to) {
  const size_t first = static_cast<size_t>(from * 44100), last = static_cast<size_t>(to * 44100);
  double bestScore = -1;
  size_t bestLag = 0;
  // These lags cover about 2205 Hz down to 110 Hz, and a tone outside that span cannot be found. A
  // 440 Hz tone repeats after 100.2 frames, so lag 100 wins and gives 441 Hz.
  for (size_t lag = 20; lag < 400; ++lag) {
    double product = 0, energy = 0;
    for (size_t i = first; i + lag < last; ++i) {
      product += audio.samples[i * 2] * audio.samples[(i + lag) * 2];
      energy += audio.samples[i * 2] * audio.samples[i * 2];
    }
    // Dividing by the energy makes scores of different lags comparable, with an exact repeat
    // scoring 1. Two periods can score as well as one, so a longer lag must win by a clear margin,
    // or the result could drop an octave. Silence has no energy and ends as 0.
    if (energy > 0 && product / energy > bestScore + 1e-6) bestScore = product / energy, bestLag = lag;
  }
  return bestLag ? 44100.0 / static_cast<double>(bestLag) : 0;
}

TEST(SongRenderer, EveryDrumSoundsOnItsStrokeAndEachSoundsItsOwnWay) {
  struct Case {
    const char* piece;
    DrumKind kind;
    double minCrossings, maxCrossings;  // per second over the first 0.1 s of the stroke
  };
  // A tone crosses zero twice a cycle, so the 300 to 900 of the high tom means roughly 150 to 450
  // Hz. The noisy pieces get wide ranges with high lower limits.
  const Case cases[] = {
      {"kick", DrumKind::Kick, 50, 500},           {"snare", DrumKind::Snare, 1000, 20000},
      {"hat", DrumKind::HatClosed, 5000, 40000},   {"open", DrumKind::HatOpen, 5000, 40000},
      {"crash", DrumKind::Crash, 3000, 40000},     {"ride", DrumKind::Ride, 3000, 40000},
      {"clap", DrumKind::Clap, 1000, 20000},       {"tomhi", DrumKind::TomHigh, 300, 900},
      {"tomlo", DrumKind::TomLow, 150, 450},
  };
  std::vector<AudioBuffer> rendered;
  for (const Case& c : cases) {
    const AudioBuffer audio = RenderAlone([&](SongScore& s) { ScoreBuilder(s).Drums(0, 1, {{c.piece, "....x..."}}); });
    // The rendered score is gone once RenderAlone returns, so a second one shows which kind the
    // name was read as.
    SongScore check;
    ScoreBuilder(check).Drums(0, 1, {{c.piece, "x"}});
    ASSERT_EQ(check.drums.size(), 1u);
    EXPECT_EQ(check.drums[0].kind, c.kind) << c.piece;
    // The window stops 45 frames short of the stroke at frame 44100, and everything before it must
    // be exactly zero.
    EXPECT_EQ(Peak(audio, 0, 0.999), 0.0f) << c.piece << " sounds before its stroke";
    EXPECT_GT(Peak(audio, 1.0, 1.2), 0.02f) << c.piece << " is not heard";
    const double crossings = Crossings(audio, 1.0, 1.1);
    EXPECT_GE(crossings, c.minCrossings) << c.piece;
    EXPECT_LE(crossings, c.maxCrossings) << c.piece;
    for (const AudioBuffer& other : rendered) EXPECT_FALSE(other.samples == audio.samples) << c.piece << " sounds like another piece";
    // Added after the comparison, so a piece is compared with the earlier ones and not with
    // itself.
    rendered.push_back(audio);
  }
}

TEST(SongRenderer, EveryLeadToneSingsItsPitchInItsOwnShape) {
  struct Case {
    LeadTone tone;
    bool fades;  // a struck bell fades while it is held; the saw and square sustain
  };
  const Case cases[] = {{LeadTone::Saw, false}, {LeadTone::Square, false}, {LeadTone::Bell, true}};
  std::vector<AudioBuffer> rendered;
  for (const Case& c : cases) {
    const AudioBuffer audio = RenderAlone([&](SongScore& s) {
      s.leadTone = c.tone;
      // The note runs from beat 1 to beat 3, past the default length of two beats.
      s.lengthBeats = 4;
      ScoreBuilder(s).Lead(1, "A4:2");  // 440 Hz from one second to three; the echo comes 0.75 s after
    });
    const int tone = static_cast<int>(c.tone);
    EXPECT_EQ(Peak(audio, 0, 0.999), 0.0f) << tone;
    EXPECT_GT(Peak(audio, 1.0, 1.1), 0.05f) << tone;
    // The window lies after the onset and before the echo at 1.75 s. Three percent allows 426.8 to
    // 453.2 Hz, which the whole-frame lags 98 to 103 satisfy.
    EXPECT_NEAR(Pitch(audio, 1.2, 1.6), 440.0, 440.0 * 0.03) << tone;
    // Both windows end before the echo, which would otherwise raise the late level and hide the
    // fading of the bell.
    const float early = Peak(audio, 1.05, 1.15), late = Peak(audio, 1.6, 1.7);
    if (c.fades) {
      EXPECT_LT(late, early * 0.7f) << tone;
    } else {
      EXPECT_GT(late, early * 0.7f) << tone;
    }
    for (const AudioBuffer& other : rendered) EXPECT_FALSE(other.samples == audio.samples) << tone;
    rendered.push_back(audio);
  }
}

// Every song of the book, whatever its lead sound and feel, is heard from start to end at a level near the
// others': no silent bar, no clipping, no song far quieter than the rest.
TEST(SongRenderer, EverySongOfTheBookSoundsThroughout) {
  std::vector<std::pair<std::string, double>> loudness;
  for (const std::string& code : SongBook::Codes()) {
    const auto score = SongBook::Get(code);
    ASSERT_TRUE(score) << code;
    const AudioBuffer audio = SongRenderer::Render(*score);
    double energy = 0;
    for (float sample : audio.samples) energy += static_cast<double>(sample) * sample;
    // Root mean square over the whole buffer, ring-out included, so the figures of different songs
    // are comparable.
    loudness.emplace_back(code, std::sqrt(energy / static_cast<double>(audio.samples.size())));
    EXPECT_LE(Peak(audio, 0, audio.Seconds()), 0.921f) << code;
    for (double second = 0; second + 2 < audio.Seconds(); second += 1)
      EXPECT_GT(Peak(audio, second, second + 1), 0.05f) << code << ": silence at " << second << " s";
  }
  double quietest = 1, loudest = 0;
  for (const auto& [code, rms] : loudness) quietest = std::min(quietest, rms), loudest = std::max(loudest, rms);
  EXPECT_GT(quietest, 0.05);
  // A factor of three in level is about 9.5 dB.
  EXPECT_LT(loudest, quietest * 3) << "one song is far louder than another";
}

// The songs beyond the first three each fill a gap of the set: tempo, density, holds, chains, feel.
TEST(SongBook, TheNewSongsCoverWhatTheSetLacked) {
  struct Figures {
    double seconds = 0;
    std::array<double, 4> notesPerSecond{};  // Easy..Legend
    std::array<int, 4> chainNotes{};
    std::array<int, 4> notes{};
    std::array<double, 4> heldShare{};  // seconds held over the chart's span
    int offBeats = 0, lateOffBeats = 0;  // Hard's notes on off-beat eighths, and those played two thirds in
  };
  // Builds the chart through the same pipeline as the other tests and measures it per difficulty.
  // If the build fails, only the length is filled in, and a difficulty without notes keeps its
  // zeros.
  auto figures = [](const SongScore& score) {
    Figures f;
    f.seconds = score.TimeOf(score.lengthBeats);
    const auto chart = ChartPipeline().Build(ScoreCharter::Source(score));
    EXPECT_TRUE(chart);
    if (!chart) return f;
    for (size_t d = 0; d < 4; ++d) {
      const DifficultyChart& notes = chart->difficulties[d];
      if (notes.empty()) continue;
      double held = 0;
      for (const ChartNote& n : notes) held += n.duration, f.chainNotes[d] += n.chain >= 0;
      // The span runs from the first note's start to the last note's start, so silence around the
      // chart does not thin out the density: 100 notes over 80 s count as 1.25 a second.
      const double span = notes.back().time - notes.front().time;
      f.notes[d] = static_cast<int>(notes.size());
      f.notesPerSecond[d] = static_cast<double>(notes.size()) / span;
      f.heldShare[d] = held / span;
    }
    for (const ChartNote& n : chart->difficulties[2]) {
      // Uses the written beat, not the time, so swing does not matter here: 3.5 is counted, 3.25
      // and 3.75 are not.
      if (std::fabs(n.beat - std::floor(n.beat) - 0.5) > 1e-9) continue;
      ++f.offBeats;
      // Turns the time back into beats at the straight tempo, which leaves the swing visible. A
      // note written at 3.5 comes out as 3.667 when swung by 2/3 and as 3.5 when straight.
      const double heard = n.time * score.bpm / 60;
      f.lateOffBeats += std::fabs(heard - std::floor(heard) - 2.0 / 3) < 1e-3;
    }
    return f;
  };
  struct Case {
    const char* code;
    std::function<void(const SongScore&, const Figures&)> check;
  };
  const Case cases[] = {
      {"Lantern_Bay",
       [](const SongScore& s, const Figures& f) {
         EXPECT_LE(s.bpm, 75);
         EXPECT_LE(f.notesPerSecond[0], 0.8) << "a beginner's Easy leaves time between notes";
         EXPECT_LE(f.notesPerSecond[2], 1.4);
       }},
      {"Redline",
       [](const SongScore& s, const Figures& f) {
         EXPECT_GE(s.bpm, 170);
         // At 170 beats per minute this is about 1.6 notes a beat, averaged over the whole chart.
         EXPECT_GE(f.notesPerSecond[2], 4.5) << "dense enough for experts";
         EXPECT_GT(f.notesPerSecond[3], f.notesPerSecond[2]);
       }},
      {"Glasswing",
       [](const SongScore&, const Figures& f) {
         for (size_t d = 0; d < 4; ++d) EXPECT_GE(f.heldShare[d], 0.3) << kDifficultyNames[d] << ": holds fill the song";
       }},
      {"Quicksilver",
       [](const SongScore&, const Figures& f) {
         // Whole-number form of at least 40 percent: a chart of 200 notes needs 80 in chains.
         for (size_t d = 0; d < 4; ++d) EXPECT_GE(f.chainNotes[d] * 10, f.notes[d] * 4) << kDifficultyNames[d] << ": chains most of the way";
       }},
      {"Rusty_Boots",
       [](const SongScore&, const Figures& f) {
         // Without this minimum, a chart with no off-beats would pass the equality below as 0
         // equal to 0.
         EXPECT_GE(f.offBeats, 20);
         EXPECT_EQ(f.lateOffBeats, f.offBeats) << "a shuffle plays every off-beat late";
       }},
  };
  std::set<std::string> names;
  for (const std::string& code : SongBook::Codes()) names.insert(SongBook::Get(code)->name);
  EXPECT_EQ(names.size(), SongBook::Codes().size()) << "two songs share a name";
  // The other songs, for comparison: the new extremes go beyond them.
  const Figures sunset = figures(*SongBook::Get("Sunset_Drive"));
  const Figures neon = figures(*SongBook::Get("Neon_Runner"));
  for (const Case& c : cases) {
    const auto score = SongBook::Get(c.code);
    ASSERT_TRUE(score) << c.code;
    EXPECT_FALSE(score->style.empty()) << c.code;
    const Figures f = figures(*score);
    // The first SongBook test limits each listed song to 60 to 120 seconds, so a song held to both
    // tests must last between 90 and 120.
    EXPECT_GE(f.seconds, 90.0) << c.code << " lasts a minute and a half at least";
    EXPECT_LE(f.seconds, 180.0) << c.code;
    c.check(*score, f);
    if (std::string(c.code) != "Rusty_Boots") {
      EXPECT_EQ(f.lateOffBeats, 0) << c.code << " plays straight";
    }
    if (std::string(c.code) == "Lantern_Bay") {
      EXPECT_LT(f.notesPerSecond[2], sunset.notesPerSecond[2]);
    }
    if (std::string(c.code) == "Redline") {
      EXPECT_GT(f.notesPerSecond[2], neon.notesPerSecond[2]);
    }
    if (std::string(c.code) == "Glasswing") {
      EXPECT_GT(f.heldShare[1], 2 * sunset.heldShare[1]);
    }
    if (std::string(c.code) == "Quicksilver") {
      // Compares the number of chain notes on Easy, not a rate, so the length of both songs counts
      // too.
      EXPECT_GT(f.chainNotes[0], 2 * neon.chainNotes[0]);
    }
  }
}

}  // namespace
}  // namespace Kovo::Tools
