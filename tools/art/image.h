#pragma once
// An RGBA picture in memory for the content tools: PNG load and save, bilinear sampling, compositing.
#include <cstdint>
#include <string>
#include <vector>

namespace Kovo::Tools::Art {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Parses "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument on anything else.
Rgba ParseColor(const std::string& text);

class Image {
 public:
  Image() = default;
  // A transparent picture of the given size.
  Image(int width, int height);

  // Reads a PNG (or any format SDL_image knows); throws std::runtime_error with the reason on failure.
  static Image Load(const std::string& path);
  // Writes a PNG; throws std::runtime_error on failure.
  void Save(const std::string& path) const;

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }

  // The pixel at (x, y) with straight alpha, 8 bits per channel in r, g, b, a order.
  void GetPixel8(int x, int y, uint8_t out[4]) const;
  // Premultiplied pixel at (x, y); coordinates must be inside.
  Rgba Premultiplied(int x, int y) const;

  // Bilinear premultiplied sample at pixel coordinates (pixel centres at +0.5); wraps or clamps per axis.
  Rgba Sample(float x, float y, bool wrapX, bool wrapY) const;
  // Draws `src premultiplied-over` this picture at (x, y).
  void Blend(int x, int y, Rgba premultipliedSource);

  // Fills every pixel with a colour (straight alpha).
  void Fill(Rgba color);
  // Fills with a checkerboard of two colours, so transparency shows in a preview.
  void FillChecker(int cell, Rgba first, Rgba second);
  // Draws `src` scaled into the rectangle (x, y, w, h), multiplied by `tint` (straight alpha).
  void DrawImage(const Image& src, float x, float y, float w, float h, Rgba tint = {1, 1, 1, 1});
  // The part of this picture inside the rectangle (x, y, w, h), clipped to the picture.
  Image Cropped(int x, int y, int w, int h) const;
  // The smallest picture holding every pixel that is not fully transparent (the whole picture when all are).
  Image Trimmed() const;
  // This picture shrunk by a whole factor with a box filter (good for large reductions).
  Image Reduced(int factor) const;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<float> _pixels;  // premultiplied r, g, b, a per pixel
};

}  // namespace Kovo::Tools::Art
