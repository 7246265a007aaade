#pragma once
// The kinds of beat the beat detector reports, numbered as its listeners expect them.
#include <optional>
#include <string_view>

namespace Platform {

// What made a beat stand out: the whole spectrum at once (Energy), the low band (Kick, a bass drum), the
// middle band (Snare) or the top band (HitHat, cymbals).
enum class BeatKind { Energy = 0, Kick = 1, Snare = 2, HitHat = 3 };

inline constexpr int kBeatKindCount = 4;

// "Energy", "Kick", "Snare" or "HitHat"; an empty view for a value outside the enumeration.
std::string_view ToString(BeatKind kind);
// The kind with exactly this name, or nothing.
std::optional<BeatKind> ParseBeatKind(std::string_view name);

}  // namespace Platform
