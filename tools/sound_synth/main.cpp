// kovo_sound_synth: renders one sound of a recipe book (JSON) and writes it as Ogg Vorbis.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/sound_synth/ogg_encoder.h"
#include "tools/sound_synth/sound_recipe.h"

int main(int argc, char** argv) {
  using namespace Kovo::Tools::SoundSynth;
  CLI::App app{"Kovo sound synthesiser"};
  std::string recipesPath, name, outPath;
  float quality = 0.4f;
  app.add_option("--recipes", recipesPath, "recipe book (JSON)")->required();
  app.add_option("--sound", name, "name of the sound in the book")->required();
  app.add_option("--out", outPath, "Ogg Vorbis file to write")->required();
  app.add_option("--quality", quality, "Vorbis quality, -0.1 to 1");
  CLI11_PARSE(app, argc, argv);
  // Opening, parsing, looking up and encoding all report failure by throwing, so one handler turns
  // each into a message with the sound's name and exit code 1.
  try {
    std::ifstream in(recipesPath);
    if (!in) throw std::runtime_error("cannot open " + recipesPath);
    const nlohmann::json book = nlohmann::json::parse(in);
    const auto& sounds = book.at("sounds");
    // This test has to come before the lookup below: on a const JSON object, operator[] with a
    // missing key is undefined instead of adding an entry.
    if (!sounds.contains(name)) throw std::runtime_error("no sound named '" + name + "' in " + recipesPath);
    EncodeOgg(RenderRecipe(sounds[name]), outPath, quality);
  } catch (const std::exception& e) {
    std::cerr << "kovo_sound_synth: " << name << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
