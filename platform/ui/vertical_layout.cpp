#include "platform/ui/vertical_layout.h"

#include <bit>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Platform {

std::uint64_t VerticalLayout::Signature() const {
  // A cheap fingerprint of what the layout depends on; 0 is never produced, so 0 means "lay out".
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (Transform* child : transform().Children()) {
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    mix(reinterpret_cast<std::uintptr_t>(rt));
    mix(child->gameObject().ActiveSelf() ? 1 : 2);
    mix(std::bit_cast<std::uint32_t>(rt->SizeDelta().y));
    mix(std::bit_cast<std::uint32_t>(rt->AnchoredPosition().y));
  }
  if (auto* own = GetComponent<RectTransform>()) mix(std::bit_cast<std::uint32_t>(own->SizeDelta().x));
  return h == 0 ? 1 : h;
}

void VerticalLayout::LayoutIfChanged() {
  if (Signature() != _signature) LayoutNow();
}

void VerticalLayout::LayoutNow() {
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  float y = _padding.top;
  bool first = true;
  for (Transform* child : transform().Children()) {
    GameObject& object = child->gameObject();
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt || !object.ActiveSelf()) continue;
    if (!first) y += _spacing;
    first = false;
    // Heights are read in the child's own units; anchors are tied to the top so the height is sizeDelta.y.
    const Vector2 size = rt->Size();
    const float height = size.y;
    if (_controlWidth) {
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetSizeDelta({-(_padding.left + _padding.right), height});
      rt->SetPivot({0.5f, 1});
      rt->SetAnchoredPosition({(_padding.left - _padding.right) / 2, -y});
    } else {
      rt->SetAnchors({0.5f, 1}, {0.5f, 1});
      rt->SetSizeDelta({size.x, height});
      rt->SetPivot({0.5f, 1});
      rt->SetAnchoredPosition({(_padding.left - _padding.right) / 2, -y});
    }
    y += height;  // scale animations of a row do not move its neighbours
  }
  if (_fitHeight) own->SetSizeWithCurrentAnchors(1, y + _padding.bottom);
  _signature = Signature();
}

}  // namespace Platform
