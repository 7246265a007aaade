/*
 * Builds the house banner as an object of a song row's size and registers that builder as the
 * template named by MediationController::kBannerResource. Plate, button and BannerBehavior sit on
 * one root object, with the gold edge, the logo and the two texts as its children. A click goes
 * from the button to the behaviour's OpenUrl, whose result is dropped.
 */
#include "scenes/house_banner.h"

#include "localization/game_texts.h"
#include "monetization/banner_behavior.h"
#include "monetization/mediation_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/ui_kit/ui_kit.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kPlate{0.32f, 0.12f, 0.42f, 0.92f};
constexpr Color kGold{1.0f, 0.82f, 0.24f};
constexpr Color kLine{0.92f, 0.9f, 1.0f};

Kit::TextStyle Style(float size, Color color, bool bold) {
  auto style = Kit::TextStyle::Outlined(size, color, TextAnchor::MiddleLeft, 3);
  style.bold = bold;
  return style;
}

GameObject& Build(Platform::Transform* parent) {
  // Placed as a song row is: the lists' layout moves it under the entry before it.
  const UiPlace place = UiPlace::Centre({HouseBanner::kWidth / 2, 0}, {HouseBanner::kWidth, HouseBanner::kHeight});
  // With a parent, Kit::Element takes the place along; a banner made without one is placed by the
  // separate call below.
  GameObject& banner = parent ? Kit::Element(MediationController::kBannerResource, *parent, place)
                              : GameObject::Create(MediationController::kBannerResource);
  if (!parent) Kit::Place(banner, place);
  Platform::Image& plate = Kit::AddFlat(banner, kPlate, true);
  auto& behaviour = banner.AddComponent<BannerBehavior>();
  auto& button = banner.AddComponent<Platform::Button>();
  button.SetTargetGraphic(&plate);
  button.AddListener([&behaviour] { (void)behaviour.OpenUrl(); });

  Platform::Transform& row = banner.transform();
  Kit::AddFlat(Kit::Element("Edge", row, UiPlace::Edge({0.5f, 0}, 6)), kGold);
  Kit::Picture("Logo", row, "ui/logo", UiPlace::Centre({170, 105}, {300, 150}));
  // The texts start right of the logo: the logo spans x 20 to 320, both texts 350 to 980, which
  // leaves the same 20 units free at either end of the 1000-wide row.
  Kit::Text("Title", row, UiText::Key(T::kBannerTitle), UiPlace::Centre({665, 150}, {630, 70}), Style(50, kGold, true));
  Kit::Text("Line", row, UiText::Key(T::kBannerText), UiPlace::Centre({665, 70}, {630, 100}), Style(38, kLine, false));
  return banner;
}

}  // namespace

void RegisterHouseBanner() { Platform::Templates::Register(MediationController::kBannerResource, &Build); }

}  // namespace Kovo
