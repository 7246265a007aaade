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

void Label::SetFitToRect(bool fit) {
  if (fit == _fitToRect) return;
  _fitToRect = fit;
  SetTextDirty();
}

void Label::SetSmallestFitShare(float share) {
  share = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : kDefaultSmallestFitShare;
  if (share == _smallestFitShare) return;
  _smallestFitShare = share;
  SetTextDirty();
}

void Label::SetTextDirty() {
  _textDirty = true;
  SetGeometryDirty();
}

TTF_Font* Label::FontAt(int pixelSize, int outline) const {
  return _font ? FontCache::Get(_font->Path(), pixelSize, outline) : nullptr;
}

// Aligns the lines against each other inside the texture; BuildGeometry places the whole block in
// the rect.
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

// The scale goes unused because pixelSize already includes it; RichLabel's override needs it for
// outline and shadow lengths.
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
  _fittedPixelSize = pixelSize;
  _rasterWrap = wrapPixels;
  _rasterScale = pixelScale;
  _hasPixels = false;
  _renderedSize = {};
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

int Label::WidestWord(int pixelSize) const {
  TTF_Font* font = FontAt(pixelSize, 0);
  if (!font) return 0;
  int widest = 0;
  std::string word;
  for (size_t start = 0; start < _text.size();) {
    const size_t end = std::min(_text.find_first_of(" \n", start), _text.size());
    word.assign(_text, start, end - start);
    int w = 0, h = 0;
    if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    start = end + 1;
  }
  return widest;
}

Vector2 Label::InkOverflow(Vector2 box) const {
  SDL_Surface* surface = _textTexture ? _textTexture->Surface() : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return {};
  const Uint32 mask = surface->format->Amask;
  // A pixel counts as drawn from an eighth of full coverage: antialiasing fringes do not.
  const Uint32 visible = (mask >> surface->format->Ashift) / 8 << surface->format->Ashift;
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & mask) <= visible) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  SDL_UnlockSurface(surface);
  if (right < 0) return {};
  // Where the surface lands in the box (rows downwards), as BuildGeometry places it.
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
  return {std::max(0.0f, -(x + static_cast<float>(left))) + std::max(0.0f, x + static_cast<float>(right + 1) - box.x),
          std::max(0.0f, -(y + static_cast<float>(top))) + std::max(0.0f, y + static_cast<float>(bottom + 1) - box.y)};
}

void Label::ShrinkToFit(Vector2 box, int wrapPixels, float pixelScale) {
  if (box.x <= 0 || box.y <= 0) return;  // a rect not laid out yet holds nothing to fit to
  const float lettersWidth = box.x;
  const Vector2 boxPixels = box * pixelScale;
  // The letters of wrapped lines are fitted; their outline and shadow may reach past the rect, as wrapping
  // lets them.
  box = box + DecorationSize(pixelScale);
  const int requested = _rasterPixelSize;
  const int smallest = std::clamp(static_cast<int>(std::lround(static_cast<float>(requested) * _smallestFitShare)), 1,
                                  requested);
  int size = requested;
  // A few steps: each one scales by the overflow it sees, then the next checks the result, so a text a
  // little too long costs one or two more rasterisations, and only when it changes.
  for (int step = 0; step < 8 && _hasPixels && size > smallest; ++step) {
    TTF_Font* font = FontAt(size, 0);
    const float lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) / pixelScale : 0;
    const bool severalLines = lineHeight > 0 && _renderedSize.y > 1.5f * lineHeight;
    float scale = 1;
    if (severalLines) {
      if (_renderedSize.x > box.x) scale = box.x / _renderedSize.x;
      // Wrapped text loses lines as it shrinks, so its height falls with about the square of the size.
      if (_renderedSize.y > box.y) scale = std::min(scale, std::sqrt(box.y / _renderedSize.y));
    } else {
      // One line: what counts is what is drawn, dressing included, not the line's full height. The quad
      // lands on whole pixels, which may move it by half a pixel either way: it must fit with that margin.
      const Vector2 over = InkOverflow(boxPixels - Vector2{1, 1});
      if (over.x > 0) scale = boxPixels.x / (boxPixels.x + over.x);
      if (over.y > 0) scale = std::min(scale, boxPixels.y / (boxPixels.y + over.y));
    }
    // Wrapping breaks a word that is wider than the rect in the middle: shrink until the widest word fits.
    if (_wrap) {
      const float word = static_cast<float>(WidestWord(size)) / pixelScale;
      if (word > lettersWidth) scale = std::min(scale, lettersWidth / word);
    }
    if (scale >= 1) break;
    size = std::clamp(static_cast<int>(std::floor(static_cast<float>(size) * scale)), smallest, size - 1);
    Rasterise(size, wrapPixels, pixelScale);
  }
  _rasterPixelSize = requested;  // what was asked for, so an idle frame does not fit again
  _fittedPixelSize = size;
}

void Label::RasteriseFor(float pixelScale) {
  if (pixelScale <= 0) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * pixelScale)));
  RectTransform* rt = rectTransform();
  int wrap = 0;
  if (_wrap && rt) wrap = std::max(1, static_cast<int>(rt->Size().x * pixelScale));
  const Vector2 box = _fitToRect && rt ? rt->Size() : Vector2{-1, -1};
  if (_textDirty || pixelSize != _rasterPixelSize || wrap != _rasterWrap || pixelScale != _rasterScale ||
      box.x != _rasterBox.x || box.y != _rasterBox.y) {
    Rasterise(pixelSize, wrap, pixelScale);
    _rasterBox = box;
    if (_fitToRect) ShrinkToFit(box, wrap, pixelScale);
  }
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
  // The equality lets an empty last line count: "a\n" comes round with start 2, equal to its size,
  // and gives two lines.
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
