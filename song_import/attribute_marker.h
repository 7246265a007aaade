#pragma once
// Gives notes the attributes that fire the stage effects (side lights, fire) when they are hit.
#include <vector>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// A point of the music that calls for an effect: a crash, a kick on the downbeat, a snare, a big accent.
struct StageCue {
  double time = 0;  // seconds
  NoteAttribute attribute = NoteAttribute::None;
};

// Attribute rules, first match wins: long holds burn a continuous Fire; the first note of the song and of
// each phrase after a rest sets off an Explotion; the first Star note of a run bursts a Fire; a note on a
// cue takes the cue's attribute; the rest take none. Later chain notes take none, so a slide does not
// strobe. Effects are accents: the cues decide how often they come.
class AttributeMarker {
 public:
  AttributeMarker(double fireHoldSeconds = 1.0, double phraseRestSeconds = 2.0);
  // `notes` (time-ordered) with attributes set; `cues` must be time-ordered.
  DifficultyChart Apply(DifficultyChart notes, const std::vector<StageCue>& cues) const;

 private:
  double _fireHoldSeconds;
  double _phraseRestSeconds;
};

}  // namespace Kovo::Tools
