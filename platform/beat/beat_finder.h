#pragma once
// From a clip's analysis frames to the beats the detector reports: the beat grid, the grid points where the
// music plays at the settings' step, and the kind of each.
#include <vector>

#include "platform/beat/beat_detector_settings.h"
#include "platform/beat/beat_frames.h"
#include "platform/beat/beat_kind.h"

namespace Platform {

// One reported beat.
struct Beat {
  double time = 0;  // seconds from the start of the clip
  BeatKind kind = BeatKind::Energy;
};

struct BeatFinding {
  std::vector<Beat> beats;  // in increasing time, never two closer than the settings' minimum interval
  float bpm = 0;            // tempo of the grid; 0 when the clip has none (then there are no beats)
  bool constantTempo = true;
};

BeatFinding FindBeats(const BeatFrames& frames, const BeatDetectorSettings& settings);

}  // namespace Platform
