#pragma once
// The score count-up with a rich-text score label.
#include "platform/ui/rich_label.h"
#include "screens/results/score_animator.h"

namespace Kovo {

class ScoreAnimatorKovo2 : public ScoreAnimator {
 public:
  // The score label (scene reference).
  Platform::RichLabel* m_ScoreText = nullptr;

 protected:
  void SetScoreText(const std::string& text) override;
};

}  // namespace Kovo
