#pragma once
// Text in a TrueType font, laid into its rect by alignment, optionally wrapped at the rect's width. The
// text is rasterised at the output's resolution for its unscaled size into a texture that is made again
// only when the text, font, size, wrap width or alignment change; its quad then follows the transform
// like any graphic's (an animated scale costs one quad a frame, not a texture), and colour and alpha are
// applied when drawing. At scale 1 the quad lands on whole pixels, so the text is drawn texel for pixel.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace Platform {

class Label : public Graphic {
 public:
  Label();
  ~Label() override;

  const std::string& Text() const { return _text; }
  void SetText(std::string_view text);
  const std::shared_ptr<Font>& GetFont() const { return _font; }
  // A null font falls back to the default font.
  void SetFont(std::shared_ptr<Font> font);
  // Size in canvas units (the font's pixel size at the 1080-wide reference).
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment);
  // Wrap lines at the rect's width; otherwise only line breaks in the text start new lines.
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap);
  // Best fit: a text whose ink would reach past its rect is drawn at the largest size down to `minSize`
  // (canvas units) at which it fits, so a longer translation stays inside the box it was laid out for; below that it stays at
  // minSize. 0 (the default) turns it off. The fitting runs only when the text is rasterised.
  float BestFitMinSize() const { return _bestFitMinSize; }
  void SetBestFitMinSize(float minSize);
  // The size (canvas units) the text was last rasterised at: FontSize(), or smaller after a best fit.
  float RenderedFontSize() const { return _renderedFontSize; }

  // Size of the text in canvas units at the reference resolution, unwrapped (line breaks counted).
  Vector2 PreferredSize() const;
  // Size in the element's own units (canvas units at scale 1) of the text as last rasterised.
  Vector2 RenderedSize() const { return _renderedSize; }
  // Number of times the text was rasterised (it must not grow on idle frames).
  std::uint64_t RasterCount() const { return _rasterCount; }

  // Rasterises now for an output scale, as drawing would (tools and tests use it without a canvas).
  void RasteriseFor(float pixelScale);

 protected:
  void BuildGeometry(std::vector<UiQuad>& out, const Rect& rect, float pixelScale) override;
  bool DependsOnPixelScale() const override { return true; }
  bool SnapsToPixels() const override { return true; }
  // Makes the text's pixels: white text (tinted when drawn) for a plain label. Null for no text or failure.
  virtual SDL_Surface* RenderText(int pixelSize, int wrapPixels, float pixelScale);
  // Asks for the text to be rasterised again before the next draw.
  void SetTextDirty();
  TTF_Font* FontAt(int pixelSize, int outline) const;
  int WrappedAlign() const;

 private:
  void Rasterise(int pixelSize, int wrapPixels, float pixelScale);
  // Rasterises at the largest pixel size from `pixelSize` down whose ink fits `box` (pixels), or at the floor.
  void RasteriseToFit(int pixelSize, int wrapPixels, float pixelScale, Vector2 box);
  // 1 when the ink of the text as rasterised lies inside `box` (pixels); otherwise about the share of its
  // size at which it would.
  float FitShrink(Vector2 box) const;

  std::string _text;
  std::shared_ptr<Font> _font;
  float _fontSize = 40;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  float _bestFitMinSize = 0;

  bool _textDirty = true;
  int _rasterPixelSize = 0;  // the size asked for, before any best fit
  Vector2 _rasterBox{};      // the rect it was fitted to, in pixels
  float _renderedFontSize = 0;
  int _rasterWrap = -1;
  float _rasterScale = 0;
  Vector2 _renderedSize{};
  std::uint64_t _rasterCount = 0;
  std::shared_ptr<Texture> _textTexture;
  bool _hasPixels = false;
};

}  // namespace Platform
