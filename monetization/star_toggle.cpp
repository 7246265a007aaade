/*
 * Keeps a star's picture and its selected flag in step, and passes a press on to its row.
 */
#include "monetization/star_toggle.h"

#include "monetization/rate_popup_stars.h"
#include "platform/ui/image.h"

namespace Kovo {

void StarToggle::Show(const std::shared_ptr<Platform::Sprite>& sprite, bool selected) {
  if (image && sprite) {
    image->SetSprite(sprite);
    image->SetNativeSize();
  }
  // Set even without an image or sprite, since the row counts this flag.
  isSelected = selected;
}

void StarToggle::SwitchOn() { Show(onImage, true); }

void StarToggle::SwitchOff() { Show(offImage, false); }

void StarToggle::OnPointerDown(Platform::PointerEventData&) {
  SwitchOn();
  if (parent) parent->onStarTouched(index);
}

}  // namespace Kovo
