#pragma once
// One loaded chart: the notes of each difficulty, looked up by the difficulty's name.
#include <map>
#include <string>
#include <string_view>

#include "songs_data/chart_enums.h"
#include "songs_data/difficulty_notes.h"

namespace Kovo::Engine::SongsData {

class TrackInfo {
 public:
  // Holds an empty note list under each Difficulties name ("Easy", "Medium", "Hard", "Legend").
  TrackInfo();

  // Display data of the chart itself; the loader leaves them empty (the catalogue record carries them).
  std::string name;
  std::string songFileName;
  float duration = 0;
  std::string style;
  // Code the chart file names itself with.
  std::string internalCode;
  bool export_ = true;
  // The notes per difficulty name (exact case).
  std::map<std::string, DifficultyNotes, std::less<>> arrDifficulties;

  // The notes of a difficulty; throws std::out_of_range naming the chart and the difficulty when the chart
  // has no notes under that name.
  DifficultyNotes& GetDifficulty(Difficulties difficulty);
  const DifficultyNotes& GetDifficulty(Difficulties difficulty) const;
  // The notes under a name, or null.
  DifficultyNotes* FindDifficulty(std::string_view difficultyName);
  const DifficultyNotes* FindDifficulty(std::string_view difficultyName) const;

  // The text form of a chart is its internal code.
  const std::string& ToString() const { return internalCode; }
};

}  // namespace Kovo::Engine::SongsData
