/*
 * Both overloads add to one running total, reading their values from the tuning on each call.
 */
#include "engine/gameplay/score_count_container.h"

#include <cmath>

#include "engine/config/tuning.h"

namespace Kovo {

using Engine::SongsData::NoteType;

int ScoreCountContainer::Add(int hitType, bool isInSpecialMode, NoteType noteType) {
  const auto& tuning = Tuning();
  int score = 0;
  switch (noteType) {
    case NoteType::Normal: {
      const auto& scores = tuning.ScoresNormalNote();
      // A hit type outside the table scores 0. The sign is tested before the cast, as a negative
      // value would turn into a huge index.
      if (hitType >= 0 && static_cast<size_t>(hitType) < scores.size()) score = scores[static_cast<size_t>(hitType)];
      break;
    }
    case NoteType::Large:
      score = tuning.ScoreLargeNote();
      break;
    case NoteType::Connected:
    case NoteType::Node:
      score = tuning.ScoreConnectedNote();
      break;
    case NoteType::Star:
    case NoteType::Pick:
    case NoteType::Yellow:
      break;
  }
  if (isInSpecialMode) score *= tuning.SpecialModeScoreToMultiplyPerHit();
  currentScore += score;
  return currentScore;
}

int ScoreCountContainer::Add(int /*hitType*/, float second, bool isInSpecialMode) {
  const auto& tuning = Tuning();
  // The cut comes before the multiplier: at 100 per second, a 0.016 s frame gives 1.6, cut to 1,
  // and doubling makes it 2, not 3.
  int score = static_cast<int>(std::trunc(static_cast<float>(tuning.ScoreConnectedNote()) * second));
  if (isInSpecialMode) score *= tuning.SpecialModeScoreToMultiplyPerHit();
  currentScore += score;
  return currentScore;
}

}  // namespace Kovo
