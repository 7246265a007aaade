#pragma once
// Builds a picture from a layout document: flat pictures, a fretboard seen in perspective with strings,
// frets, lines and sprites placed on it, and text. Used for the skin previews.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/art/image.h"
#include "tools/art/text_renderer.h"

namespace Kovo::Tools::Art {

class LayerCompositor {
 public:
  // Files named by the layout are read relative to `root`.
  explicit LayerCompositor(std::string root);

  // Draws every layer of `layout` in order; throws std::runtime_error naming the layer on a bad layout.
  Image Compose(const nlohmann::json& layout);

 private:
  // Where a point of the board (x across, depth along) lands on the picture, and its scale there.
  struct Projected {
    float x, y, scale;
  };
  struct Perspective {
    float centerX = 0, bottomY = 0, horizonY = 0, cameraDistance = 1, halfWidth = 1;
  };

  const Image& Picture(const std::string& file);
  Projected Project(float boardX, float depth) const;
  void DrawBoardArea(Image& canvas, const Image& texture, float x0, float x1, float near, float far, float tileLength,
                     Rgba tint);
  void DrawLayer(Image& canvas, const nlohmann::json& layer);

  std::string _root;
  std::map<std::string, Image> _pictures;
  Perspective _view;
  float _supersample = 2;
  TextRenderer _text;
};

}  // namespace Kovo::Tools::Art
