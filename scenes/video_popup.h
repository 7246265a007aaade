#pragma once
// The popup that counts down to a rewarded video ("Video starting in 3.."), shared by the screens that offer
// one: the won-song screen and the song list.
namespace Platform {
class Button;
class Transform;
}  // namespace Platform

namespace Kovo {

class PopupInterRewardedController;

struct VideoPopup {
  PopupInterRewardedController* popup = nullptr;
  // Closes the popup before the countdown ends, which declines the video.
  Platform::Button* btnClose = nullptr;
};

// Builds the popup, hidden, over the whole canvas.
VideoPopup BuildVideoPopup(Platform::Transform& canvas);

}  // namespace Kovo
