#pragma once
// Where the bars of a four-beat grid begin. The grid knows the bar's two strong beats; which of them is the
// first is read from the bass range, where the harmony moves: the bass line and the chords change on the
// bar's first beat far more often than on its third.
#include <cstddef>

#include "platform/beat/beat_frames.h"
#include "platform/beat/beat_grid.h"

namespace Platform {

// The index modulo 4 of the beats that begin a bar: `strongParity` (the parity of the grid's strong beats)
// or `strongParity` + 2, whichever follows the larger changes of the bass range (typically); `strongParity` when the
// bass range tells nothing (silence, too few beats).
size_t FindBarStart(const BeatFrames& frames, const BeatGrid& grid, size_t strongParity);

}  // namespace Platform
