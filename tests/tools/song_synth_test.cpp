// The game's own songs: the score notation, the charts authored from the scores, and the synthesis.
#include <gtest/gtest.h>

#include <cmath>

#include "song_import/chart_validator.h"
#include "song_import/chart_writer.h"
#include "tools/song_synth/score_builder.h"
#include "tools/song_synth/score_charter.h"
#include "tools/song_synth/song_book.h"
#include "tools/song_synth/song_renderer.h"

namespace Kovo::Tools {
namespace {

TEST(ScoreBuilder, ReadsTheNotation) {
  EXPECT_EQ(ScoreBuilder::Pitch("C4"), 60);
  EXPECT_EQ(ScoreBuilder::Pitch("A4"), 69);
  EXPECT_EQ(ScoreBuilder::Pitch("F#3"), 54);
  EXPECT_EQ(ScoreBuilder::Pitch("Bb2"), 46);
  SongScore score;
  ScoreBuilder b(score);
  EXPECT_DOUBLE_EQ(b.Lead(4, "E4 r:.5 [G4:.25 A4:.25] C5:2_@2 ~D5:.5 !E5"), 9.5);
  ASSERT_EQ(score.lead.size(), 6u);
  EXPECT_DOUBLE_EQ(score.lead[1].beat, 5.5);
  EXPECT_EQ(score.lead[1].slide, score.lead[2].slide);
  EXPECT_GE(score.lead[1].slide, 0);
  EXPECT_EQ(score.lead[0].slide, -1);
  EXPECT_TRUE(score.lead[3].held);
  EXPECT_EQ(score.lead[3].lane, 2);
  EXPECT_FALSE(score.lead[4].charted);
  ASSERT_EQ(score.accents.size(), 1u);
  EXPECT_DOUBLE_EQ(score.accents[0].beat, 8.5);
  b.Chords(0, "Am:2 G7:1");
  ASSERT_EQ(score.pad.size(), 7u);
  EXPECT_EQ(score.pad[1].pitch - score.pad[0].pitch, 3);  // minor third
  EXPECT_EQ(score.pad[3].pitch % 12, 7);                   // G
  b.Drums(1, 2, {{"kick", "x...o..........."}});
  ASSERT_EQ(score.drums.size(), 4u);
  EXPECT_DOUBLE_EQ(score.drums[3].beat, 9.0);
  EXPECT_LT(score.drums[1].velocity, 1.0f);
  for (const char* bad : {"H4", "C", "C4:0", "C4:x", "[C4 D4", "C4]", "[C4:1_ D4]", "C4@3"})
    EXPECT_THROW(b.Lead(0, bad), std::invalid_argument) << bad;
  EXPECT_THROW(b.Drums(0, 1, {{"cowbell", "x"}}), std::invalid_argument);
}

ChartCheckReport CheckedChart(const SongScore& score, AuthoredChart* out = nullptr) {
  const auto chart = ChartPipeline().Build(ScoreCharter::Source(score));
  EXPECT_TRUE(chart) << score.code;
  if (!chart) return {};
  if (out) *out = *chart;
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
    if (code != "Tutorial_Song") {
      for (size_t d = 1; d < 4; ++d) {
        EXPECT_LT(report.difficulties[d - 1].notes, report.difficulties[d].notes) << code;
      }
      EXPECT_EQ(report.difficulties[3].largestChord, 2) << code;
    }
  }
}

TEST(SongBook, TheTutorialIsSlowAndTeachesTapsThenHoldsThenChainsThenStars) {
  const auto score = SongBook::Get("Tutorial_Song");
  ASSERT_TRUE(score);
  EXPECT_LE(score->bpm, 90);
  AuthoredChart chart;
  const ChartCheckReport report = CheckedChart(*score, &chart);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  const std::string hard = ChartWriter::Write(chart);
  for (size_t d = 0; d < 4; ++d) {
    const DifficultyChart& notes = chart.difficulties[d];
    EXPECT_EQ(notes.size(), chart.difficulties[2].size()) << "the tutorial is the same on every difficulty";
    double firstTap = 1e9, firstHold = 1e9, firstChain = 1e9, firstStar = 1e9;
    for (size_t i = 0; i < notes.size(); ++i) {
      const std::string type = ChartWriter::NoteTypeName(notes, i);
      const double t = notes[i].time;
      if (type == "Normal") firstTap = std::min(firstTap, t);
      if (type == "Large") firstHold = std::min(firstHold, t);
      if (type == "Connected") firstChain = std::min(firstChain, t);
      if (type == "Star") firstStar = std::min(firstStar, t);
      if (i > 0) {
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
    for (const ChartNote& n : notes) lastStar = n.star ? n.time : lastStar;
    EXPECT_GT(score->TimeOf(score->lengthBeats) - lastStar, 12.0);
  }
}

TEST(SongRenderer, RendersTheWholeSongAudiblyWithoutClipping) {
  const auto score = SongBook::Get("Tutorial_Song");
  ASSERT_TRUE(score);
  const AudioBuffer audio = SongRenderer::Render(*score);
  EXPECT_NEAR(audio.Seconds(), score->TimeOf(score->lengthBeats) + 2.0, 0.01);
  float peak = 0;
  double energy = 0;
  for (float s : audio.samples) {
    peak = std::max(peak, std::fabs(s));
    energy += static_cast<double>(s) * s;
  }
  EXPECT_LE(peak, 0.921f);
  EXPECT_GT(peak, 0.5f);
  EXPECT_GT(std::sqrt(energy / static_cast<double>(audio.samples.size())), 0.05);
  // Every bar sounds: no second of the song (before the ring-out) is silent.
  for (size_t second = 0; second + 2 < static_cast<size_t>(audio.Seconds()); ++second) {
    float loudest = 0;
    for (size_t i = second * 44100 * 2; i < (second + 1) * 44100 * 2; ++i) loudest = std::max(loudest, std::fabs(audio.samples[i]));
    EXPECT_GT(loudest, 0.05f) << "silence at " << second << " s";
  }
  // Rendering is deterministic.
  const AudioBuffer again = SongRenderer::Render(*score);
  EXPECT_TRUE(again.samples == audio.samples);
}

}  // namespace
}  // namespace Kovo::Tools
