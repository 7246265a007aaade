#include "platform/ui/rich_label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/font_cache.h"

namespace Platform {
namespace {

// Drops the alpha: BlitOnto applies it for shadow and outline, and the fill's is left to drawing.
SDL_Color Opaque(Color c) {
  auto channel = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

void BlitOnto(SDL_Surface* src, SDL_Surface* dst, int x, int y, float alpha) {
  if (!src) return;
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(Clamp01(alpha) * 255.0f + 0.5f));
  SDL_Rect at{x, y, src->w, src->h};
  SDL_BlitSurface(src, nullptr, dst, &at);
}

}  // namespace

void RichLabel::SetMaterial(const FontMaterial& material) {
  if (material == _material) return;
  _material = material;
  SetTextDirty();
}

void RichLabel::SetColor(Color color) {
  const Color old = GetColor();
  Label::SetColor(color);
  // Alpha is not baked in, so a fade does not rasterise the text again.
  if (old.r != color.r || old.g != color.g || old.b != color.b) SetTextDirty();
}

Vector2 RichLabel::DecorationSize(float pixelScale) const {
  if (pixelScale <= 0) return {};
  // In whole pixels, as RenderText draws them.
  const float outline = _material.outlineWidth > 0 ? std::max(1.0f, std::round(_material.outlineWidth * pixelScale)) : 0;
  const float dx = std::fabs(std::round(_material.shadowOffset.x * pixelScale));
  const float dy = std::fabs(std::round(_material.shadowOffset.y * pixelScale));
  return {(2 * outline + dx) / pixelScale, (2 * outline + dy) / pixelScale};
}

SDL_Surface* RichLabel::RenderText(int pixelSize, int wrapPixels, float pixelScale) {
  TTF_Font* font = FontAt(pixelSize, 0);
  if (!font) return nullptr;
  const int align = WrappedAlign();
  const auto wrap = static_cast<Uint32>(wrapPixels);
  const int outline = _material.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(_material.outlineWidth * pixelScale))) : 0;
  const int dx = static_cast<int>(std::lround(_material.shadowOffset.x * pixelScale));
  const int dy = static_cast<int>(std::lround(-_material.shadowOffset.y * pixelScale));  // surfaces grow downwards
  const bool shadow = (dx != 0 || dy != 0) && _material.shadowColor.a > 0;

  TTF_Font* outlined = outline > 0 ? FontAt(pixelSize, outline) : nullptr;
  // An outlined line is the face's line with the rim on both ends. The face wraps that much narrower, so the
  // outline, wrapped at the full width, breaks its lines where the letters do (at the same width it could
  // break a word earlier and show a line layout of its own behind them), and the whole stays in the width.
  const Uint32 faceWrap = wrap > static_cast<Uint32>(2 * outline) && outlined ? wrap - static_cast<Uint32>(2 * outline) : wrap;

  TTF_SetFontWrappedAlign(font, align);
  SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(font, Text().c_str(), Opaque(GetColor()), faceWrap);
  if (!fill) return nullptr;
  if (outline == 0 && !shadow) return fill;

  if (outlined) TTF_SetFontWrappedAlign(outlined, align);
  SDL_Surface* ring = outlined ? TTF_RenderUTF8_Blended_Wrapped(outlined, Text().c_str(), Opaque(_material.outlineColor), wrap) : nullptr;
  SDL_Surface* body = ring ? ring : fill;  // the shape the shadow copies
  SDL_Surface* shade = nullptr;
  if (shadow) {
    TTF_Font* shapeFont = ring ? outlined : font;
    shade = TTF_RenderUTF8_Blended_Wrapped(shapeFont, Text().c_str(), Opaque(_material.shadowColor), ring ? wrap : faceWrap);
  }

  const int w = body->w + std::abs(dx), h = body->h + std::abs(dy);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (out) {
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    const int ox = std::max(0, -dx), oy = std::max(0, -dy);
    if (shade) BlitOnto(shade, out, ox + dx, oy + dy, _material.shadowColor.a);
    if (ring) {
      BlitOnto(ring, out, ox, oy, _material.outlineColor.a);
      BlitOnto(fill, out, ox + outline, oy + outline, 1);
    } else {
      BlitOnto(fill, out, ox, oy, 1);
    }
  }
  if (shade) SDL_FreeSurface(shade);
  if (ring) SDL_FreeSurface(ring);
  SDL_FreeSurface(fill);
  return out;
}

}  // namespace Platform
