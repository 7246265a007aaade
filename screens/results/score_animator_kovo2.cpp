/*
 * Writes the count-up's text to a rich-text label, when one is set.
 */
#include "screens/results/score_animator_kovo2.h"

namespace Kovo {

void ScoreAnimatorKovo2::SetScoreText(const std::string& text) {
  if (m_ScoreText) m_ScoreText->SetText(text);
}

}  // namespace Kovo
