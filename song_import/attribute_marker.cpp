/*
 * Walks the notes once in time order and picks one attribute for each from its length, the silence
 * before it, its star and chain state, and the nearby cues. The running state is updated before
 * the rules are tried, so a note that an early rule settles still counts for those after it.
 */
#include "song_import/attribute_marker.h"

#include <algorithm>
#include <set>

namespace Kovo::Tools {

namespace {
constexpr double kCueWindow = 0.03;

// Gives the earliest cue within 0.03 s either side, not the nearest: for a note at 10.00, a cue at
// 9.98 wins over one at 10.00.
const StageCue* CueAt(const std::vector<StageCue>& cues, double time) {
  auto it = std::lower_bound(cues.begin(), cues.end(), time - kCueWindow,
                             [](const StageCue& cue, double t) { return cue.time < t; });
  return it != cues.end() && it->time <= time + kCueWindow ? &*it : nullptr;
}
}  // namespace

AttributeMarker::AttributeMarker(double fireHoldSeconds, double phraseRestSeconds)
    : _fireHoldSeconds(fireHoldSeconds), _phraseRestSeconds(phraseRestSeconds) {}

DifficultyChart AttributeMarker::Apply(DifficultyChart notes, const std::vector<StageCue>& cues) const {
  std::set<int> chainsSeen;
  double soundingUntil = -1e9;  // end of the latest note before the current instant
  double instant = -1e9;
  double soundingBefore = -1e9;
  bool previousStar = false;
  for (size_t i = 0; i < notes.size(); ++i) {
    ChartNote& n = notes[i];
    if (!SameInstant(n.time, instant)) {
      instant = n.time;
      // Frozen at the first note of a chord, so that its other notes measure the same rest instead
      // of the sound of their own partners.
      soundingBefore = soundingUntil;
    }
    soundingUntil = std::max(soundingUntil, n.time + n.duration);
    const bool chordGoesOn = i + 1 < notes.size() && SameInstant(notes[i + 1].time, n.time);
    const bool laterChainNote = n.chain >= 0 && !chainsSeen.insert(n.chain).second;
    const bool starRunStart = n.star && !previousStar;
    // Waits for the chord's last note, so that all stars of a chord that opens a run count as its
    // start.
    if (!chordGoesOn) previousStar = n.star;
    if (laterChainNote) {
      n.attribute = NoteAttribute::None;
    } else if (n.duration >= _fireHoldSeconds) {
      n.attribute = NoteAttribute::Fire;
    } else if (n.time - soundingBefore >= _phraseRestSeconds) {
      n.attribute = NoteAttribute::Explotion;
    } else if (starRunStart) {
      n.attribute = NoteAttribute::Fire;
    } else if (const StageCue* cue = CueAt(cues, n.time)) {
      n.attribute = cue->attribute;
    } else {
      n.attribute = NoteAttribute::None;
    }
  }
  return notes;
}

}  // namespace Kovo::Tools
