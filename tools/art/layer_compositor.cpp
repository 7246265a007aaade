/*
 * Draws the layers of a JSON layout onto one enlarged canvas and shrinks the result. Compose sets
 * _supersample and, when the layout has one, _view, then calls DrawLayer for each layer in order,
 * so later layers cover earlier ones. DrawLayer scales the layout's lengths by _supersample and
 * passes the work to Image::DrawImage or DrawBoardArea. Project turns board positions into canvas
 * positions, and DrawBoardArea runs the same formula backwards for each row. Pictures are loaded
 * once per compositor and kept in _pictures.
 */
#include "tools/art/layer_compositor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kovo::Tools::Art {

namespace {

Rgba TintOf(const nlohmann::json& layer) {
  Rgba tint = layer.contains("tint") ? ParseColor(layer["tint"].get<std::string>()) : Rgba{1, 1, 1, 1};
  // The "alpha" key multiplies the tint's own alpha: "#FFFFFF80" with 0.5 ends at about 0.25.
  tint.a *= layer.value("alpha", 1.0f);
  return tint;
}

}  // namespace

LayerCompositor::LayerCompositor(std::string root) : _root(std::move(root)) {}

// Loads a picture on first use and keeps it under the name as the layout spells it. The returned
// reference stays valid while more pictures are added, because std::map does not move its
// elements. A failed load throws before anything is stored.
const Image& LayerCompositor::Picture(const std::string& file) {
  auto found = _pictures.find(file);
  if (found != _pictures.end()) return found->second;
  const std::string path = file.starts_with("/") ? file : _root + "/" + file;
  return _pictures.emplace(file, Image::Load(path)).first->second;
}

// At depth 0 the scale is 1 and y is bottomY; as depth grows the scale nears 0 and y nears
// horizonY. With a cameraDistance of 100, a point at depth 100 has scale 0.5 and lies halfway
// between the two. depth must stay above -cameraDistance.
LayerCompositor::Projected LayerCompositor::Project(float boardX, float depth) const {
  const float scale = _view.cameraDistance / (_view.cameraDistance + depth);
  return {_view.centerX + boardX * scale, _view.horizonY + (_view.bottomY - _view.horizonY) * scale, scale};
}

// Fills the strip from x0 to x1 between two depths, row by row. Each canvas row has one depth, so
// scale, depth, both edges and the texture row are worked out once per row, and only the column
// varies inside.
void LayerCompositor::DrawBoardArea(Image& canvas, const Image& texture, float x0, float x1, float near, float far,
                                    float tileLength, Rgba tint) {
  const Projected top = Project(0, far);
  const Projected bottom = Project(0, near);
  const int firstRow = std::max(0, static_cast<int>(std::floor(top.y)));
  const int lastRow = std::min(canvas.Height(), static_cast<int>(std::ceil(bottom.y)));
  const float span = _view.bottomY - _view.horizonY;
  for (int py = firstRow; py < lastRow; ++py) {
    const float cy = static_cast<float>(py) + 0.5f;
    const float scale = (cy - _view.horizonY) / span;
    // Rows at or above the horizon match no depth, and a scale of 0 would divide by zero below.
    if (scale <= 0) continue;
    // Project solved for depth: scale 0.5 with cameraDistance 100 gives 100 / 0.5 - 100 = 100.
    const float depth = _view.cameraDistance / scale - _view.cameraDistance;
    if (depth < near || depth > far) continue;
    const float left = _view.centerX + x0 * scale;
    const float right = _view.centerX + x1 * scale;
    const int firstCol = std::max(0, static_cast<int>(std::floor(left)));
    const int lastCol = std::min(canvas.Width(), static_cast<int>(std::ceil(right)));
    // The texture repeats along the board; far rows shrink, so the texture is read at the depth of the row.
    const float v = std::fmod(depth / tileLength, 1.0f);
    // The flip puts the texture's bottom row at the near end of each tile. Vertical wrapping in
    // Sample then blends the last row into the first, so tiles join without a seam.
    const float texY = (1.0f - v) * static_cast<float>(texture.Height());
    for (int px = firstCol; px < lastCol; ++px) {
      const float cover = std::clamp(std::min(static_cast<float>(px) + 1 - left, right - static_cast<float>(px)), 0.0f, 1.0f);
      const float cx = static_cast<float>(px) + 0.5f;
      const float boardX = (cx - _view.centerX) / scale;
      const float u = (boardX - x0) / (x1 - x0);
      Rgba s = texture.Sample(u * static_cast<float>(texture.Width()), texY, false, true);
      const float k = tint.a * cover;
      canvas.Blend(px, py, {s.r * tint.r * k, s.g * tint.g * k, s.b * tint.b * k, s.a * k});
    }
  }
}

void LayerCompositor::DrawLayer(Image& canvas, const nlohmann::json& layer) {
  const float k = _supersample;
  const std::string type = layer.at("type").get<std::string>();
  if (type == "image") {
    const Image& loaded = Picture(layer.at("file"));
    const Image trimmed = layer.value("trim", false) ? loaded.Trimmed() : Image();
    // Trimmed stays empty unless "trim" is set, so emptiness picks the source. Both pictures must
    // outlive this reference.
    const Image& source = trimmed.Empty() ? loaded : trimmed;
    float x = layer.at("x").get<float>() * k;
    float y = layer.at("y").get<float>() * k;
    float w = layer.at("w").get<float>() * k;
    float h = layer.at("h").get<float>() * k;
    // "squeeze" keeps the picture's own size, narrowed to the box when wider and shrunk when taller, centred.
    if (layer.value("fit", std::string("stretch")) == "squeeze") {
      // In a 100 x 50 box, a 300 x 100 picture gets scale 0.5 and would be 150 wide, so it is
      // narrowed to 100 x 50. A 40 x 20 picture keeps its size and moves by 30 and 15 to the
      // centre.
      const float scale = std::min(1.0f, h / static_cast<float>(source.Height()));
      const float fitW = std::min(w, static_cast<float>(source.Width()) * scale);
      const float fitH = static_cast<float>(source.Height()) * scale;
      x += (w - fitW) / 2;
      y += (h - fitH) / 2;
      w = fitW;
      h = fitH;
    }
    // "fill" shows the left share of the picture, as a horizontally filled bar does.
    const float fill = std::clamp(layer.value("fill", 1.0f), 0.0f, 1.0f);
    if (fill < 1) {
      // Cropping the source and the target width by the same share keeps the picture from being
      // squashed: at 0.25 a source 200 wide shows its first 50 columns in a quarter of w. At 0 the
      // crop is empty and DrawImage draws nothing.
      const Image shown =
          source.Cropped(0, 0, static_cast<int>(static_cast<float>(source.Width()) * fill), source.Height());
      canvas.DrawImage(shown, x, y, w * fill, h, TintOf(layer));
    } else {
      canvas.DrawImage(source, x, y, w, h, TintOf(layer));
    }
  } else if (type == "board") {
    DrawBoardArea(canvas, Picture(layer.at("file")), -_view.halfWidth, _view.halfWidth, layer.value("near", 0.0f) * k,
                  layer.at("far").get<float>() * k, layer.at("tileLength").get<float>() * k, TintOf(layer));
  } else if (type == "boardStrip") {
    const float x = layer.at("x").get<float>() * k;
    const float half = layer.at("width").get<float>() * k / 2;
    DrawBoardArea(canvas, Picture(layer.at("file")), x - half, x + half, layer.value("near", 0.0f) * k,
                  layer.at("far").get<float>() * k, layer.at("tileLength").get<float>() * k, TintOf(layer));
  } else if (type == "boardLine") {
    const Projected p = Project(0, layer.at("depth").get<float>() * k);
    // The width follows the board at that depth, so a widthFactor of 1 reaches from edge to edge.
    const float w = 2 * _view.halfWidth * p.scale * layer.value("widthFactor", 1.0f);
    const float h = layer.at("height").get<float>() * k * p.scale;
    canvas.DrawImage(Picture(layer.at("file")), p.x - w / 2, p.y - h / 2, w, h, TintOf(layer));
  } else if (type == "boardSprite") {
    const Projected p = Project(layer.at("x").get<float>() * k, layer.at("depth").get<float>() * k);
    const float w = layer.at("size").get<float>() * k * p.scale;
    const float h = w * layer.value("squash", 1.0f);
    canvas.DrawImage(Picture(layer.at("file")), p.x - w / 2, p.y - h / 2, w, h, TintOf(layer));
  } else if (type == "text") {
    const Image text = _text.Render(layer.at("font").get<std::string>(), static_cast<int>(layer.at("size").get<float>() * k),
                                    layer.at("text").get<std::string>(), ParseColor(layer.value("color", std::string("#FFFFFF"))),
                                    static_cast<int>(layer.value("outline", 0.0f) * k));
    const float w = static_cast<float>(text.Width());
    const float h = static_cast<float>(text.Height());
    // The layout's x and y name the centre of the text, whose size is known only after rendering.
    const float x = layer.at("x").get<float>() * k - w / 2;
    const float y = layer.at("y").get<float>() * k - h / 2;
    canvas.DrawImage(text, x, y, w, h);
  } else {
    throw std::runtime_error("unknown layer type '" + type + "'");
  }
}

Image LayerCompositor::Compose(const nlohmann::json& layout) {
  // Must be set before any layer is drawn, as DrawLayer reads it. With 2, an 800 x 600 layout is
  // drawn at 1600 x 1200 and Reduced(2) brings it back to 800 x 600, which smooths the edges.
  _supersample = layout.value("supersample", 2.0f);
  const float k = _supersample;
  const int width = layout.at("width").get<int>();
  const int height = layout.at("height").get<int>();
  if (layout.contains("perspective")) {
    const auto& p = layout["perspective"];
    _view = {p.at("centerX").get<float>() * k, p.at("bottomY").get<float>() * k, p.at("horizonY").get<float>() * k,
             p.at("cameraDistance").get<float>() * k, p.at("halfWidth").get<float>() * k};
  }
  Image canvas(static_cast<int>(static_cast<float>(width) * k), static_cast<int>(static_cast<float>(height) * k));
  const auto& layers = layout.at("layers");
  for (size_t i = 0; i < layers.size(); ++i) {
    try {
      DrawLayer(canvas, layers[i]);
    } catch (const std::exception& e) {
      // Puts the zero-based layer index in front of any error, including a missing key or a wrong
      // JSON type.
      throw std::runtime_error("layer " + std::to_string(i) + ": " + e.what());
    }
  }
  const int factor = static_cast<int>(k);
  return factor > 1 ? canvas.Reduced(factor) : canvas;
}

}  // namespace Kovo::Tools::Art
