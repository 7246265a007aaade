#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font_cache.h"

namespace Platform {

Label::Label() : _font(Font::Default()) {}
Label::~Label() = default;

void Label::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text);
  SetTextDirty();
}

void Label::SetFont(std::shared_ptr<Font> font) {
  if (!font) font = Font::Default();
  if (font == _font) return;
  _font = std::move(font);
  SetTextDirty();
}

void Label::SetFontSize(float size) {
  size = std::max(1.0f, size);
  if (size == _fontSize) return;
  _fontSize = size;
  SetTextDirty();
}

void Label::SetAlignment(TextAnchor alignment) {
  if (alignment == _alignment) return;
  _alignment = alignment;
  SetTextDirty();
}

void Label::SetWrap(bool wrap) {
  if (wrap == _wrap) return;
  _wrap = wrap;
  SetTextDirty();
}

void Label::SetBestFitMinSize(float minSize) {
  minSize = std::max(0.0f, minSize);
  if (minSize == _bestFitMinSize) return;
  _bestFitMinSize = minSize;
  SetTextDirty();
}

void Label::SetTextDirty() {
  _textDirty = true;
  SetGeometryDirty();
}

TTF_Font* Label::FontAt(int pixelSize, int outline) const {
  return _font ? FontCache::Get(_font->Path(), pixelSize, outline) : nullptr;
}

int Label::WrappedAlign() const {
  switch (_alignment) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_LEFT;
  }
}

SDL_Surface* Label::RenderText(int pixelSize, int wrapPixels, float) {
  TTF_Font* font = FontAt(pixelSize, 0);
  if (!font) return nullptr;
  // Fonts are shared between labels, so the alignment is set right before each use.
  TTF_SetFontWrappedAlign(font, WrappedAlign());
  return TTF_RenderUTF8_Blended_Wrapped(font, Text().c_str(), SDL_Color{255, 255, 255, 255},
                                        static_cast<Uint32>(wrapPixels));
}

void Label::Rasterise(int pixelSize, int wrapPixels, float pixelScale) {
  _textDirty = false;
  _rasterPixelSize = pixelSize;
  _rasterWrap = wrapPixels;
  _rasterScale = pixelScale;
  _hasPixels = false;
  _renderedSize = {};
  _renderedFontSize = static_cast<float>(pixelSize) / pixelScale;
  if (_text.empty()) return;
  ++_rasterCount;
  SDL_Surface* surface = RenderText(pixelSize, wrapPixels, pixelScale);
  if (!surface) return;
  _renderedSize = {static_cast<float>(surface->w) / pixelScale, static_cast<float>(surface->h) / pixelScale};
  if (_textTexture) {
    _textTexture->SetSurface(surface);
  } else {
    _textTexture = Texture::FromSurface(surface, "Label");
  }
  _hasPixels = _textTexture != nullptr;
  SetGeometryTexture(_textTexture);
}

namespace {

// The part of a 32-bit surface that holds visible ink; false when there is none.
bool InkBounds(SDL_Surface* surface, SDL_Rect& ink) {
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return false;
  const Uint32 mask = surface->format->Amask;
  const Uint32 visible = (mask >> surface->format->Ashift) / 8 << surface->format->Ashift;  // an eighth of full
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & mask) <= visible) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  SDL_UnlockSurface(surface);
  if (right < 0) return false;
  ink = {left, top, right - left + 1, bottom - top + 1};
  return true;
}

}  // namespace

float Label::FitShrink(Vector2 box) const {
  SDL_Surface* surface = _textTexture ? _textTexture->Surface() : nullptr;
  SDL_Rect ink;
  if (!InkBounds(surface, ink)) return 1;
  // Where the surface lands in the box (pixels, rows downwards), as BuildGeometry places it.
  const float sw = static_cast<float>(surface->w), sh = static_cast<float>(surface->h);
  float x = 0, y = 0;
  switch (_alignment) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: x = (box.x - sw) / 2; break;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: x = box.x - sw; break;
    default: break;
  }
  switch (_alignment) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: y = (box.y - sh) / 2; break;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: y = box.y - sh; break;
    default: break;
  }
  // The ink's overflow past each side of the box; within half a pixel counts as inside.
  const float overX = std::max(0.0f, -(x + static_cast<float>(ink.x))) +
                      std::max(0.0f, x + static_cast<float>(ink.x + ink.w) - box.x);
  const float overY = std::max(0.0f, -(y + static_cast<float>(ink.y))) +
                      std::max(0.0f, y + static_cast<float>(ink.y + ink.h) - box.y);
  if (overX <= 0.5f && overY <= 0.5f) return 1;
  const float fx = overX > 0.5f ? box.x / (box.x + overX) : 1.0f;
  // Wrapped text loses lines as it narrows, so its height falls faster than its size.
  const float fy = overY > 0.5f ? box.y / (box.y + overY) : 1.0f;
  return std::min(fx, _wrap ? std::sqrt(fy) : fy);
}

void Label::RasteriseToFit(int pixelSize, int wrapPixels, float pixelScale, Vector2 box) {
  const int floor = std::max(1, static_cast<int>(std::lround(_bestFitMinSize * pixelScale)));
  Rasterise(pixelSize, wrapPixels, pixelScale);
  // Each try starts from the size the last one's overflow suggests, so a text a little too long costs one or
  // two more rasterisations, and only when it changes. What counts is the ink, not the line's full height.
  while (_hasPixels && pixelSize > floor) {
    const float shrink = FitShrink(box);
    if (shrink >= 1) return;
    const int next = std::min(pixelSize - 1, static_cast<int>(static_cast<float>(pixelSize) * shrink));
    pixelSize = std::max(floor, next);
    Rasterise(pixelSize, wrapPixels, pixelScale);
  }
}

void Label::RasteriseFor(float pixelScale) {
  if (pixelScale <= 0) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * pixelScale)));
  RectTransform* rt = rectTransform();
  int wrap = 0;
  if (_wrap && rt) wrap = std::max(1, static_cast<int>(rt->Size().x * pixelScale));
  const bool fitting = _bestFitMinSize > 0 && rt;
  const Vector2 box = fitting ? rt->Size() * pixelScale : Vector2{};
  if (!_textDirty && pixelSize == _rasterPixelSize && wrap == _rasterWrap && pixelScale == _rasterScale &&
      box == _rasterBox)
    return;
  if (fitting) RasteriseToFit(pixelSize, wrap, pixelScale, box);
  else Rasterise(pixelSize, wrap, pixelScale);
  // The size asked for is remembered, not the fitted one, so an unchanged label is not fitted again.
  _rasterPixelSize = pixelSize;
  _rasterBox = box;
}

void Label::BuildGeometry(std::vector<UiQuad>& out, const Rect& rect, float pixelScale) {
  RasteriseFor(pixelScale);
  if (!_hasPixels) return;
  // The text keeps its rasterised size in the element's own units; the transform then scales it with
  // the rect, so a popping panel's text grows with it and is rasterised only once.
  const float w = _renderedSize.x, h = _renderedSize.y;
  float x = rect.x, y = rect.YMax() - h;
  switch (_alignment) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
      x = rect.x + (rect.width - w) / 2; break;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
      x = rect.XMax() - w; break;
    default: break;
  }
  switch (_alignment) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight:
      y = rect.y + (rect.height - h) / 2; break;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight:
      y = rect.y; break;
    default: break;
  }
  UiQuad q;
  q.position[0] = {x, y};
  q.position[1] = {x, y + h};
  q.position[2] = {x + w, y + h};
  q.position[3] = {x + w, y};
  q.uv[0] = {0, 1};
  q.uv[1] = {0, 0};
  q.uv[2] = {1, 0};
  q.uv[3] = {1, 1};
  out.push_back(q);
}

Vector2 Label::PreferredSize() const {
  const int px = std::max(1, static_cast<int>(std::lround(_fontSize)));
  TTF_Font* font = FontAt(px, 0);
  if (!font || _text.empty()) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  std::string line;
  while (start <= _text.size()) {
    size_t end = _text.find('\n', start);
    line.assign(_text, start, end == std::string::npos ? std::string::npos : end - start);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

}  // namespace Platform
