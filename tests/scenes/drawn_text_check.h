#pragma once
// What the labels of the screen on show draw, measured from their rendered text: the inked pixels of each
// label's texture mapped onto the canvas through the quad the canvas draws. A screen fits when each label's
// ink lies inside its own rect and the canvas, no two labels' ink overlap, and no label's ink lies over a
// button it does not belong to. A popup's full-screen dimmer starts a new layer: what lies behind it may
// overlap what the popup shows. Call after a frame has been drawn at the window's scale.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Kovo::Testing {

struct DrawnText {
  std::string path;  // the label's object, "Root/Child/Label"
  std::string text;
  Platform::Rect ink;
  Platform::Rect box;
  const Platform::Label* label = nullptr;
  int layer = 0;  // dimmers drawn before it
};

struct DrawnButton {
  const Platform::Button* button = nullptr;
  Platform::Rect rect;
  int layer = 0;
};

// The screen's labels and buttons in the canvases' drawing order, each with its layer.
struct DrawnScreen {
  std::vector<std::pair<Platform::Label*, int>> labels;
  std::vector<DrawnButton> buttons;
};

inline std::string ObjectPath(const Platform::GameObject& object) {
  std::string path = object.Name();
  for (const Platform::Transform* t = object.transform().Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

// A picture that covers the whole screen and stops the pointers: a popup's dimmer.
inline bool IsDimmer(const Platform::Image& image) {
  if (!image.RaycastTarget() || image.GetColor().a < 0.3f) return false;
  const Platform::Rect r = image.rectTransform()->WorldRect();
  return r.x <= 0 && r.y <= 0 && r.XMax() >= Platform::Canvas::kReferenceWidth && r.YMax() >= Platform::Canvas::kReferenceHeight;
}

// Walks a canvas as the canvas renderer draws it: active elements of non-zero scale, not faded out. Under a
// rect mask (a scrolled list's viewport) only what lies wholly inside it counts: the rest is cut off or hidden
// by the mask, as scrolling means to.
inline void CollectDrawn(const Platform::RectTransform& rt, float alpha, DrawnScreen& out, int& layer,
                         const Platform::Rect* clip = nullptr) {
  const Platform::GameObject& object = rt.gameObject();
  if (!object.ActiveInHierarchy()) return;
  if (const Platform::Vector3 scale = object.transform().localScale; scale.x == 0 || scale.y == 0) return;
  if (const auto* group = object.GetComponent<Platform::CanvasGroup>(); group && group->IsActiveAndEnabled()) {
    alpha *= group->Alpha();
    if (alpha <= 0.01f) return;
  }
  if (const auto* image = object.GetComponent<Platform::Image>(); image && image->IsActiveAndEnabled() && IsDimmer(*image))
    ++layer;
  const Platform::Rect rect = rt.WorldRect();
  const bool inside = !clip || Platform::Rect::Intersect(rect, *clip) == rect;
  if (auto* label = object.GetComponent<Platform::Label>();
      inside && label && label->IsActiveAndEnabled() && !label->Text().empty() && label->GetColor().a > 0.01f)
    out.labels.emplace_back(label, layer);
  if (const auto* button = object.GetComponent<Platform::Button>(); inside && button && button->IsActiveAndEnabled())
    out.buttons.push_back({button, rect, layer});
  Platform::Rect masked;
  if (rt.AttachedMask()) {
    masked = clip ? Platform::Rect::Intersect(rect, *clip) : rect;
    clip = &masked;
  }
  for (const Platform::Transform* child : object.transform().Children())
    if (const auto* childRect = child->gameObject().GetComponent<Platform::RectTransform>())
      CollectDrawn(*childRect, alpha, out, layer, clip);
}

inline DrawnScreen CollectScreen() {
  DrawnScreen screen;
  int layer = 0;
  for (Platform::Canvas* canvas : Platform::Canvas::ActiveCanvases())
    if (canvas->IsActiveAndEnabled()) CollectDrawn(canvas->rectTransform(), 1, screen, layer);
  return screen;
}

// The ink of every label that shows, at the output scale `pixelScale` (pixels per canvas unit).
inline std::vector<DrawnText> DrawnTexts(const DrawnScreen& screen, float pixelScale) {
  std::vector<DrawnText> drawn;
  for (const auto& [label, layer] : screen.labels) {
    const auto& quads = label->Geometry(pixelScale);
    const Platform::Texture* texture = label->GeometryTexture();
    SDL_Surface* surface = texture ? texture->Surface() : nullptr;
    if (quads.empty() || !surface) continue;
    // The ink's bounds in texture pixels: glyphs and their outline, not the faint edge of the shadow.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
        if (a < 100) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    SDL_UnlockSurface(surface);
    if (right < 0) continue;
    // Quad corners: 0 bottom-left, 2 top-right (texture rows run downwards).
    const Platform::Vector2 low = quads[0].position[0], high = quads[0].position[2];
    const float sx = (high.x - low.x) / static_cast<float>(surface->w);
    const float sy = (high.y - low.y) / static_cast<float>(surface->h);
    DrawnText d;
    d.path = ObjectPath(label->gameObject());
    d.text = label->Text();
    d.ink = {low.x + static_cast<float>(left) * sx, high.y - static_cast<float>(bottom + 1) * sy,
             static_cast<float>(right - left + 1) * sx, static_cast<float>(bottom - top + 1) * sy};
    d.box = label->rectTransform()->WorldRect();
    d.label = label;
    d.layer = layer;
    drawn.push_back(d);
  }
  return drawn;
}

inline bool Overlap(const Platform::Rect& a, const Platform::Rect& b, float margin = 0) {
  return a.x + margin < b.XMax() && b.x + margin < a.XMax() && a.y + margin < b.YMax() && b.y + margin < a.YMax();
}

inline bool Inside(const Platform::Rect& inner, const Platform::Rect& outer, float tolerance) {
  return inner.x >= outer.x - tolerance && inner.XMax() <= outer.XMax() + tolerance && inner.y >= outer.y - tolerance &&
         inner.YMax() <= outer.YMax() + tolerance;
}

inline std::string Describe(const Platform::Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << ".." << r.XMax() << " x " << r.y << ".." << r.YMax() << "]";
  return out.str();
}

// Everything about the drawn texts that does not fit, one line each; empty when the screen fits.
inline std::vector<std::string> TextFitProblems(const DrawnScreen& screen, const std::vector<DrawnText>& drawn) {
  // Half a pixel of a 540-wide window: antialiased edges.
  constexpr float kTolerance = 1.0f;
  const Platform::Rect canvas{0, 0, Platform::Canvas::kReferenceWidth, Platform::Canvas::kReferenceHeight};
  std::vector<std::string> problems;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const DrawnText& d = drawn[i];
    const std::string name = d.path + " \"" + d.text + "\" " + Describe(d.ink);
    if (!Inside(d.ink, d.box, kTolerance)) problems.push_back(name + " is outside its box " + Describe(d.box));
    if (!Inside(d.ink, canvas, kTolerance)) problems.push_back(name + " is outside the screen");
    for (size_t j = i + 1; j < drawn.size(); ++j)
      if (drawn[j].layer == d.layer && Overlap(d.ink, drawn[j].ink, kTolerance))
        problems.push_back(name + " overlaps " + drawn[j].path + " \"" + drawn[j].text + "\" " + Describe(drawn[j].ink));
    const Platform::Button* own = d.label->gameObject().GetComponentInParent<Platform::Button>();
    for (const DrawnButton& b : screen.buttons)
      if (b.button != own && b.layer == d.layer && Overlap(d.ink, b.rect, kTolerance))
        problems.push_back(name + " lies over the button " + ObjectPath(b.button->gameObject()));
  }
  return problems;
}

}  // namespace Kovo::Testing
