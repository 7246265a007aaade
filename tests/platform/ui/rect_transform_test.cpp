/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rect in canvas units,
 * with y growing upwards. Tests build a small parent and child hierarchy, set the layout inputs
 * and read WorldRect straight away, without running a frame, so results must be current on demand.
 * They also cover scale, change tracking through Revision, and resizing under stretched anchors.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // inside a parent rect of 400 x 200 at (100, 50)
};

TEST(RectTransform, AnchorsPivotSizeAndPositionGiveTheWorldRect) {
  // Size is the anchor span plus sizeDelta. The pivot picks a point in the span, anchoredPosition
  // shifts it, and the rect is placed with its own pivot there. For the off-centre pivot case, x
  // is 100 + 0.25 * 400 - 0.2 * 50 = 190 and y is 50 + 0.5 * 200 - 0.8 * 50 = 110. With 20 inset,
  // the width is 400 - 40 = 360 and x is 300 - 180 = 120.
  const LayoutCase cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, 0}, {250, 130, 100, 40}},
      {"centred, offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {10, -20}, {260, 110, 100, 40}},
      {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {50, 30}, {5, 5}, {105, 55, 50, 30}},
      {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {50, 30}, {0, 0}, {450, 220, 50, 30}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
      {"stretched with 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {120, 70, 360, 160}},
      {"stretched across the top, 30 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {100, 220, 400, 30}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
      {"pivot off-centre on a point anchor", {0.25f, 0.5f}, {0.25f, 0.5f}, {0.2f, 0.8f}, {50, 50}, {0, 0}, {190, 110, 50, 50}},
      {"anchored inside a span, pivot blends the span", {0.2f, 0}, {0.6f, 0}, {1, 0}, {0, 10}, {0, 0}, {180, 50, 160, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps objects of one case out of the next.
    World world;
    GameObject& parent = GameObject::Create("parent");
    auto& p = parent.AddComponent<RectTransform>();
    // With anchors and pivot at zero, the anchored position is simply the bottom-left corner,
    // which puts the parent at (100, 50).
    p.SetAnchors({0, 0}, {0, 0});
    p.SetPivot({0, 0});
    p.SetSizeDelta({400, 200});
    p.SetAnchoredPosition({100, 50});
    GameObject& child = GameObject::Create("child", &parent.transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    Rect r = rt.WorldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
}

TEST(RectTransform, RootsLayOutInTheReferenceCanvas) {
  World world;
  auto& rt = GameObject::Create("root").AddComponent<RectTransform>();
  rt.Stretch();
  EXPECT_EQ(rt.WorldRect(), (Rect{0, 0, 1080, 1920}));
  rt.SetAnchors({0.5f, 0}, {0.5f, 0});
  rt.SetPivot({0.5f, 0});
  rt.SetSizeDelta({200, 100});
  // The anchor sits at half of 1080, and the pivot takes half the width off it: 540 - 100 = 440.
  EXPECT_EQ(rt.WorldRect(), (Rect{440, 0, 200, 100}));
}

TEST(RectTransform, ScaleAppliesAboutThePivotAndToChildren) {
  World world;
  GameObject& parent = GameObject::Create("parent");
  auto& p = parent.AddComponent<RectTransform>();
  p.SetSizeDelta({200, 100});  // centred on the canvas: (440, 910)..(640, 1010)
  // localScale is a plain field with no setter to announce the change, yet WorldRect must reflect
  // it. The pivot (540, 960) stays put while 200 x 100 becomes 400 x 50, so the corner moves to
  // (340, 935).
  parent.transform().localScale = {2, 0.5f, 1};
  EXPECT_EQ(p.WorldRect(), (Rect{340, 935, 400, 50}));
  GameObject& child = GameObject::Create("child", &parent.transform());
  auto& c = child.AddComponent<RectTransform>();
  c.SetAnchors({0, 0}, {0, 0});
  c.SetPivot({0, 0});
  c.SetSizeDelta({10, 10});
  c.SetAnchoredPosition({10, 20});
  // The parent's scale applies to the child's offset as well as its size: (10, 20) becomes (20,
  // 10) from (340, 935), and 10 x 10 becomes 20 x 5.
  EXPECT_EQ(c.WorldRect(), (Rect{360, 945, 20, 5}));
  // The inverse mapping, measured from the child's pivot: (370 - 360) / 2 = 5 and (947.5 - 945) /
  // 0.5 = 5.
  Vector2 local = c.CanvasToLocal({370, 947.5f});
  EXPECT_FLOAT_EQ(local.x, 5);
  EXPECT_FLOAT_EQ(local.y, 5);
}

TEST(RectTransform, RevisionMovesOnlyWhenTheRectChanges) {
  World world;
  GameObject& parent = GameObject::Create("parent");
  auto& p = parent.AddComponent<RectTransform>();
  GameObject& child = GameObject::Create("child", &parent.transform());
  auto& c = child.AddComponent<RectTransform>();
  c.Stretch();
  const auto first = c.Revision();
  EXPECT_EQ(c.Revision(), first);
  p.SetSizeDelta({100, 100});  // unchanged value
  EXPECT_EQ(c.Revision(), first);
  // Only the parent changes, but the stretched child depends on its size, so the child's revision
  // must move too.
  p.SetSizeDelta({300, 100});
  EXPECT_NE(c.Revision(), first);
  EXPECT_FLOAT_EQ(c.WorldRect().width, 300);

  // Moving under another parent is noticed without any setter.
  GameObject& other = GameObject::Create("other");
  auto& o = other.AddComponent<RectTransform>();
  o.SetSizeDelta({50, 60});
  child.transform().SetParent(&other.transform());
  EXPECT_EQ(c.WorldRect(), o.WorldRect());
  // Without a parent the stretched child becomes a root and fills the reference canvas.
  child.transform().SetParent(nullptr);
  EXPECT_EQ(c.WorldRect(), (Rect{0, 0, 1080, 1920}));
}

TEST(RectTransform, SetSizeWithCurrentAnchorsKeepsStretchAnchors) {
  World world;
  GameObject& parent = GameObject::Create("parent");
  parent.AddComponent<RectTransform>().SetSizeDelta({400, 400});
  auto& c = GameObject::Create("child", &parent.transform()).AddComponent<RectTransform>();
  // The anchors span 400 x 200 of the parent. Reaching 100 x 50 therefore takes a size delta of
  // -300 and -150, not a change of anchors. Axis 0 is the width, axis 1 the height.
  c.SetAnchors({0, 0}, {1, 0.5f});
  c.SetSizeWithCurrentAnchors(0, 100);
  c.SetSizeWithCurrentAnchors(1, 50);
  EXPECT_FLOAT_EQ(c.Size().x, 100);
  EXPECT_FLOAT_EQ(c.Size().y, 50);
  EXPECT_EQ(c.AnchorMax(), (Vector2{1, 0.5f}));
}

}  // namespace
}  // namespace Platform
