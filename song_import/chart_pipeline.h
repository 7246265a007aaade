#pragma once
// Builds the four difficulties of a song's chart from the notes a source gives.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "song_import/attribute_marker.h"
#include "song_import/chain_maker.h"
#include "song_import/chart_note.h"
#include "song_import/chart_thinner.h"
#include "song_import/meter_map.h"
#include "song_import/playability_pass.h"
#include "song_import/star_marker.h"

namespace Kovo::Tools {

// The rules one difficulty is built with.
struct DifficultyRules {
  PlayabilityRules playability;
  ThinningRules thinning;  // used when this difficulty is derived from the next harder one
  ChainRules chains;
  int starsPerPhrase = 4;
};

// What a song gives to build its chart from.
struct ChartSource {
  std::string internalCode;
  // Notes per difficulty (Easy..Legend) as the source has them; a missing one is derived.
  std::array<std::optional<DifficultyChart>, kDifficultyCount> given;
  MeterMap meter;
  std::vector<StarPhrase> starPhrases;
  std::vector<StageCue> cues;
};

// How each difficulty came about, for the import report.
struct ChartOrigins {
  std::array<std::string, kDifficultyCount> origin;
};

// For each difficulty from the hardest down: take the given notes, or thin the next harder difficulty (the
// hardest missing ones copy the next easier), make them playable, then link runs into chains, mark Star notes
// and give the stage-effect attributes.
class ChartPipeline {
 public:
  // The rules the game's default songs are built with, from Easy to Legend.
  static std::array<DifficultyRules, kDifficultyCount> DefaultRules();

  explicit ChartPipeline(std::array<DifficultyRules, kDifficultyCount> rules = DefaultRules());
  // The chart; fails (nothing) when no difficulty is given or none keeps a note.
  std::optional<AuthoredChart> Build(const ChartSource& source, ChartOrigins* origins = nullptr) const;

 private:
  std::array<DifficultyRules, kDifficultyCount> _rules;
};

}  // namespace Kovo::Tools
