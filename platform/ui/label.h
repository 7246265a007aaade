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
  // Shrink the text so that it stays inside its rect: a single line until what is drawn of it (outline and
  // shadow included) is inside the rect (the font's line height holds room above and below the letters, so
  // a line may stand taller than a low rect as long as its letters do not); several lines until they are
  // no wider and no taller than the rect (their outline and shadow may reach past it); no word of a wrapped
  // text broken. A longer translation or a larger number stays inside its box. The fitting runs only when
  // the text is rasterised.
  bool FitToRect() const { return _fitToRect; }
  void SetFitToRect(bool fit);
  // The smallest share of FontSize fitting may shrink to (default a quarter); a text that needs less stays
  // at that size, past its box, rather than become unreadable.
  static constexpr float kDefaultSmallestFitShare = 0.25f;
  float SmallestFitShare() const { return _smallestFitShare; }
  void SetSmallestFitShare(float share);

  // Size of the text in canvas units at the reference resolution, unwrapped (line breaks counted).
  Vector2 PreferredSize() const;
  // The size the text was last rasterised at, in canvas units: FontSize, or less where it was shrunk to fit.
  float RenderedFontSize() const { return _rasterScale > 0 ? static_cast<float>(_fittedPixelSize) / _rasterScale : _fontSize; }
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
  // What the text's dressing (outline, shadow) adds to its size at an output scale, in canvas units: a
  // wrapped text may be as wide as its rect plus this, and fitting leaves it out.
  virtual Vector2 DecorationSize(float /*pixelScale*/) const { return {}; }
  // Asks for the text to be rasterised again before the next draw.
  void SetTextDirty();
  TTF_Font* FontAt(int pixelSize, int outline) const;
  int WrappedAlign() const;

 private:
  void Rasterise(int pixelSize, int wrapPixels, float pixelScale);
  // Rasterises again at smaller sizes while the text overflows `box` (own units).
  void ShrinkToFit(Vector2 box, int wrapPixels, float pixelScale);
  // Width in pixels of the text's widest word at a pixel size.
  int WidestWord(int pixelSize) const;
  // How far (pixels, both sides added) what is drawn of the text as rasterised reaches past a box of
  // `box` pixels it is placed in by the alignment; 0 where it does not or nothing is drawn.
  Vector2 InkOverflow(Vector2 box) const;

  std::string _text;
  std::shared_ptr<Font> _font;
  float _fontSize = 40;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  bool _fitToRect = false;
  float _smallestFitShare = kDefaultSmallestFitShare;

  bool _textDirty = true;
  int _rasterPixelSize = 0;
  int _rasterWrap = -1;
  int _fittedPixelSize = 0;  // the pixel size of the pixels shown: _rasterPixelSize, or smaller to fit
  Vector2 _rasterBox{-1, -1};  // the rect the text was fitted to
  float _rasterScale = 0;
  Vector2 _renderedSize{};
  std::uint64_t _rasterCount = 0;
  std::shared_ptr<Texture> _textTexture;
  bool _hasPixels = false;
};

}  // namespace Platform
