#pragma once
// The row of stars of the rating prompt: touching a star lights it and every star before it and darkens the
// ones after; the accept button becomes usable with the first touch.
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class Button;
}  // namespace Platform

namespace Kovo {

class StarToggle;

class RatePopupStars : public Platform::Component {
 public:
  // Set by the scene: the accept button and the stars in display order.
  Platform::Button* BtnAccept = nullptr;
  std::vector<StarToggle*> stars;

  void onStarTouched(int index);
  int GetSelectedStars() const;
  // Darkens every star and makes the accept button unusable again (each showing of the prompt starts so).
  void Reset();

 protected:
  void Start() override;
};

}  // namespace Kovo
