#pragma once
// The three stars of the won-song screen, shown one after another: each star starts when the previous one
// lands, and OnAnimationFinish is raised when the last earned star has landed (at once for none).
#include <array>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Kovo {

class StarLevelWonController;

class StarsLevelWonController : public Platform::Component {
 public:
  static constexpr int kStars = 3;

  // The stars in display order (scene references).
  std::array<StarLevelWonController*, kStars> stars{};

  // Raised once the earned stars have all landed.
  Platform::Event<> OnAnimationFinish;

  // Shows the first `canStars` stars (held within 0..3) one after another.
  void StartAnimation(int canStars);

  int CantStars() const { return _cantStars; }
  // True while stars remain to be started.
  bool Active() const { return _active; }
  // Index of the next star to start.
  int ActualStar() const { return _actualStar; }

 private:
  void PlayNextStar();
  void OnLastAnimationFinish(StarLevelWonController* sender);

  int _cantStars = 0;
  bool _active = false;
  int _actualStar = 0;
  Platform::SubscriptionBag _starLandings;
};

}  // namespace Kovo
