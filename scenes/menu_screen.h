#pragma once
// The parts every screen of the app shell (and the results screens) shares: the input dispatcher, the backdrop camera, the screen's
// canvas, the coin balance at the top right (where the screen shows one) and the keyboard focus with its
// frame on a canvas above everything else.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "scenes/ui_kit/ui_kit.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Kovo {

class KeyboardNavigation;

struct MenuScreen {
  Platform::Transform* canvas = nullptr;
  KeyboardNavigation* navigation = nullptr;

  // Builds the shared parts in the scene being built.
  static MenuScreen Build(bool coinBalance);

  // The keyboard focus of a screen, with its frame on a canvas above everything else (Build makes one).
  static KeyboardNavigation& Navigation();
  // The coin balance in the top right corner of a full-screen canvas (menus and results screens).
  static void CoinBalance(Platform::Transform& canvas);
  // A text style of these screens: outlined, `size` canvas units high.
  static UiKit::TextStyle Style(float size, Platform::Color color = Platform::Color::White(), float outline = 4);
  // Centred at `centre` of the parent, `size` big.
  static UiPlace At(Platform::Vector2 centre, Platform::Vector2 size) { return UiPlace::Centre(centre, size); }
  // A popup over the screen: a root over the whole canvas, hidden, with a dimmer and a titled panel of
  // `size` at the screen's centre. Returns the root; `panel` receives the panel.
  static Platform::GameObject& Popup(const std::string& name, Platform::Transform& canvas, Platform::Vector2 size,
                                     const UiText& title, Platform::Transform** panel);
};

}  // namespace Kovo
