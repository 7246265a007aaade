#include "song_import/playability_pass.h"

#include <algorithm>
#include <map>

namespace Kovo::Tools {

namespace {

struct Span {
  double start;
  double end;
};

void DropMarked(DifficultyChart& notes, std::vector<bool>& dropped) {
  DifficultyChart kept;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (!dropped[i]) kept.push_back(notes[i]);
  }
  notes = std::move(kept);
  dropped.assign(notes.size(), false);
}

std::map<int, Span> ChainSpans(const DifficultyChart& notes) {
  std::map<int, Span> spans;
  for (const ChartNote& n : notes) {
    if (n.chain < 0) continue;
    auto [it, added] = spans.emplace(n.chain, Span{n.time, n.time});
    if (!added) {
      it->second.start = std::min(it->second.start, n.time);
      it->second.end = std::max(it->second.end, n.time);
    }
  }
  return spans;
}

}  // namespace

PlayabilityPass::PlayabilityPass(PlayabilityRules rules) : _rules(rules) {}

DifficultyChart PlayabilityPass::Apply(DifficultyChart notes) const {
  SortNotes(notes);
  std::vector<bool> dropped(notes.size(), false);

  // Chain notes are slid, never held; a chain that overlaps an earlier chain is played as taps.
  for (ChartNote& n : notes) {
    if (n.chain >= 0) {
      n.duration = 0;
      n.star = false;
    }
  }
  {
    // A chain step must move to another string: a repeated string starts a new chain there.
    int nextGroup = 0;
    for (const ChartNote& n : notes) nextGroup = std::max(nextGroup, n.chain + 1);
    std::map<int, size_t> lastMember;
    std::map<int, int> renamed;
    for (size_t i = 0; i < notes.size(); ++i) {
      ChartNote& n = notes[i];
      if (n.chain < 0) continue;
      const int original = n.chain;
      auto current = renamed.emplace(original, original).first;
      auto previous = lastMember.find(original);
      if (previous != lastMember.end() && notes[previous->second].stringPos == n.stringPos) current->second = nextGroup++;
      n.chain = current->second;
      lastMember[original] = i;
    }
  }
  {
    const auto spans = ChainSpans(notes);
    std::vector<std::pair<int, Span>> ordered(spans.begin(), spans.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second.start < b.second.start; });
    double busy = -1;
    for (const auto& [group, span] : ordered) {
      if (span.start <= busy + _rules.releaseGap) {
        for (ChartNote& n : notes) {
          if (n.chain == group) n.chain = -1;
        }
        continue;
      }
      busy = span.end;
    }
  }

  // Chords: one note per string, at most two strings (the outer ones).
  for (size_t i = 0; i < notes.size();) {
    size_t j = i;
    while (j < notes.size() && SameInstant(notes[j].time, notes[i].time)) ++j;
    std::vector<size_t> plain;
    for (size_t k = i; k < j; ++k) {
      if (notes[k].chain >= 0) continue;
      bool duplicate = false;
      for (size_t p : plain) {
        if (notes[p].stringPos == notes[k].stringPos) {
          notes[p].duration = std::max(notes[p].duration, notes[k].duration);
          duplicate = true;
        }
      }
      if (duplicate) dropped[k] = true;
      else plain.push_back(k);
    }
    bool chainHere = false;
    for (size_t k = i; k < j; ++k) chainHere = chainHere || notes[k].chain >= 0;
    if (chainHere) {
      for (size_t p : plain) dropped[p] = true;
    } else if (plain.size() > 2) {
      size_t low = plain.front();
      size_t high = plain.front();
      for (size_t p : plain) {
        if (notes[p].stringPos < notes[low].stringPos) low = p;
        if (notes[p].stringPos > notes[high].stringPos) high = p;
      }
      for (size_t p : plain) {
        if (p != low && p != high) dropped[p] = true;
      }
    }
    i = j;
  }
  DropMarked(notes, dropped);

  // Nothing else starts while a chain is slid, and holds running into a chain end before it.
  for (const auto& [group, span] : ChainSpans(notes)) {
    for (size_t i = 0; i < notes.size(); ++i) {
      ChartNote& n = notes[i];
      if (n.chain >= 0) continue;
      if (n.time >= span.start - 0.0015 && n.time <= span.end + 0.0015) {
        dropped[i] = true;
      } else if (n.time < span.start && n.time + n.duration > span.start - _rules.releaseGap) {
        n.duration = std::max(0.0, span.start - _rules.releaseGap - n.time);
      }
    }
  }
  DropMarked(notes, dropped);

  // One note at a time per string: shorten a hold that runs into the next note, else drop the later note.
  std::vector<long> last(3, -1);
  for (size_t i = 0; i < notes.size(); ++i) {
    ChartNote& n = notes[i];
    const size_t s = static_cast<size_t>(std::clamp(n.stringPos, 0, 2));
    n.stringPos = static_cast<int>(s);
    if (last[s] >= 0) {
      ChartNote& previous = notes[static_cast<size_t>(last[s])];
      if (n.time - (previous.time + previous.duration) < _rules.sameStringGap - 1e-9 && previous.duration > 0) {
        previous.duration = std::max(0.0, n.time - std::max(_rules.releaseGap, _rules.sameStringGap) - previous.time);
        if (previous.duration < _rules.minHold) previous.duration = 0;
      }
      const bool bothChain = n.chain >= 0 && previous.chain >= 0;
      if (!bothChain && n.time - (previous.time + previous.duration) < _rules.sameStringGap - 1e-9) {
        if (n.chain >= 0) {
          dropped[static_cast<size_t>(last[s])] = true;  // the chain wins over a crowded tap
        } else {
          dropped[i] = true;
          continue;
        }
      }
    }
    last[s] = static_cast<long>(i);
  }
  DropMarked(notes, dropped);

  // Two fingers: a chord plus running holds may not need more than two strings.
  for (size_t i = 0; i < notes.size();) {
    size_t j = i;
    while (j < notes.size() && SameInstant(notes[j].time, notes[i].time)) ++j;
    const double t = notes[i].time;
    for (;;) {
      std::vector<size_t> running;
      for (size_t k = 0; k < i; ++k) {
        if (notes[k].duration > 0 && notes[k].time + notes[k].duration > t) running.push_back(k);
      }
      if (running.size() + (j - i) <= 2) break;
      ChartNote& oldest = notes[running.front()];
      oldest.duration = std::max(0.0, t - _rules.releaseGap - oldest.time);
      if (oldest.duration < _rules.minHold) oldest.duration = 0;
    }
    i = j;
  }

  for (ChartNote& n : notes) {
    if (n.duration < _rules.minHold) n.duration = 0;
    if (n.duration > 0 || n.chain >= 0) n.star = false;
  }
  // A chain needs two notes on different strings to be slid.
  std::map<int, int> members;
  for (const ChartNote& n : notes) {
    if (n.chain >= 0) members[n.chain]++;
  }
  for (ChartNote& n : notes) {
    if (n.chain >= 0 && members[n.chain] < 2) n.chain = -1;
  }
  return notes;
}

}  // namespace Kovo::Tools
