/*
 * Builds the four difficulties of a song in two stages. Build first fills playable base charts
 * from the hardest down, so that a missing difficulty can be thinned from the harder one already
 * built, and then copies the hardest given chart into any slots above it. After that it links
 * chains, marks stars and gives attributes on each base chart. One index stands for the same
 * difficulty in the rules, the given notes and the result.
 */
#include "song_import/chart_pipeline.h"

namespace Kovo::Tools {

std::array<DifficultyRules, kDifficultyCount> ChartPipeline::DefaultRules() {
  std::array<DifficultyRules, kDifficultyCount> rules;
  // Easy: one string at a time, a note every half second at most, short slow slides.
  rules[0].playability = {0.6, 0.4, 0.15};
  rules[0].thinning = {0.45, 1, 0.55, 0.25};
  rules[0].chains = {true, 0.5, 0.3, 3, 3};
  rules[0].starsPerPhrase = 3;
  rules[1].playability = {0.36, 0.35, 0.12};
  rules[1].thinning = {0.28, 2, 0.65, 0.12};
  rules[1].chains = {true, 0.3, 0.14, 3, 5};
  rules[1].starsPerPhrase = 4;
  rules[2].playability = {0.16, 0.3, 0.1};
  rules[2].thinning = {0.14, 2, 0.75, 0.07};
  rules[2].chains = {true, 0.25, 0.07, 4, 6};
  rules[2].starsPerPhrase = 5;
  rules[3].playability = {0.09, 0.3, 0.08};
  rules[3].thinning = {0.07, 2, 0.85, 0.0};
  rules[3].chains = {true, 0.25, 0.06, 4, 6};
  rules[3].starsPerPhrase = 5;
  return rules;
}

ChartPipeline::ChartPipeline(std::array<DifficultyRules, kDifficultyCount> rules) : _rules(rules) {}

std::optional<AuthoredChart> ChartPipeline::Build(const ChartSource& source, ChartOrigins* origins) const {
  // Stays -1 when no difficulty has notes; a given but empty chart counts as missing.
  int hardest = -1;
  for (int d = kDifficultyCount - 1; d >= 0 && hardest < 0; --d) {
    if (source.given[static_cast<size_t>(d)] && !source.given[static_cast<size_t>(d)]->empty()) hardest = d;
  }
  if (hardest < 0) return std::nullopt;

  // Base notes: playable, before chains, stars and attributes are added.
  std::array<DifficultyChart, kDifficultyCount> base;
  std::array<std::string, kDifficultyCount> origin;
  for (int d = kDifficultyCount - 1; d >= 0; --d) {
    const size_t i = static_cast<size_t>(d);
    const PlayabilityPass playable(_rules[i].playability);
    const auto& given = source.given[i];
    if (given && !given->empty()) {
      DifficultyChart notes = *given;
      SortNotes(notes);
      base[i] = playable.Apply(std::move(notes));
      origin[i] = "charted";
    } else if (d > hardest) {
      continue;  // copied from below once that is built
    } else {
      const ChartThinner thinner(source.meter, _rules[i].thinning);
      // Slot i + 1 is filled by now: i lies below the hardest given chart and the loop runs
      // downwards. The playability pass runs again because this difficulty has its own limits.
      base[i] = playable.Apply(thinner.Thin(base[i + 1]));
      origin[i] = std::string("thinned from ") + kDifficultyNames[i + 1];
    }
  }
  for (int d = hardest + 1; d < kDifficultyCount; ++d) {
    const size_t i = static_cast<size_t>(d);
    // A copy still goes through its own chain and star rules below, so a copied Legend can end up
    // different from Hard.
    base[i] = base[static_cast<size_t>(hardest)];
    origin[i] = std::string("copied from ") + kDifficultyNames[static_cast<size_t>(hardest)];
  }

  AuthoredChart chart;
  chart.internalCode = source.internalCode;
  const AttributeMarker attributes;
  bool anyNotes = false;
  for (size_t i = 0; i < static_cast<size_t>(kDifficultyCount); ++i) {
    DifficultyChart notes = ChainMaker(_rules[i].chains).Apply(base[i]);
    notes = StarMarker(_rules[i].starsPerPhrase).Apply(std::move(notes), source.starPhrases);
    notes = attributes.Apply(std::move(notes), source.cues);
    anyNotes = anyNotes || !notes.empty();
    chart.difficulties[i] = std::move(notes);
  }
  // Notes were given but none was left; origins stays untouched in this case.
  if (!anyNotes) return std::nullopt;
  if (origins) origins->origin = origin;
  return chart;
}

}  // namespace Kovo::Tools
