/*
 * Converts beat kinds to names and back through one table indexed by the enumerator's value, so
 * the table's order must follow the enumeration.
 */
#include "platform/beat/beat_kind.h"

#include <array>

namespace Platform {
namespace {

constexpr std::array<std::string_view, kBeatKindCount> kNames = {"Energy", "Kick", "Snare", "HitHat"};

}  // namespace

std::string_view ToString(BeatKind kind) {
  const auto index = static_cast<size_t>(kind);
  // A negative value becomes a huge index in the cast and fails the same test.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<BeatKind> ParseBeatKind(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<BeatKind>(i);
  }
  return std::nullopt;
}

}  // namespace Platform
