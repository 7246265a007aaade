#pragma once
// Writes song scores from short text notations.
#include <map>
#include <string>

#include "tools/song_synth/song_score.h"

namespace Kovo::Tools {

// Appends parts to a score from compact notations:
// - notes: "E4:1 G4:.5 r:.5 [A4:.25 B4:.25 C5:.5] C5:2@1" — pitch and octave (sharps with #, flats with b),
//   length in quarter notes after ':' (1 when left out), "r" rests, "[...]" a slide (charted as one chain),
//   "_" after the length charts the note as held, "@n" charts it on string n, "~" before a note keeps it out
//   of the chart, "!" before it accents it (an Explotion);
// - chords: "Am:4 F:4 C:4 G:4" — root, "m" for minor, "7" for a seventh, length;
// - drums: one bar of sixteenth steps per piece, "x" a stroke, "o" a soft stroke, "." silence.
// Malformed text throws std::invalid_argument naming the token.
class ScoreBuilder {
 public:
  explicit ScoreBuilder(SongScore& score);
  // The MIDI key of a pitch name such as "C4" or "F#3".
  static int Pitch(const std::string& name);
  // Lead notes from `beat`; returns the beat after the last note.
  double Lead(double beat, const std::string& notes);
  // Bass notes from `beat`; returns the beat after the last note.
  double Bass(double beat, const std::string& notes);
  // Pad chords from `beat`; returns the beat after the last chord.
  double Chords(double beat, const std::string& chords, int octave = 4);
  // Bass roots of `chords` from `beat`, struck on the eighth-note steps of `pattern`: "x" a stroke, "o" a
  // soft one, "O" an octave up, "." silence.
  double BassRoots(double beat, const std::string& chords, const std::string& pattern, int octave = 2);
  // `bars` bars of drums from bar `firstBar`; `pattern` maps "kick", "snare", "hat", "open", "crash", "ride",
  // "clap", "tomhi" and "tomlo" to sixteenth-step strings (a bar of 3/4 has twelve steps).
  void Drums(int firstBar, int bars, const std::map<std::string, std::string>& pattern);
  // One stroke at `beat`.
  void Hit(double beat, DrumKind kind, float velocity = 1.0f);
  // The taps from `fromBeat` to `toBeat` are Star notes.
  void StarPhrase(double fromBeat, double toBeat);
  // A stage effect for the note at `beat`.
  void Accent(double beat, NoteAttribute attribute);

 private:
  struct Chord {
    int root;
    bool minor;
    bool seventh;
    double length;
  };
  static std::vector<Chord> ParseChords(const std::string& chords);
  double Notes(double beat, const std::string& notes, bool lead);

  SongScore& _score;
  int _nextSlide = 0;
};

}  // namespace Kovo::Tools
