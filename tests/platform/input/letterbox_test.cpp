#include "platform/input/letterbox.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

struct FitCase {
  int windowWidth, windowHeight;
  float x, y, width, height;
};

TEST(Letterbox, FitsThePortraitCanvasCentredWithBars) {
  const FitCase cases[] = {
      {540, 960, 0, 0, 540, 960},       // exact aspect: no bars
      {1920, 1080, 656, 0, 608, 1080},  // landscape: bars left and right
      {1080, 2400, 0, 240, 1080, 1920}, // taller phone: bars above and below
      {1000, 1000, 218, 0, 563, 1000},  // square: 562.5 wide rounds to 563
  };
  for (const auto& c : cases) {
    Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
    EXPECT_FLOAT_EQ(box.width, c.width);
    EXPECT_FLOAT_EQ(box.height, c.height);
  }
}

struct MapCase {
  int windowWidth, windowHeight;
  Vector2 window, canvas;
};

TEST(Letterbox, MapsWindowPointsToCanvasUnitsWithYUp) {
  const MapCase cases[] = {
      {540, 960, {0, 0}, {0, 1920}},           // top-left of the window is the canvas's top-left
      {540, 960, {540, 960}, {1080, 0}},       // bottom-right
      {540, 960, {270, 480}, {540, 960}},      // centre
      {1920, 1080, {656, 1080}, {0, 0}},       // bottom-left corner of the pillarboxed canvas
      {1920, 1080, {960, 540}, {540, 960}},    // window centre is canvas centre
      {1920, 1080, {100, 540}, {-987.6316f, 960}},  // on the left bar: outside the canvas
      {1080, 2400, {540, 240}, {540, 1920}},   // top edge below the upper bar
  };
  for (const auto& c : cases) {
    Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
    Vector2 p = box.ToCanvas(c.window);
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " at " << c.window.x << "," << c.window.y);
    EXPECT_NEAR(p.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(p.y, c.canvas.y, 0.01f);
    Vector2 back = box.ToWindow(p);
    EXPECT_NEAR(back.x, c.window.x, 0.01f);
    EXPECT_NEAR(back.y, c.window.y, 0.01f);
  }
}

TEST(Letterbox, AnEmptyWindowMapsEverythingOffCanvas) {
  Letterbox box = Letterbox::Fit(0, 0);
  EXPECT_EQ(box.width, 0);
  Vector2 p = box.ToCanvas({10, 10});
  EXPECT_LT(p.x, 0);
}

}  // namespace
}  // namespace Platform
