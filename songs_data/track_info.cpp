/*
 * Fills a chart with one empty note list per difficulty and looks the lists up by name, the enum
 * overloads going through FindDifficulty.
 */
#include "songs_data/track_info.h"

#include <stdexcept>

namespace Kovo::Engine::SongsData {

TrackInfo::TrackInfo() {
  // The cast needs the Difficulties values to run from 0 without gaps.
  for (int i = 0; i < kDifficultiesCount; ++i)
    arrDifficulties.emplace(std::string(SongsData::ToString(static_cast<Difficulties>(i))), DifficultyNotes());
}

DifficultyNotes* TrackInfo::FindDifficulty(std::string_view difficultyName) {
  // The map's std::less<> compares the view directly, so no temporary std::string is built.
  auto it = arrDifficulties.find(difficultyName);
  return it == arrDifficulties.end() ? nullptr : &it->second;
}

const DifficultyNotes* TrackInfo::FindDifficulty(std::string_view difficultyName) const {
  auto it = arrDifficulties.find(difficultyName);
  return it == arrDifficulties.end() ? nullptr : &it->second;
}

const DifficultyNotes& TrackInfo::GetDifficulty(Difficulties difficulty) const {
  std::string_view difficultyName = SongsData::ToString(difficulty);
  if (const DifficultyNotes* notes = FindDifficulty(difficultyName)) return *notes;
  throw std::out_of_range("Chart '" + internalCode + "' has no difficulty '" + std::string(difficultyName) + "'");
}

DifficultyNotes& TrackInfo::GetDifficulty(Difficulties difficulty) {
  // Casting const away is legal because this overload runs only on a non-const chart.
  return const_cast<DifficultyNotes&>(static_cast<const TrackInfo&>(*this).GetDifficulty(difficulty));
}

}  // namespace Kovo::Engine::SongsData
