#pragma once
// The named values of a chart: note kinds, difficulties and stage-effect attributes. Their names are also
// the texts that chart files and lookups use, compared with exact case.
#include <optional>
#include <string_view>

namespace Kovo::Engine::SongsData {

// Kind of a note, as written in the chart's "type" text.
enum class NoteType { Normal = 0, Large = 1, Star = 2, Pick = 3, Yellow = 4, Connected = 5, Node = 6 };

// Difficulty of a chart; the name is the key of the difficulty's notes in a TrackInfo.
enum class Difficulties { Easy = 0, Medium = 1, Hard = 2, Legend = 3 };

// Stage effect a note triggers when it is played.
enum class NoteAttribute { None = 0, Splash = 1, Drum = 2, Redoblante = 3, Fire = 4, Explotion = 5, Ray = 6, SuperRay = 7 };

// Number of members of each enumeration (their values run from 0 without gaps).
inline constexpr int kNoteTypeCount = 7;
inline constexpr int kDifficultiesCount = 4;
inline constexpr int kNoteAttributeCount = 8;

// The member's name ("Normal", "Easy", "Fire", ...); an empty view for a value outside the enumeration.
std::string_view ToString(NoteType value);
std::string_view ToString(Difficulties value);
std::string_view ToString(NoteAttribute value);

// The member with exactly this name (case-sensitive), or nothing.
std::optional<NoteType> ParseNoteType(std::string_view name);
std::optional<Difficulties> ParseDifficulties(std::string_view name);
std::optional<NoteAttribute> ParseNoteAttribute(std::string_view name);

}  // namespace Kovo::Engine::SongsData
