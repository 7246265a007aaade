/*
 * Assembles the objects that menu screens share and hands back plain pointers and references to
 * them. Build goes from the event system through the backdrop to the canvas, then the optional
 * coin balance and the keyboard navigation with its frame. A scene then adds its own controls to
 * the canvas and passes them to the navigation as groups. Popup returns a hidden root, which the
 * caller fills through the panel pointer and which has to be activated to be seen.
 */
#include "scenes/menu_screen.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/ui_kit/ui_backdrop.h"
#include "widgets/coins_panel_controller_rich_text.h"
#include "widgets/keyboard_navigation.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Kit = UiKit;

// The focus frame: four bars in the game's highlight gold around the focused control.
constexpr Color kFocus{1.0f, 0.82f, 0.24f};
constexpr float kFocusBar = 8;
constexpr float kDimAlpha = 0.72f;

// The edge points are the middles of the four sides in shares of the frame: {0.5, 0} is the
// bottom, {1, 0.5} the right.
Platform::RectTransform& FocusFrame() {
  Platform::Transform& top = Kit::Canvas("FocusCanvas", 100).transform();
  GameObject& frame = Kit::Element("FocusFrame", top, UiPlace::Centre({0, 0}, {100, 100}));
  for (const Platform::Vector2 edge : {Platform::Vector2{0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {1, 0.5f}})
    Kit::AddFlat(Kit::Element("Bar", frame.transform(), UiPlace::Edge(edge, kFocusBar)), kFocus);
  return *frame.GetComponent<Platform::RectTransform>();
}

}  // namespace

UiKit::TextStyle MenuScreen::Style(float size, Color color, float outline) {
  return Kit::TextStyle::Outlined(size, color, Platform::TextAnchor::MiddleCenter, outline);
}

void MenuScreen::CoinBalance(Platform::Transform& canvas) {
  // Places inside the pill are measured in the pill itself: the icon sits at half its height, 92 /
  // 2 = 46, and the label spans x from 68 to 268 of 290.
  Platform::Image& pill = Kit::Picture("CoinBalance", canvas, "ui/hud_pill", At({905, 1845}, {290, 92}));
  Kit::Picture("Icon", pill.transform(), "ui/coin_small", At({50, 46}, {58, 58}));
  pill.gameObject().AddComponent<CoinsPanelControllerRichText>().txtCoins =
      &Kit::Text("Coins", pill.transform(), "0", At({168, 47}, {200, 70}), Style(44));
}

MenuScreen MenuScreen::Build(bool coinBalance) {
  MenuScreen out;
  GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
  UiBackdrop::Create("ui/bg_menu");
  out.canvas = &Kit::Canvas("Canvas").transform();
  if (coinBalance) CoinBalance(*out.canvas);
  out.navigation = &Navigation();
  return out;
}

KeyboardNavigation& MenuScreen::Navigation() {
  auto& navigation = GameObject::Create("KeyboardNavigation").AddComponent<KeyboardNavigation>();
  navigation.focusFrame = &FocusFrame();
  return navigation;
}

GameObject& MenuScreen::Popup(const std::string& name, Platform::Transform& canvas, Platform::Vector2 size,
                              const UiText& title, Platform::Transform** panel) {
  GameObject& root = Kit::Fill(name, canvas);
  Kit::Dimmer(root.transform(), kDimAlpha);
  Platform::Image& body = Kit::Panel("Panel", root.transform(), UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size));
  // The ribbon is 160 narrower than the panel, so a panel of 900 gives 740. Its centre lies 30
  // below the panel's top edge and it is 140 high, so it stands 40 above that edge.
  Kit::Ribbon(body.transform(), title, UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {size.x - 160, 140}),
              Kit::TextStyle::Counter(64, Platform::TextAnchor::MiddleCenter, UiPalette::kGold));
  // A caller that has nothing to add to the panel may pass null.
  if (panel) *panel = &body.transform();
  root.SetActive(false);
  return root;
}

}  // namespace Kovo
