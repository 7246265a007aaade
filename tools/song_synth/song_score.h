#pragma once
// The written form of a song the game synthesises: tempo, drums, bass, pad chords and a lead line.
#include <string>
#include <utility>
#include <vector>

#include "song_import/chart_note.h"

namespace Kovo::Tools {

// The drum kit's pieces.
enum class DrumKind { Kick, Snare, HatClosed, HatOpen, Crash };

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
  std::vector<DrumHit> drums;
  std::vector<ToneNote> bass;
  std::vector<ToneNote> pad;
  std::vector<LeadNote> lead;
  std::vector<std::pair<double, double>> starPhrases;  // [from, to) in quarter notes
  std::vector<ScoreAccent> accents;

  // Seconds at `beat`.
  double TimeOf(double beat) const { return beat * 60.0 / bpm; }
};

}  // namespace Kovo::Tools
