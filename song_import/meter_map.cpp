/*
 * Keeps bar lengths as segments in ascending start order and grades beats against them.
 * AddSignature extends the list, Locate finds the segment and bar of a beat, and Strength ranks
 * the position Locate returns.
 */
#include "song_import/meter_map.h"

#include <cmath>

namespace Kovo::Tools {

namespace {
// Positions a 64th note apart are the same position; MIDI timing is rarely finer.
constexpr double kTolerance = 1.0 / 16.0;
bool OnGrid(double position, double step) {
  const double steps = position / step;
  return std::fabs(steps - std::round(steps)) * step < kTolerance;
}
}  // namespace

void MeterMap::AddSignature(double startBeat, double beatsPerBar) {
  if (beatsPerBar <= 0) return;
  while (_segments.size() > 1 && _segments.back().startBeat >= startBeat) _segments.pop_back();
  if (_segments.back().startBeat >= startBeat) {
    _segments.back().beatsPerBar = beatsPerBar;
    return;
  }
  const Segment& last = _segments.back();
  // A bar cut short by the change still counts: with 4/4 from beat 0, a change at beat 6 gives
  // ceil(1.5) = 2 bars. The 1e-9 keeps rounding error from adding one.
  const int bars = static_cast<int>(std::ceil((startBeat - last.startBeat) / last.beatsPerBar - 1e-9));
  _segments.push_back({startBeat, beatsPerBar, last.firstBar + bars});
}

void MeterMap::Locate(double beat, int& bar, double& positionInBar, double& beatsPerBar) const {
  const Segment* segment = &_segments.front();
  for (const Segment& s : _segments) {
    if (s.startBeat <= beat + kTolerance) segment = &s;
  }
  const double relative = std::max(0.0, beat - segment->startBeat);
  // Beat 3.95 in 4/4 already falls in bar 1, at position -0.05; hence the fabs in Strength.
  const int inSegment = static_cast<int>(std::floor((relative + kTolerance) / segment->beatsPerBar));
  bar = segment->firstBar + inSegment;
  positionInBar = relative - inSegment * segment->beatsPerBar;
  beatsPerBar = segment->beatsPerBar;
}

int MeterMap::Strength(double beat) const {
  int bar = 0;
  double position = 0;
  double beatsPerBar = 4;
  Locate(beat, bar, position, beatsPerBar);
  if (std::fabs(position) < kTolerance) return bar % 4 == 0 ? 5 : 4;
  if (std::fmod(beatsPerBar, 2.0) == 0 && std::fabs(position - beatsPerBar / 2) < kTolerance) return 3;
  if (OnGrid(position, 1.0)) return 2;
  if (OnGrid(position, 0.5)) return 1;
  return 0;
}

}  // namespace Kovo::Tools
