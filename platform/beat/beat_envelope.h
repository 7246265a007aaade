#pragma once
// Helpers over a per-frame envelope (an onset function or a band's attack): the form the beat detector
// compares envelopes in, and the strongest value near a point.
#include <span>
#include <vector>

namespace Platform {

// The envelope's excess over its moving mean of +-`halfWindow` frames (0 where it is below), divided by the
// excess's root mean square so that envelopes of different units and loudness compare. All zeros stay zeros.
std::vector<float> NormalizeEnvelope(std::span<const float> envelope, int halfWindow);

// The largest value within +-`halfWidth` frames of `frame` (rounded), 0 outside the envelope.
float EnvelopeMaxNear(std::span<const float> envelope, double frame, double halfWidth);

// dB a level curve (one value per frame) rises at `frame` above the lowest it fell to before: the highest value
// from `guardFrames` before the frame to `attackFrames` after it, less the lowest from `ringingFrames` before
// the frame up to the guard. A sound still ringing when the next attack comes leaves it small; a new chord, or
// a hit after a muted or decayed sound, large. 0 for an empty curve.
float RiseOverRinging(std::span<const float> levelDb, double frame, double ringingFrames, double guardFrames,
                      double attackFrames);

// The value at the given quantile (0..1) of `values` (copied), 0 for none.
float Quantile(std::vector<float> values, double quantile);

}  // namespace Platform
