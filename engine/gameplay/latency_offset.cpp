/*
 * Keeps the latency preference in range on both sides: SetMs clamps before storing, and GetMs
 * clamps again what it reads.
 */
#include "engine/gameplay/latency_offset.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace Kovo {

int LatencyOffset::Clamp(double ms) {
  // Infinity also gives 0, not the nearest limit; a NaN would pass through clamp and leave lround
  // without a valid result.
  if (!std::isfinite(ms)) return 0;
  return static_cast<int>(std::lround(std::clamp(ms, static_cast<double>(kMinMs), static_cast<double>(kMaxMs))));
}

int LatencyOffset::GetMs() {
  if (!Platform::Prefs::HasKey(kPreferenceKey)) return 0;
  // Written as whole milliseconds; a hand-edited file may hold a fraction.
  constexpr int kNoInt = -1000000;
  // The fallback lies far outside the allowed range, so it cannot be mistaken for a usable offset.
  const int whole = Platform::Prefs::GetInt(kPreferenceKey, kNoInt);
  const double stored = whole != kNoInt ? whole : Platform::Prefs::GetFloat(kPreferenceKey, 0.0f);
  const int clamped = Clamp(stored);
  if (clamped != stored) Platform::Log::Warning("The latency offset ", stored, " ms is out of range; ", clamped, " ms is used");
  return clamped;
}

int LatencyOffset::SetMs(double ms) {
  const int clamped = Clamp(ms);
  Platform::Prefs::SetInt(kPreferenceKey, clamped);
  (void)Platform::Prefs::Save();
  return clamped;
}

}  // namespace Kovo
