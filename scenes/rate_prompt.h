#pragma once
// Builds the results screen's rating prompt over its canvas: a dimmer and four pages, one shown at a time —
// the stars page (five stars, accept, not now), the feedback page (a text box, send, not now), the store page
// (rate now, not now) and the thanks page (OK) — each page one group of the keyboard focus. Hidden until the
// prompt's turn comes (RatePopupController::Show).
#include <array>

namespace Platform {
class Button;
class InputField;
class Transform;
}  // namespace Platform

namespace Kovo {

class KeyboardNavigation;
class RatePopupController;
class RatePopupStars;
class StarToggle;

struct RatePrompt {
  RatePopupController* controller = nullptr;
  RatePopupStars* stars = nullptr;
  std::array<StarToggle*, 5> star{};
  Platform::Button* btnAccept = nullptr;
  Platform::Button* btnStarsLater = nullptr;
  Platform::InputField* comment = nullptr;
  Platform::Button* btnSend = nullptr;
  Platform::Button* btnCommentLater = nullptr;
  Platform::Button* btnRateNow = nullptr;
  Platform::Button* btnStoreLater = nullptr;
  Platform::Button* btnThanksOk = nullptr;
};

RatePrompt BuildRatePrompt(Platform::Transform& canvas, KeyboardNavigation& navigation);

}  // namespace Kovo
