/*
 * Keeps one shared list of enabled root canvases in drawing order and answers hit tests by walking
 * it backwards. Enabling a root canvas adds it, sorts the list and requests the interface pass;
 * disabling takes it out again. A hit test descends from the canvas rectangle through its
 * RectTransform children, refreshing each node from its parent before reading its cached
 * rectangle.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace Platform {
namespace {

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
std::uint64_t g_enableSequence = 0;

// Children are visited last-drawn first, so the first hit is the top-most.
Graphic* RaycastNode(const RectTransform& rt, Vector2 p) {
  if (!rt.gameObject().ActiveInHierarchy()) return nullptr;
  rt.RefreshFromParent();
  if (CanvasGroup* group = rt.AttachedGroup(); group && group->IsActiveAndEnabled() && !group->BlocksRaycasts())
    return nullptr;
  // Outside the mask the whole subtree is skipped, including children that reach beyond its
  // rectangle.
  if (RectMask* mask = rt.AttachedMask(); mask && mask->IsActiveAndEnabled() && !rt.CachedWorldRect().Contains(p))
    return nullptr;
  const auto& children = rt.transform().Children();
  for (size_t i = children.size(); i-- > 0;) {
    if (auto* child = children[i]->gameObject().GetComponent<RectTransform>())
      if (Graphic* hit = RaycastNode(*child, p)) return hit;
  }
  // The node's own graphic comes after its children because they are drawn over it.
  Graphic* g = rt.AttachedGraphic();
  if (g && g->IsActiveAndEnabled() && g->RaycastTarget() && rt.CachedWorldRect().Contains(p) && g->Raycast(p)) return g;
  return nullptr;
}

}  // namespace

void Canvas::Awake() {
  _rect = GetComponent<RectTransform>();
  if (!_rect) _rect = &gameObject().AddComponent<RectTransform>();
  // The canvas is the reference rectangle itself.
  _rect->Stretch();
  _rect->SetPivot({0.5f, 0.5f});
}

void Canvas::OnEnable() {
  // A canvas inside another is drawn as part of that one's tree.
  for (Transform* t = transform().Parent(); t; t = t->Parent())
    if (t->gameObject().GetComponent<Canvas>()) return;
  // Stays false for a nested canvas, so disabling it or changing its order leaves the list alone.
  _registered = true;
  // A fresh number on each enable puts a re-enabled canvas above others of equal order.
  _enableSequence = ++g_enableSequence;
  Registry().push_back(this);
  Sort();
  CanvasRenderer::EnsurePass();
}

void Canvas::OnDisable() {
  if (!_registered) return;
  _registered = false;
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::SetSortingOrder(int order) {
  _sortingOrder = order;
  if (_registered) Sort();
}

void Canvas::Sort() {
  auto& r = Registry();
  std::stable_sort(r.begin(), r.end(), [](const Canvas* a, const Canvas* b) {
    if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
    return a->_enableSequence < b->_enableSequence;
  });
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry(); }

Graphic* Canvas::Raycast(Vector2 p) const {
  if (!_rect) return nullptr;
  return RaycastNode(*_rect, p);
}

Graphic* Canvas::RaycastAll(Vector2 p) {
  const auto& r = Registry();
  for (size_t i = r.size(); i-- > 0;)
    if (Graphic* hit = r[i]->Raycast(p)) return hit;
  return nullptr;
}

SDL_FPoint Canvas::ToPixels(const SDL_Rect& viewport, Vector2 p) {
  const float k = PixelScale(viewport);
  // Canvas y grows upwards and pixel y downwards, hence the flip: in a 540x960 viewport at the
  // origin k is 0.5, so (540, 1920) lands on (270, 0).
  return {static_cast<float>(viewport.x) + p.x * k, static_cast<float>(viewport.y) + (kReferenceHeight - p.y) * k};
}

}  // namespace Platform
