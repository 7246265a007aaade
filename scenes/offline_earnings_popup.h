#pragma once
// Builds the main menu's offline-earnings popup over the menu's canvas: a titled panel with the message, the
// coins earned with a coin, the double button (a rewarded video) and the collect button, in the keyboard
// focus as one group. Hidden until the menu's first visit of a run finds coins to pay.
namespace Platform {
class Button;
class Transform;
}  // namespace Platform

namespace Kovo {

class KeyboardNavigation;
class OfflineEarningsPopupController;
class PopupController;

struct OfflineEarningsPopup {
  OfflineEarningsPopupController* controller = nullptr;
  PopupController* popup = nullptr;
  Platform::Button* btnDouble = nullptr;
  Platform::Button* btnCollect = nullptr;
};

OfflineEarningsPopup BuildOfflineEarningsPopup(Platform::Transform& canvas, KeyboardNavigation& navigation);

}  // namespace Kovo
