/*
 * Derives an easier chart by choosing groups of notes greedily. Notes are first gathered into
 * units, each a chord, a chain or a single note, and each unit gets a score. Units are then taken
 * from the highest score down while they keep clear of those already taken and the share is not
 * used up. Chords that are too wide are cut last, and the remaining notes are copied out in input
 * order.
 */
#include "song_import/chart_thinner.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace Kovo::Tools {

namespace {

// Notes that are kept or dropped together: one chord, or one whole chain.
struct Unit {
  std::vector<size_t> members;
  double start = 0;
  double end = 0;
  int priority = 0;
};

std::vector<Unit> MakeUnits(const DifficultyChart& notes) {
  std::vector<Unit> units;
  // Maps a chain number to its unit, since other notes may lie between two notes of one chain.
  std::map<int, size_t> chainUnit;
  for (size_t i = 0; i < notes.size(); ++i) {
    const ChartNote& note = notes[i];
    if (note.chain >= 0) {
      auto [it, added] = chainUnit.emplace(note.chain, units.size());
      if (added) units.push_back({{}, note.time, note.time, 0});
      Unit& unit = units[it->second];
      unit.members.push_back(i);
      // The end is the last member's start time, so the length of a hold does not count towards
      // gaps.
      unit.end = std::max(unit.end, note.time);
      continue;
    }
    if (!units.empty() && !units.back().members.empty()) {
      const ChartNote& last = notes[units.back().members.back()];
      if (last.chain < 0 && SameInstant(last.time, note.time)) {
        units.back().members.push_back(i);
        continue;
      }
    }
    units.push_back({{i}, note.time, note.time, 0});
  }
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.start < b.start; });
  return units;
}

}  // namespace

// The meter is held by reference and must outlive the thinner.
ChartThinner::ChartThinner(const MeterMap& meter, ThinningRules rules) : _meter(meter), _rules(rules) {}

DifficultyChart ChartThinner::Thin(const DifficultyChart& notes) const {
  std::vector<Unit> units = MakeUnits(notes);
  for (size_t u = 0; u < units.size(); ++u) {
    Unit& unit = units[u];
    const ChartNote& first = notes[unit.members.front()];
    // One step of beat strength is worth 10, so no single bonus below outweighs it, but two can: a
    // held note that opens a phrase gets 6 + 5 = 11.
    int priority = _meter.Strength(first.beat) * 10;
    bool held = false;
    for (size_t m : unit.members) held = held || notes[m].duration > 0;
    if (held) priority += 6;
    if (first.chain >= 0) priority += 8;
    if (unit.members.size() > 1 && first.chain < 0) priority += 2;
    // The first note after a rest opens a phrase: keep it so the easier chart still follows the song.
    if (u == 0 || unit.start - units[u - 1].end >= 1.0) priority += 5;
    unit.priority = priority;
  }
  std::vector<size_t> order(units.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so equal scores favour the earlier unit.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return units[a].priority > units[b].priority; });

  // An upper limit, rounded up: 5 units at 0.45 give 2.25, so 3. Units skipped below do not use it
  // up, so lower scores can fill in.
  const size_t target = static_cast<size_t>(std::ceil(_rules.keepFraction * static_cast<double>(units.size())));
  std::map<double, double> kept;  // start -> end of the kept units
  std::vector<bool> keep(units.size(), false);
  size_t keptCount = 0;
  for (size_t u : order) {
    if (keptCount >= target) break;
    const std::vector<size_t>& members = units[u].members;
    bool tooFast = false;
    for (size_t k = 1; k < members.size() && notes[members.front()].chain >= 0; ++k)
      tooFast = tooFast || notes[members[k]].time - notes[members[k - 1]].time < _rules.minChainStep;
    if (tooFast) continue;
    const double from = units[u].start - _rules.minGap;
    const double to = units[u].end + _rules.minGap;
    // Kept units do not overlap, so two neighbours are enough to test: the first that starts at or
    // after this point, and the one before it, which ends last among the earlier ones.
    auto next = kept.lower_bound(from);
    bool clash = next != kept.end() && next->first < to;
    if (!clash && next != kept.begin()) clash = std::prev(next)->second > from;
    if (clash) continue;
    kept.emplace(units[u].start, units[u].end);
    keep[u] = true;
    ++keptCount;
  }

  std::vector<bool> keepNote(notes.size(), false);
  for (size_t u = 0; u < units.size(); ++u) {
    if (!keep[u]) continue;
    std::vector<size_t> members = units[u].members;
    if (notes[members.front()].chain < 0 && static_cast<int>(members.size()) > _rules.maxChord) {
      // A chord too wide for this difficulty keeps its outer strings, or its longest note alone.
      std::stable_sort(members.begin(), members.end(), [&](size_t a, size_t b) {
        return notes[a].stringPos < notes[b].stringPos;
      });
      if (_rules.maxChord >= 2) {
        members = {members.front(), members.back()};
      } else {
        size_t best = members.front();
        // Members are sorted by string here, so on equal durations the lowest string wins.
        for (size_t m : members) {
          if (notes[m].duration > notes[best].duration) best = m;
        }
        members = {best};
      }
    }
    for (size_t m : members) keepNote[m] = true;
  }
  DifficultyChart thinned;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (keepNote[i]) thinned.push_back(notes[i]);
  }
  return thinned;
}

}  // namespace Kovo::Tools
