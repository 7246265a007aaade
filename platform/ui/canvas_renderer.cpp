/*
 * Walks the tree of each active canvas depth first and turns the graphics' cached quads into
 * coloured polygons in output pixels. EnsurePass hooks DrawAll into the current render device;
 * DrawAll prepares the single shared draw state, then DrawNode recurses from each canvas root,
 * handing alpha and clip rectangle down by value. Polygons go to the output between its Begin and
 * End, and the counters read afterwards describe the last DrawAll.
 */
#include "platform/ui/canvas_renderer.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/polygon_output.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace Platform {
namespace {

struct DrawState {
  RenderDevice* device = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Rect viewport{};
  float scale = 1;
  PolygonOutput output;
  std::uint64_t quads = 0;
  int drawCalls = 0;
  std::vector<std::uint64_t> devicesWithPass;
};

DrawState& State() {
  static DrawState state;
  return state;
}

// Adding 0.5 before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping first
// keeps a colour or tint above 1 from overflowing the byte.
SDL_Color ToColor8(Color c) {
  auto channel = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void SetClip(DrawState& s, bool clipped, const Rect& clip) {
  if (!clipped) {
    s.output.SetClip(s.device->CanvasViewport());
    return;
  }
  // Pixel y runs down while canvas y runs up, so the rect's YMax becomes the top edge.
  SDL_FPoint topLeft = Canvas::ToPixels(s.viewport, {clip.x, clip.YMax()});
  SDL_FPoint bottomRight = Canvas::ToPixels(s.viewport, {clip.XMax(), clip.y});
  const int x0 = std::max(s.viewport.x, static_cast<int>(topLeft.x + 0.5f));
  const int y0 = std::max(s.viewport.y, static_cast<int>(topLeft.y + 0.5f));
  const int x1 = std::min(s.viewport.x + s.viewport.w, static_cast<int>(bottomRight.x + 0.5f));
  const int y1 = std::min(s.viewport.y + s.viewport.h, static_cast<int>(bottomRight.y + 0.5f));
  // A mask wholly outside the viewport would give a negative size here; zero keeps the clip empty
  // instead.
  s.output.SetClip(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

// A node draws before its children, so children cover their parent and later siblings cover
// earlier ones.
void DrawNode(DrawState& s, const RectTransform& rt, float alpha, bool clipped, const Rect& clip) {
  const GameObject& object = rt.gameObject();
  if (!object.ActiveInHierarchy()) return;
  // Must precede the cached reads below, and works top-down because the parent was refreshed
  // earlier in the same walk.
  rt.RefreshFromParent();
  // Scales multiply down the tree: below a zero scale (a panel not yet popped in) nothing has any size.
  if (const Vector2 scale = rt.CachedWorldScale(); scale.x == 0 || scale.y == 0) return;
  if (CanvasGroup* group = rt.AttachedGroup(); group && group->IsActiveAndEnabled()) {
    alpha *= group->Alpha();
    // Leaves out the whole subtree, including a graphic on the group's own object.
    if (alpha <= 0) return;
  }
  if (Graphic* g = rt.AttachedGraphic(); g && g->IsActiveAndEnabled()) {
    const Rect bounds = rt.CachedWorldRect();
    // Elements scrolled out of a mask cost nothing but this test.
    const bool visible = !clipped || (bounds.XMax() >= clip.x && bounds.x <= clip.XMax() &&
                                      bounds.YMax() >= clip.y && bounds.y <= clip.YMax());
    // Only this graphic is skipped; the children are still visited, as they may reach outside its
    // rect.
    if (visible) {
      const auto& quads = g->Geometry(s.scale, true);
      if (!quads.empty()) {
        Texture* texture = g->GeometryTexture();
        // A null texture means flat colour and still draws; a texture without a handle is usable
        // only when filling in software.
        if (!texture || s.output.FillsInSoftware() || texture->Handle()) {
          const Color base = g->DrawColor() * g->Tint();
          for (const UiQuad& q : quads) {
            Color c = base * q.color;
            // Group alpha multiplies in last: a 0.5 group inside a 0.5 group draws an opaque quad
            // at 0.25.
            c.a *= alpha;
            if (c.a <= 0) continue;
            PolygonOutput::Vertex corners[4];
            for (size_t i = 0; i < 4; ++i) {
              const SDL_FPoint p = Canvas::ToPixels(s.viewport, q.position[i]);
              corners[i] = {p.x, p.y, q.uv[i].x, q.uv[i].y};
            }
            s.output.AddPolygon(texture, corners, 4, ToColor8(c));
            ++s.quads;
          }
        }
      }
    }
  }
  // A mask clips only what lies below it; the graphic on its own object was drawn above under the
  // inherited clip.
  bool childClipped = clipped;
  Rect childClip = clip;
  RectMask* mask = rt.AttachedMask();
  const bool masking = mask && mask->IsActiveAndEnabled();
  if (masking) {
    // Nested masks intersect, so an inner one can never reveal what an outer one hides.
    childClip = clipped ? Rect::Intersect(clip, rt.CachedWorldRect()) : rt.CachedWorldRect();
    childClipped = true;
    SetClip(s, true, childClip);
  }
  for (Transform* child : rt.transform().Children())
    if (auto* childRect = child->gameObject().GetComponent<RectTransform>()) DrawNode(s, *childRect, alpha, childClipped, childClip);
  // Restores the inherited clip, otherwise the following siblings would be cut by this mask.
  if (masking) SetClip(s, clipped, clip);
}

}  // namespace

void CanvasRenderer::EnsurePass() {
  RenderDevice* device = RenderDevice::Current();
  if (!device) return;
  auto& seen = State().devicesWithPass;
  // Devices are remembered by serial, not pointer, since a later device could occupy a freed one's
  // address.
  const std::uint64_t serial = device->Serial();
  if (std::find(seen.begin(), seen.end(), serial) != seen.end()) return;
  seen.push_back(serial);
  device->AddPass(RenderDevice::kInterfacePassOrder, [serial] {
    // The pass belongs to its device; it draws only while that device is the current one.
    RenderDevice* current = RenderDevice::Current();
    if (current && current->Serial() == serial) DrawAll();
  });
}

void CanvasRenderer::DrawAll() {
  DrawState& s = State();
  // Cleared before the early returns, so a DrawAll without a usable device reports zero.
  s.quads = 0;
  s.drawCalls = 0;
  s.device = RenderDevice::Current();
  if (!s.device || !s.device->Renderer()) return;
  s.renderer = s.device->Renderer();
  s.viewport = s.device->CanvasViewport();
  if (s.viewport.w <= 0 || s.viewport.h <= 0) return;
  s.scale = Canvas::PixelScale(s.viewport);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  s.output.Begin(s.renderer, s.device->SoftwareTarget(), s.viewport);
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    DrawNode(s, canvas->rectTransform(), 1.0f, false, Rect{});
  }
  s.output.End();
  s.drawCalls = s.output.DrawCalls();
  s.device->ClipToCanvas();
}

std::uint64_t CanvasRenderer::LastQuadCount() { return State().quads; }
int CanvasRenderer::LastDrawCalls() { return State().drawCalls; }
// Read from the output itself, which the early returns of DrawAll leave untouched, so a skipped
// draw keeps the earlier figure.
std::uint64_t CanvasRenderer::LastPixelsFilled() { return State().output.PixelsFilled(); }

}  // namespace Platform
