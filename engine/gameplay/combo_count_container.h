#pragma once
// Sorts each hit into a timing class (hit type 0 perfect, 1 good, 2 bad) by how far it was from the note's
// time, counts the hits of each class and keeps the running and the best combo of one play.
#include <vector>

namespace Kovo {

class ComboCountContainer {
 public:
  // One count per hit type, as many as the tuning's ScoresNormalNote has scores.
  ComboCountContainer();

  // Classifies a hit `hitDistance` seconds away from its note's time: the first timing bound of the tuning
  // it does not exceed, or the last class when it exceeds them all. Counts the hit, advances the combo and
  // returns the hit type.
  int Add(float hitDistance);
  // A miss: the running combo starts again from 0.
  void ResetCurrentCombo() { currentCombo = 0; }
  // Both combos and every count back to 0.
  void Reset();

  int GetBestCombo() const { return bestCombo; }
  int GetCurrentCombo() const { return currentCombo; }
  // Hits per hit type.
  const std::vector<int>& GetNoteHits() const { return hitTypes; }

 private:
  int bestCombo = 0;
  int currentCombo = 0;
  std::vector<int> hitTypes;
};

}  // namespace Kovo
