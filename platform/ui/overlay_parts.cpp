/*
 * Sets up overlay elements on objects the caller supplies, and shrinks label fonts by measuring
 * again after each step. Place reuses an existing rect, while Fill and AddText add a component on
 * every call. FitOneLine reads the label's rect, so the object must be placed first.
 */
#include "platform/ui/overlay_parts.h"

#include "platform/core/game_object.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Platform::OverlayParts {
namespace {
// Each step keeps 92% of the size: 40 becomes 36.8, then about 33.9.
constexpr float kShrinkStep = 0.92f;
}

RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) rt = &object.AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return *rt;
}

Image& Fill(GameObject& object, Color color, bool catchesTaps) {
  auto& image = object.AddComponent<Image>();
  image.SetColor(color);
  image.SetRaycastTarget(catchesTaps);
  return image;
}

Label& AddText(GameObject& object, const std::string& text, const TextLook& look) {
  auto& label = object.AddComponent<Label>();
  label.SetFont(look.bold ? Font::DefaultBold() : Font::Default());
  label.SetFontSize(look.fontSize);
  label.SetAlignment(look.alignment);
  label.SetWrap(true);
  label.SetColor(look.color);
  label.SetRaycastTarget(false);
  label.SetText(text);
  return label;
}

void ShrinkToFit(Label& label, Vector2 box, float smallest) {
  // PreferredSize ignores wrapping, so a long line counts at its full width. Keep smallest at 1 or
  // more: SetFontSize stops at 1, and a lower bound would never end the loop for text that cannot
  // fit.
  while (label.FontSize() > smallest && (label.PreferredSize().y > box.y || label.PreferredSize().x > box.x))
    label.SetFontSize(label.FontSize() * kShrinkStep);
}

void FitOneLine(Label& label, float smallest) {
  label.SetWrap(false);
  const float width = label.rectTransform()->Size().x;
  while (label.FontSize() > smallest && label.PreferredSize().x > width) label.SetFontSize(label.FontSize() * kShrinkStep);
}

}  // namespace Platform::OverlayParts
