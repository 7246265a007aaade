#pragma once
// Finds a song's beat grid: the tempo, where each beat falls, and which beats are the strong ones of the bar.
//
// aubio's tempo tracker follows the tempo well but, on full mixes, flips between the beat and the off-beat
// eighth every few bars (measured on rock songs: 30 to 60 % of its beats on the off-beat), and such a grid
// cannot tell a chart's quarter or half notes. So the grid is fitted to the whole song instead: the tempo from
// the onset function's autocorrelation, then one constant grid matched to the onsets; a dynamic-programming
// tracker (Ellis's) takes over when the song's tempo drifts away from a constant grid. Which of the two eighth
// grids holds the beats, and which beats are the bar's strong ones, is read from the whole song's kick drum
// and loudness, which fall on the beat and on the bar's strong beats. A song slower than the tempo range is
// first found at twice its tempo; where the drums play nothing on that grid's weak beats, its strong beats
// are the song's beats.
#include <optional>
#include <span>
#include <vector>

#include "platform/beat/beat_detector_settings.h"

namespace Platform {

// The envelopes the grid is fitted to, one value per frame, each normalised (see NormalizeEnvelope).
struct BeatGridEnvelopes {
  std::span<const float> onset;  // broadband onsets: timing
  std::span<const float> kick;   // attack of the kick-drum band: the beat
  std::span<const float> bass;   // attack of the bass band: the bar's strong beats
  std::span<const float> level;  // loudness above its surroundings: both
  std::span<const float> snare;  // attack of the snare's crack (1.3 to 5 kHz): with the kick, what plays on a beat
};

struct BeatGrid {
  std::vector<double> beats;  // frame position of every beat, increasing
  double periodFrames = 0;    // frames per beat
  bool strongOnEven = true;   // beats 0, 2, 4... are the bar's strong beats (1 and 3 of a four-beat bar)
  bool constantTempo = true;  // one constant grid fits the song
};

// The grid, or nothing when the song holds too little rhythm to find one (silence, a few seconds, no onsets).
std::optional<BeatGrid> FitBeatGrid(const BeatGridEnvelopes& envelopes, double frameSeconds,
                                    const BeatDetectorSettings& settings);

// The beat period (frames) the onset envelope repeats at most strongly within the settings' tempo range, or 0.
double EstimateBeatPeriod(std::span<const float> onset, double frameSeconds, const BeatDetectorSettings& settings);

}  // namespace Platform
