#include "screens/results/stars_level_won_controller.h"

#include <algorithm>

#include "screens/results/star_level_won_controller.h"

namespace Kovo {

void StarsLevelWonController::StartAnimation(int canStars) {
  // More stars than there are would look past the last one for the final landing and never finish.
  _cantStars = std::clamp(canStars, 0, kStars);
  _active = true;
  _actualStar = 0;
  _starLandings.Clear();
  for (StarLevelWonController* star : stars)
    if (star)
      _starLandings +=
          star->OnAnimationFinish.Subscribe([this](StarLevelWonController* s) { OnLastAnimationFinish(s); });
  if (_cantStars == 0) {
    _active = false;
    OnAnimationFinish.Raise();
    return;
  }
  PlayNextStar();
}

void StarsLevelWonController::PlayNextStar() {
  if (_actualStar >= _cantStars) return;
  StarLevelWonController* star = stars[static_cast<size_t>(_actualStar)];
  ++_actualStar;
  if (_actualStar >= _cantStars) _active = false;
  if (star)
    star->PlayAnimation();
  else
    OnLastAnimationFinish(nullptr);  // a missing star lands at once
}

void StarsLevelWonController::OnLastAnimationFinish(StarLevelWonController* sender) {
  if (_cantStars == 0) return;
  if (sender == stars[static_cast<size_t>(_cantStars - 1)] && _actualStar >= _cantStars) {
    _starLandings.Clear();  // one finish per animation
    OnAnimationFinish.Raise();
    return;
  }
  PlayNextStar();
}

}  // namespace Kovo
