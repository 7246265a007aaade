/*
 * Draws one line of text with SDL_ttf and copies it into an Image. Render opens the font for each
 * call, gets the glyphs from RenderLine as RGBA surfaces and puts them into the picture with
 * Paste. The colour's alpha skips SDL and is applied in Paste. A TextRenderer must exist while
 * fonts are in use, since its lifetime keeps SDL_ttf running.
 */
#include "tools/art/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <stdexcept>

namespace Kovo::Tools::Art {

namespace {

// Lets unique_ptr close the font when a later step throws; it is not called for a null pointer.
struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

SDL_Color ToSdl(Rgba c) {
  auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  // Alpha is fixed at 255 because Paste applies the colour's own alpha; using it here too would
  // count it twice.
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

SurfacePtr RenderLine(TTF_Font* font, const std::string& text, Rgba color) {
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(color));
  if (!raw) throw std::runtime_error(std::string("cannot draw text: ") + TTF_GetError());
  SurfacePtr converted(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  if (!converted) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
  return converted;
}

// Puts a rendered line into `target` at (x, y), its alpha scaled by `alpha`.
void Paste(Image& target, SDL_Surface* line, int x, int y, float alpha) {
  SDL_LockSurface(line);
  for (int row = 0; row < line->h; ++row) {
    const auto* p = static_cast<const uint8_t*>(line->pixels) + static_cast<ptrdiff_t>(row) * line->pitch;
    for (int col = 0; col < line->w; ++col) {
      const uint8_t* px = p + col * 4;
      // Glyph coverage times the requested alpha; the colour is multiplied by it because Blend
      // expects premultiplied input.
      const float a = static_cast<float>(px[3]) / 255.0f * alpha;
      target.Blend(x + col, y + row,
                   {static_cast<float>(px[0]) / 255.0f * a, static_cast<float>(px[1]) / 255.0f * a,
                    static_cast<float>(px[2]) / 255.0f * a, a});
    }
  }
  SDL_UnlockSurface(line);
}

}  // namespace

TextRenderer::TextRenderer() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() { TTF_Quit(); }

Image TextRenderer::Render(const std::string& fontPath, int pixelSize, const std::string& utf8, Rgba color, int outline,
                           Rgba outlineColor) const {
  FontPtr font(TTF_OpenFont(fontPath.c_str(), pixelSize));
  if (!font) throw std::runtime_error("cannot open font " + fontPath + ": " + TTF_GetError());
  // Drawn before TTF_SetFontOutline, which changes the font for every later rendering.
  SurfacePtr fill = RenderLine(font.get(), utf8, color);
  if (outline <= 0) {
    Image image(fill->w, fill->h);
    Paste(image, fill.get(), 0, 0, color.a);
    return image;
  }
  TTF_SetFontOutline(font.get(), outline);
  SurfacePtr border = RenderLine(font.get(), utf8, outlineColor);
  Image image(border->w, border->h);
  Paste(image, border.get(), 0, 0, outlineColor.a);
  // The outlined glyphs grow by outline pixels on each side, so this offset centres the fill in
  // them. It goes on last to cover the middle of the border.
  Paste(image, fill.get(), outline, outline, color.a);
  return image;
}

}  // namespace Kovo::Tools::Art
