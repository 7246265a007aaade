#pragma once
// The written form of a song the game synthesises: tempo, drums, bass, pad chords and a lead line.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// The drum kit's pieces.
enum class DrumKind { Kick, Snare, HatClosed, HatOpen, Crash, Ride, Clap, TomHigh, TomLow };

// The lead line's sound: a detuned saw (rock lead), a square wave (a reedy, chiptune-like voice that cuts
// through fast lines) or an electric-piano bell (soft, for slow songs).
enum class LeadTone { Saw, Square, Bell };

// One drum stroke.
struct DrumHit {
  double beat = 0;  // quarter notes from the start of the song
  DrumKind kind = DrumKind::Kick;
  float velocity = 1.0f;
};

// One pitched note of the bass or the pad.
struct ToneNote {
  double beat = 0;
  double length = 1;  // quarter notes
  int pitch = 60;     // MIDI key, 60 = middle C
  float velocity = 1.0f;
};

// One note of the lead line; charted lead notes are what the player plays.
struct LeadNote {
  double beat = 0;
  double length = 1;
  int pitch = 60;
  float velocity = 1.0f;
  int lane = -1;        // the string it is charted on; -1 lets the pitch contour choose
  int slide = -1;       // slide group: the notes of one group are charted as one chain
  bool held = false;    // charted as a held (Large) note
  bool charted = true;  // false for notes only heard
};

// A point that calls for a given stage effect (a big accent), in quarter notes.
struct ScoreAccent {
  double beat = 0;
  NoteAttribute attribute = NoteAttribute::Explotion;
};

// A whole song as written.
struct SongScore {
  std::string code;
  std::string name;
  std::string style;
  std::string dateCreated;
  double bpm = 100;
  int beatsPerBar = 4;
  double lengthBeats = 0;          // where the music ends (a ring-out follows)
  bool sameChartEverywhere = false;  // every difficulty plays the written chart (the tutorial)
  // Where the off-beat eighth falls inside a beat: 0.5 plays straight, 2/3 a triplet shuffle.
  double swing = 0.5;
  LeadTone leadTone = LeadTone::Saw;
  std::vector<DrumHit> drums;
  std::vector<ToneNote> bass;
  std::vector<ToneNote> pad;
  std::vector<LeadNote> lead;
  std::vector<std::pair<double, double>> starPhrases;  // [from, to) in quarter notes
  std::vector<ScoreAccent> accents;

  // Seconds at `beat`, with the off-beats moved by the swing.
  double TimeOf(double beat) const {
    if (swing == 0.5) return beat * 60.0 / bpm;
    const double whole = std::floor(beat);
    const double part = beat - whole;
    const double swung = part < 0.5 ? part * swing / 0.5 : swing + (part - 0.5) * (1.0 - swing) / 0.5;
    return (whole + swung) * 60.0 / bpm;
  }
  // Seconds that a note of `length` quarter notes from `beat` lasts; a swung off-beat note is shorter.
  double SecondsOf(double beat, double length) const {
    return swing == 0.5 ? length * 60.0 / bpm : TimeOf(beat + length) - TimeOf(beat);
  }
  // Seconds of `beats` quarter notes of plain tempo, for effects that follow the tempo, not the groove.
  double BeatSeconds(double beats) const { return beats * 60.0 / bpm; }
};

}  // namespace Kovo::Tools
