#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Area covered by the quads (triangles drawn as quads with a repeated corner count once).
float Area(const std::vector<UiQuad>& quads) {
  float total = 0;
  for (const UiQuad& q : quads) {
    float twice = 0;
    for (size_t i = 0; i < 4; ++i) {
      const Vector2 a = q.position[i], b = q.position[(i + 1) % 4];
      // Shoelace sum, twice the signed area. An edge between two equal corners adds zero, which is
      // why a repeated corner does no harm. The full 200 by 100 rect gives 40000, halved to 20000.
      twice += a.x * b.y - b.x * a.y;
    }
    // Taking the absolute value per quad makes the winding irrelevant and lets overlapping quads
    // add up, so overlap shows as too much area.
    total += std::fabs(twice) / 2;
  }
  return total;
}

class ImageGeometryTest : public testing::Test {
 protected:
  // Declared before the image because members are initialised in this order, so the world exists
  // when MakeImage creates its object.
  World world;
  Image& image = MakeImage();
  static Image& MakeImage() {
    GameObject& object = GameObject::Create("image");
    auto& rt = object.AddComponent<RectTransform>();
    // With both anchors in one point the size delta is the size itself, and the zero pivot puts
    // the lower-left corner at the origin.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({200, 100});
    auto& img = object.AddComponent<Image>();
    img.SetType(Image::Type::Filled);
    return img;
  }
};

struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  // Expected share of the rect, equal to the amount in every row below, whatever the method,
  // origin or direction.
  float areaFraction;
};

TEST_F(ImageGeometryTest, FilledImagesCoverTheirFillAmount) {
  using M = Image::FillMethod;
  const FillCase cases[] = {
      {M::Horizontal, 0, true, 0.25f, 0.25f}, {M::Horizontal, 1, true, 0.6f, 0.6f},
      {M::Vertical, 0, true, 0.3f, 0.3f},     {M::Vertical, 1, true, 1.0f, 1.0f},
      {M::Radial360, 0, true, 0.25f, 0.25f},  {M::Radial360, 2, false, 0.5f, 0.5f},
      {M::Radial360, 1, true, 0.75f, 0.75f},  {M::Radial360, 3, false, 0.125f, 0.125f},
      {M::Radial180, 0, true, 0.5f, 0.5f},    {M::Radial180, 1, false, 1.0f, 1.0f},
      {M::Radial90, 0, true, 0.5f, 0.5f},     {M::Radial90, 2, false, 0.5f, 0.5f},
      {M::Radial360, 0, true, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    // Sweeps are cut in the rect's own fractions, so the covered share is the same for any proportions.
    const auto& quads = image.Geometry(1);
    // 20000 is the full area of 200 by 100, so an amount of 0.25 should cover about 5000.
    EXPECT_NEAR(Area(quads) / 20000.0f, c.areaFraction, 1e-3f);
    // The area alone would not notice quads of the right size in the wrong place, so each corner
    // must also lie within the rect.
    for (const UiQuad& q : quads)
      for (const Vector2& p : q.position) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 200 + 1e-3f);
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, 100 + 1e-3f);
      }
  }
}

TEST_F(ImageGeometryTest, ARadialFillStartsAtItsOriginAndTurnsTheRightWay) {
  // In a square the quarter sweep fills exactly one quadrant around the centre (50,50).
  image.rectTransform()->SetSizeDelta({100, 100});
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillOrigin(2);  // top
  image.SetFillClockwise(true);
  image.SetFillAmount(0.25f);
  // Clockwise from the top the first quarter is the upper-right one.
  for (const UiQuad& q : image.Geometry(1))
    for (const Vector2& p : q.position) {
      EXPECT_GE(p.x, 50 - 1e-3f);
      EXPECT_GE(p.y, 50 - 1e-3f);
    }
  image.SetFillClockwise(false);
  // Turning the other way, the same quarter must lie left of the centre line.
  for (const UiQuad& q : image.Geometry(1))
    for (const Vector2& p : q.position) EXPECT_LE(p.x, 50 + 1e-3f);
}

TEST_F(ImageGeometryTest, GeometryIsRebuiltOnlyWhenSomethingChanged) {
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillAmount(0.5f);
  // Builds once so that the setup changes above are already used up when the counter is read.
  image.Geometry(1);
  const auto rebuilds = image.RebuildCount();
  image.Geometry(1);
  image.SetColor(Color(1, 0, 0, 0.5f));  // colour is applied when drawing
  // Setting the value it already has must not count as a change.
  image.SetFillAmount(0.5f);
  image.Geometry(2);                     // images do not depend on the output scale
  EXPECT_EQ(image.RebuildCount(), rebuilds);
  image.SetFillAmount(0.7f);
  image.Geometry(1);
  EXPECT_EQ(image.RebuildCount(), rebuilds + 1);
  // Moving the rect counts as a change too, even though its size stays the same.
  image.rectTransform()->SetAnchoredPosition({5, 0});
  image.Geometry(1);
  EXPECT_EQ(image.RebuildCount(), rebuilds + 2);
}

TEST_F(ImageGeometryTest, SlicedSpritesKeepTheirCornersAndNativeSizeFollowsPixelsPerUnit) {
  auto texture = Texture::Solid(40, 20, SDL_Color{255, 255, 255, 255}, "panel");
  auto sprite = Sprite::Create(texture, SDL_Rect{0, 0, 40, 20}, {0.5f, 0.5f}, 50);
  sprite->SetBorder({4, 2, 4, 2});
  image.SetSprite(sprite);
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->Size(), (Vector2{80, 40}));  // 100 / 50 canvas units per pixel

  image.SetType(Image::Type::Sliced);
  image.rectTransform()->SetSizeDelta({300, 100});
  const auto& quads = image.Geometry(1);
  ASSERT_EQ(quads.size(), 9u);
  // Bottom-left corner: 8 x 4 canvas units (4 x 2 pixels at 2 units per pixel), the whole corner of the texture.
  EXPECT_EQ(quads[0].position[0], (Vector2{0, 0}));
  EXPECT_EQ(quads[0].position[2], (Vector2{8, 4}));
  EXPECT_FLOAT_EQ(quads[0].uv[2].x, 0.1f);
  EXPECT_FLOAT_EQ(quads[0].uv[2].y, 0.9f);
  EXPECT_EQ(quads[8].position[2], (Vector2{300, 100}));
  EXPECT_NEAR(Area(quads), 30000, 1e-2f);

  // Smaller than its borders: they shrink to fit instead of overlapping.
  image.rectTransform()->SetSizeDelta({8, 2});
  EXPECT_NEAR(Area(image.Geometry(1)), 16, 1e-3f);

  // Under a parent at half scale the whole panel, borders too, is drawn at half size about the pivot.
  image.rectTransform()->SetSizeDelta({300, 100});
  GameObject& parent = GameObject::Create("parent");
  auto& parentRect = parent.AddComponent<RectTransform>();
  parentRect.SetAnchors({0, 0}, {0, 0});
  parentRect.SetPivot({0, 0});
  parentRect.SetSizeDelta({1000, 1000});
  parent.transform().localScale = {0.5f, 0.5f, 1};
  image.transform().SetParent(&parent.transform());
  const auto& half = image.Geometry(1);
  ASSERT_EQ(half.size(), 9u);
  EXPECT_EQ(half[0].position[2], (Vector2{4, 2}));
  EXPECT_EQ(half[8].position[2], (Vector2{150, 50}));
  EXPECT_NEAR(Area(half), 7500, 1e-2f);
  parent.transform().localScale = {0, 0.5f, 1};
  EXPECT_TRUE(image.Geometry(1).empty());
}

TEST_F(ImageGeometryTest, PreserveAspectCentresTheSpriteInTheRect) {
  auto sprite = Sprite::FromTexture(Texture::Solid(10, 10, SDL_Color{255, 0, 0, 255}, "square"));
  image.SetSprite(sprite);
  image.SetType(Image::Type::Simple);
  image.SetPreserveAspect(true);
  const auto& quads = image.Geometry(1);  // 200 x 100 rect
  ASSERT_EQ(quads.size(), 1u);
  // The square sprite is limited by the height of 100, which leaves (200 - 100) / 2 = 50 units
  // free on each side.
  EXPECT_EQ(quads[0].position[0], (Vector2{50, 0}));
  EXPECT_EQ(quads[0].position[2], (Vector2{150, 100}));
}

}  // namespace
}  // namespace Platform
