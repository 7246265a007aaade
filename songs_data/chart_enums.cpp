/*
 * Converts chart enum values to their names and back through one table per enum, where a name's
 * index is its member's value; both directions share the table, so they cannot disagree.
 */
#include "songs_data/chart_enums.h"

#include <array>

namespace Kovo::Engine::SongsData {
namespace {

// Names must stand in the order of the enum's values. A name too many does not compile, but one
// too few leaves an empty view at the end, which empty text would then match.
constexpr std::array<std::string_view, kNoteTypeCount> kNoteTypeNames = {
    "Normal", "Large", "Star", "Pick", "Yellow", "Connected", "Node"};
constexpr std::array<std::string_view, kDifficultiesCount> kDifficultiesNames = {"Easy", "Medium", "Hard", "Legend"};
constexpr std::array<std::string_view, kNoteAttributeCount> kNoteAttributeNames = {
    "None", "Splash", "Drum", "Redoblante", "Fire", "Explotion", "Ray", "SuperRay"};

template <typename Enum, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value) {
  auto index = static_cast<int>(value);
  // With 7 note types, value 7 fails the bound and gives an empty view, not a read past the table.
  return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)] : std::string_view();
}

template <typename Enum, size_t N>
std::optional<Enum> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ToString(NoteType value) { return NameOf(kNoteTypeNames, value); }
std::string_view ToString(Difficulties value) { return NameOf(kDifficultiesNames, value); }
std::string_view ToString(NoteAttribute value) { return NameOf(kNoteAttributeNames, value); }

std::optional<NoteType> ParseNoteType(std::string_view name) { return Parse<NoteType>(kNoteTypeNames, name); }
std::optional<Difficulties> ParseDifficulties(std::string_view name) {
  return Parse<Difficulties>(kDifficultiesNames, name);
}
std::optional<NoteAttribute> ParseNoteAttribute(std::string_view name) {
  return Parse<NoteAttribute>(kNoteAttributeNames, name);
}

}  // namespace Kovo::Engine::SongsData
