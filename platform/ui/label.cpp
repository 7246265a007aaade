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

void Label::RasteriseToFit(int pixelSize, int wrapPixels, float pixelScale, Vector2 box) {
  const int floor = std::max(1, static_cast<int>(std::lround(_bestFitMinSize * pixelScale)));
  Rasterise(pixelSize, wrapPixels, pixelScale);
  // Each try starts from the size the last one's overflow suggests, so a text a little too long costs one or
  // two more rasterisations, and only when it changes.
  while (_hasPixels && pixelSize > floor) {
    const float w = _renderedSize.x * pixelScale, h = _renderedSize.y * pixelScale;
    if (w <= box.x + 0.5f && h <= box.y + 0.5f) return;
    const float shrink = std::min(w > box.x ? box.x / w : 1.0f, h > box.y ? std::sqrt(box.y / h) : 1.0f);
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
