/*
 * Keeps the stars lit as one unbroken run from the first, so the number lit is the rating. Start
 * gives each star its row and its index, which the star hands back to onStarTouched when pressed.
 */
#include "monetization/rate_popup_stars.h"

#include "engine/config/configurator.h"
#include "monetization/star_toggle.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace Kovo {

void RatePopupStars::Start() {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i]->setParent(this);
    stars[i]->setIndex(static_cast<int>(i));
  }
  Reset();
}

void RatePopupStars::Reset() {
  for (StarToggle* star : stars) star->SwitchOff();
  if (!BtnAccept) return;
  BtnAccept->SetInteractable(false);
  const auto* config = Engine::Config::Configurator::Instance();
  if (Platform::Graphic* graphic = BtnAccept->TargetGraphic(); graphic && config)
    graphic->SetColor(config->ButtonDisableColor());
}

// The index counts from zero: touching index 2 lights stars 0, 1 and 2 and darkens the rest, so
// GetSelectedStars then returns 3. Touching a lower star later lowers the rating.
void RatePopupStars::onStarTouched(int index) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (static_cast<int>(i) <= index)
      stars[i]->SwitchOn();
    else
      stars[i]->SwitchOff();
  }
  if (BtnAccept && BtnAccept->gameObject().ActiveInHierarchy()) {
    if (Platform::Graphic* graphic = BtnAccept->TargetGraphic()) graphic->SetColor(Platform::Color::White());
    BtnAccept->SetInteractable(true);
  }
}

int RatePopupStars::GetSelectedStars() const {
  int selected = 0;
  for (const StarToggle* star : stars)
    if (star->IsSelected()) ++selected;
  return selected;
}

}  // namespace Kovo
