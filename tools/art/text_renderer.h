#pragma once
// Renders a line of text with a TrueType font into a picture, optionally with a dark outline.
#include <string>

#include "tools/art/image.h"

namespace Kovo::Tools::Art {

class TextRenderer {
 public:
  // Starts SDL_ttf for the lifetime of this object; throws std::runtime_error when it cannot.
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The text in `color`, with an outline of `outline` pixels in `outlineColor` when outline > 0.
  // Throws std::runtime_error when the font cannot be opened or the text cannot be drawn.
  Image Render(const std::string& fontPath, int pixelSize, const std::string& utf8, Rgba color, int outline = 0,
               Rgba outlineColor = {0, 0, 0, 1}) const;
};

}  // namespace Kovo::Tools::Art
