#pragma once
// Renders one sound of the recipe book: layered voices or a sequenced piece of music, then echo, reverb and
// level. Music marked as a loop is folded so that its end runs seamlessly into its start.
#include <string>

#include <nlohmann/json.hpp>

#include "tools/sound_synth/stereo_buffer.h"

namespace Kovo::Tools::SoundSynth {

// Frequency in Hz of a note name such as "A4", "C#5" or "Bb2"; throws std::invalid_argument for anything else.
double NoteFrequency(const std::string& name);

// Renders the recipe (one entry of the recipe book); throws std::invalid_argument describing a bad recipe.
StereoBuffer RenderRecipe(const nlohmann::json& recipe);

}  // namespace Kovo::Tools::SoundSynth
