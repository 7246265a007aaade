/*
 * Tests the sound synthesis from note names and single voices up to whole recipes rendered from
 * JSON. The rendering tests place short or held notes at known times and then compare the mean
 * level inside and outside those times, so they check timing without comparing samples one by one.
 * Recipes and voices with mistakes in them must throw std::invalid_argument instead of rendering
 * something else.
 */
#include "tools/sound_synth/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/sound_synth/voice.h"

namespace Kovo::Tools::SoundSynth {
namespace {

// Mean absolute level of the left channel between two times in seconds.
double Level(const StereoBuffer& b, double from, double to) {
  const size_t first = static_cast<size_t>(from * kSampleRate);
  // The end is cut to the buffer, so a range may reach past the last frame.
  const size_t last = std::min(b.Frames(), static_cast<size_t>(to * kSampleRate));
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += std::abs(b.left[i]);
  // An empty range, or one that starts past the end, gives 0 instead of dividing by zero.
  return last > first ? sum / static_cast<double>(last - first) : 0;
}

TEST(SoundRecipe, NoteNamesGiveEqualTemperedFrequencies) {
  // Each semitone multiplies the frequency by 2^(1/12). C4 lies nine below A4: 440 * 2^(-9/12) =
  // 261.6256; Bb2 lies one above A2: 110 * 2^(1/12) = 116.5409.
  const std::pair<const char*, double> cases[] = {
      {"A4", 440.0}, {"A3", 220.0}, {"C4", 261.6256}, {"C#5", 554.3653}, {"Bb2", 116.5409}, {"E1", 41.2034}};
  for (const auto& [name, hz] : cases) EXPECT_NEAR(NoteFrequency(name), hz, 0.001) << name;
  // In turn: no text, a letter outside A to G, no octave, a sharp without an octave, an unknown
  // accidental, and text left over after the octave.
  for (const char* bad : {"", "H4", "A", "A#", "Ax4", "A4x"}) EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
}

TEST(SoundRecipe, VoicesRejectUnknownKeysAndWaves) {
  // The key is misspelt on purpose: it must be refused, or a typing mistake in a recipe would
  // quietly leave a default in place.
  EXPECT_THROW(ParseVoice(nlohmann::json{{"frequncy", 440}}), std::invalid_argument);
  EXPECT_THROW(ParseVoice(nlohmann::json{{"wave", "organ"}}), std::invalid_argument);
  EXPECT_THROW(ParseVoice(nlohmann::json{{"filter", "comb"}}), std::invalid_argument);
  EXPECT_EQ(ParseVoice(nlohmann::json{{"wave", "saw"}, {"unison", 3}}).unison, 3);
}

TEST(SoundRecipe, PatternHitsLandOnTheirSteps) {
  // 120 beats a minute, 4 steps a beat: one step is 0.125 s; hits on steps 0 and 4 of a two-beat bar.
  const auto recipe = nlohmann::json::parse(R"({"peak": 0.8, "music": {"tempo": 120, "bars": 1, "beatsPerBar": 2,
      "instruments": {"tick": {"wave": "sine", "frequency": 1000, "duration": 0.02, "attack": 0.001, "decay": 0.01,
                               "sustain": 0.5, "release": 0.01}},
      "tracks": [{"instrument": "tick", "pattern": "x...x..."}]}})");
  // The second hit starts at 4 * 0.125 = 0.5 s and lasts 0.02 s plus 0.01 s of release, so the
  // sound ends near 0.53 s although the bar is 1 s long.
  const StereoBuffer out = RenderRecipe(recipe);
  // The silence after the last release is trimmed away.
  EXPECT_NEAR(static_cast<double>(out.Frames()) / kSampleRate, 0.53, 0.01);
  EXPECT_GT(Level(out, 0.0, 0.03), 0.1);
  // The gap between the hits must be silent, which also shows that the first note has ended.
  EXPECT_LT(Level(out, 0.1, 0.45), 0.001);
  EXPECT_GT(Level(out, 0.5, 0.53), 0.1);

}

TEST(SoundRecipe, LoopsFoldTheirTailsBackOntoTheStart) {
  // A long note held across the end of a one-second loop continues, after folding, at the loop's start.
  const auto recipe = nlohmann::json::parse(R"({"loop": true, "peak": 0.8, "music": {"tempo": 60, "bars": 1, "beatsPerBar": 1,
      "instruments": {"pad": {"wave": "sine", "frequency": 220, "attack": 0.01, "decay": 0.01, "sustain": 1, "release": 0.2}},
      "tracks": [{"instrument": "pad", "notes": "-:2 A3:2", "gate": 1.0}]}})");
  // The rest takes two steps of 0.25 s, so A3 sounds from 0.5 to 1.0 s. Its 0.2 s release would
  // run on to 1.2 s and is added to the first 0.2 s instead.
  const StereoBuffer out = RenderRecipe(recipe);
  // The length must be exactly one bar: a single extra frame would put the loop out of time.
  ASSERT_EQ(out.Frames(), static_cast<size_t>(kSampleRate));
  EXPECT_GT(Level(out, 0.0, 0.1), 0.1) << "the release after the loop point sounds at the start";
  // The folded release is over by 0.2 s and the note starts at 0.5 s, so this stretch is silent.
  EXPECT_LT(Level(out, 0.3, 0.45), 0.001);
  EXPECT_GT(Level(out, 0.6, 0.9), 0.1);
  // No jump where the loop wraps.
  EXPECT_LT(std::abs(out.left.front() - out.left.back()), 0.05);
}

TEST(SoundRecipe, BadRecipesAreReported) {
  EXPECT_THROW(RenderRecipe(nlohmann::json::parse(R"({"voices": []})")), std::invalid_argument);
  // The track asks for an instrument that the recipe does not define.
  EXPECT_THROW(RenderRecipe(nlohmann::json::parse(R"({"music": {"tempo": 100, "bars": 1, "instruments": {},
      "tracks": [{"instrument": "ghost", "pattern": "x"}]}})")), std::invalid_argument);
  // The question mark is not a pattern character.
  EXPECT_THROW(RenderRecipe(nlohmann::json::parse(R"({"music": {"tempo": 100, "bars": 1,
      "instruments": {"a": {}}, "tracks": [{"instrument": "a", "pattern": "x?x"}]}})")), std::invalid_argument);
  // The track runs on to bar 3 of a piece that has two.
  EXPECT_THROW(RenderRecipe(nlohmann::json::parse(R"({"music": {"tempo": 100, "bars": 2,
      "instruments": {"a": {}}, "tracks": [{"instrument": "a", "fromBar": 2, "toBar": 3, "pattern": "x"}]}})")), std::invalid_argument);
}

}  // namespace
}  // namespace Kovo::Tools::SoundSynth
