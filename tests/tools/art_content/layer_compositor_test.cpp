/*
 * Tests the layer compositor by composing small JSON layouts and measuring where the visible
 * pixels end up. The fixture saves one picture, an opaque bar with wide transparent margins, and
 * the layouts refer to it by file name relative to the folder given to the compositor. The
 * placement tests reduce the result to a bounding box, so they check position and size but not
 * colour. The error test looks at the exceptions thrown for layers that cannot be drawn.
 */
#include "tools/art/layer_compositor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Kovo::Tools::Art {
namespace {

namespace fs = std::filesystem;

// Bounds of the pixels with visible alpha: left, top, right, bottom (inclusive).
std::array<int, 4> Bounds(const Image& image) {
  // The box starts inside out so that the first visible pixel sets all four sides. With no visible
  // pixel it stays {width, height, -1, -1}.
  std::array<int, 4> b = {image.Width(), image.Height(), -1, -1};
  uint8_t p[4];
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      image.GetPixel8(x, y, p);
      // Pixels below half alpha do not count, so a faint soft edge does not widen the box.
      if (p[3] < 128) continue;
      b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
  }
  return b;
}

class LayerCompositorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() /
           ("kovo_compositor_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(_dir);
    // A 100x20 opaque bar inside a 300x100 transparent picture.
    Image bar(300, 100);
    // The bar covers columns 100 to 199 and rows 40 to 59; the expected boxes below are worked out
    // from these numbers.
    for (int y = 40; y < 60; ++y) {
      for (int x = 100; x < 200; ++x) bar.Blend(x, y, {1, 1, 1, 1});
    }
    bar.Save((_dir / "bar.png").string());
  }
  void TearDown() override { fs::remove_all(_dir); }
  fs::path _dir;
};

TEST_F(LayerCompositorTest, TrimmedPicturesAreCentredAndNarrowedToTheirBox) {
  LayerCompositor compositor(_dir.string());
  // Only the width is squeezed: columns 10 to 69 are the 60 of the box, while the height stays 20
  // and starts at (50 - 20) / 2 = 15.
  const auto wide = compositor.Compose(nlohmann::json::parse(R"({"width": 200, "height": 50, "supersample": 1,
      "layers": [{"type": "image", "file": "bar.png", "trim": true, "fit": "squeeze", "x": 10, "y": 0, "w": 60, "h": 50}]})"));
  // The 100-wide bar is narrowed to the 60-wide box and centred in its height.
  EXPECT_EQ(Bounds(wide), (std::array<int, 4>{10, 15, 69, 34}));

  // The left edge is (200 - 100) / 2 = 50; a fit that also enlarged would fill the box from 0 to
  // 199.
  const auto narrow = compositor.Compose(nlohmann::json::parse(R"({"width": 200, "height": 50, "supersample": 1,
      "layers": [{"type": "image", "file": "bar.png", "trim": true, "fit": "squeeze", "x": 0, "y": 0, "w": 200, "h": 50}]})"));
  // Room to spare: the bar keeps its own size, centred.
  EXPECT_EQ(Bounds(narrow), (std::array<int, 4>{50, 15, 149, 34}));
}

TEST_F(LayerCompositorTest, FillShowsTheLeftShareOfABar) {
  LayerCompositor compositor(_dir.string());
  const auto half = compositor.Compose(nlohmann::json::parse(R"({"width": 300, "height": 100, "supersample": 1,
      "layers": [{"type": "image", "file": "bar.png", "x": 0, "y": 0, "w": 300, "h": 100, "fill": 0.5}]})"));
  // The share is taken of the whole 300-wide layer, margins included: 0.5 * 300 = 150, so the bar
  // is cut after column 149.
  EXPECT_EQ(Bounds(half), (std::array<int, 4>{100, 40, 149, 59}));
}

TEST_F(LayerCompositorTest, NamesTheLayerThatCannotBeDrawn) {
  LayerCompositor compositor(_dir.string());
  try {
    compositor.Compose(nlohmann::json::parse(R"({"width": 10, "height": 10,
        "layers": [{"type": "image", "file": "bar.png", "x": 0, "y": 0, "w": 10, "h": 10}, {"type": "hologram"}]})"));
    // FAIL returns from the test without throwing, so the handler below cannot swallow it.
    FAIL() << "an unknown layer type must be reported";
  } catch (const std::runtime_error& e) {
    // Layers are counted from 0: the drawable bar is layer 0 and the unknown type is layer 1.
    EXPECT_NE(std::string(e.what()).find("layer 1"), std::string::npos) << e.what();
  }
  EXPECT_THROW(compositor.Compose(nlohmann::json::parse(R"({"width": 10, "height": 10,
      "layers": [{"type": "image", "file": "absent.png", "x": 0, "y": 0, "w": 10, "h": 10}]})")), std::runtime_error);
}

}  // namespace
}  // namespace Kovo::Tools::Art
