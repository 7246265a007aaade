/*
 * Checks the camera's conversions between world, camera and screen space against points worked out
 * by hand, and against each other. Most tests place the camera, project a point and then turn it
 * back or run it through the projection and view matrices, so that the separate routes must agree.
 * Screen points have their origin at the bottom left, with y upwards and the depth in front of the
 * camera as z. The last test covers how the main camera is chosen.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Without a render device the camera assumes the default 540x960 canvas.
struct CameraFixture : ::testing::Test {
  // The world comes first because the camera's object is created while the members below it are
  // initialised.
  World world;
  Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
};

TEST_F(CameraFixture, ProjectsKnownPointsOfAPerspectiveView) {
  camera.fieldOfView = 90.0f;  // half height at depth z equals z
  // The canvas is 540 / 960 = 0.5625 as wide as it is high, so at depth 10 the half width is
  // 5.625.
  const float halfWidth = 10.0f * 540.0f / 960.0f;
  struct Case { Vector3 world; Vector3 screen; };
  // In the last case, at depth 20, the half height is 20 and the half width 11.25. x = -2.8125 is
  // -0.25 of that, giving 270 * 0.75 = 202.5, and y = 5 gives 480 * 1.25 = 600.
  const Case cases[] = {
      {{0, 0, 10}, {270, 480, 10}},               // straight ahead: centre
      {{0, 10, 10}, {270, 960, 10}},              // top edge
      {{0, -10, 10}, {270, 0, 10}},               // bottom edge
      {{halfWidth, 0, 10}, {540, 480, 10}},       // right edge
      {{-halfWidth / 2, 5, 20}, {202.5f, 600, 20}},
  };
  for (const auto& c : cases) {
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
  }
  // The matrices agree with the direct projection.
  const Matrix4x4 clip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  for (const auto& c : cases) {
    // MultiplyPoint includes the divide by w, so x and y come out from -1 to 1 across the canvas
    // and are then scaled to pixels.
    Vector3 ndc = clip.MultiplyPoint(c.world);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, c.screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, c.screen.y, 1e-2f);
  }
}

TEST_F(CameraFixture, FollowsItsTransformAndParent) {
  GameObject& rig = GameObject::Create("Rig");
  rig.transform().localPosition = {0, 5, 0};
  camera.transform().SetParent(&rig.transform());
  camera.transform().localPosition = {1, 0, -10};
  camera.transform().localEulerAngles = {30, 0, 0};  // pitched down
  rig.transform().localScale = {3, 3, 3};            // scale moves the camera but never distorts the view
  // The rig's scale multiplies the local offset: (0, 5, 0) + 3 * (1, 0, -10) = (3, 5, -30). The
  // direction vectors must still have length 1; a pitch of 30 degrees gives a forward y of -0.5.
  const Vector3 position = camera.Position();
  ExpectNear(position, {3, 5, -30});
  ExpectNear(camera.Forward(), {0, -0.5f, 0.8660254f});
  ExpectNear(camera.Up(), {0, 0.8660254f, 0.5f});
  const Vector3 ahead = position + camera.Forward() * 7;
  ExpectNear(camera.WorldToScreenPoint(ahead), {270, 480, 7});
  const Vector3 above = ahead + camera.Up() * 2;
  EXPECT_GT(camera.WorldToScreenPoint(above).y, 480);
  const Matrix4x4 clip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  for (Vector3 p : {ahead, above, Vector3{4, -2, 3}}) {
    Vector3 s = camera.WorldToScreenPoint(p);
    Vector3 ndc = clip.MultiplyPoint(p);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, s.y, 1e-2f);
    ExpectNear(camera.ScreenToWorldPoint(s), p, 2e-3f);
  }
}

TEST_F(CameraFixture, FrustumCornersAtADistance) {
  camera.fieldOfView = 90.0f;
  const float hw = 10.0f * 540.0f / 960.0f;
  std::array<Vector3, 4> corners;
  // The rectangle is in fractions of the view and the corners are in camera space, so the
  // transform plays no part until CameraToWorldPoint is applied.
  camera.CalculateFrustumCorners({0, 0, 1, 1}, 10, corners);
  ExpectNear(corners[0], {-hw, -10, 10});  // bottom left
  ExpectNear(corners[1], {-hw, 10, 10});   // top left
  ExpectNear(corners[2], {hw, 10, 10});    // top right
  ExpectNear(corners[3], {hw, -10, 10});   // bottom right
  // The upper limit 0.75 lies halfway from the centre to the top, which at distance 4 is y = 2.
  // The right edge there is 5.625 * 0.4 = 2.25.
  camera.CalculateFrustumCorners({0.5f, 0.5f, 0.5f, 0.25f}, 4, corners);
  ExpectNear(corners[0], {0, 0, 4});
  ExpectNear(corners[2], {hw * 0.4f, 2, 4});
  // Corners in camera space, turned to the world, land on the edges of the screen.
  camera.transform().localEulerAngles = {10, 20, 0};
  camera.CalculateFrustumCorners({0, 0, 1, 1}, 50, corners);
  ExpectNear(camera.WorldToScreenPoint(camera.CameraToWorldPoint(corners[3])), {540, 0, 50}, 1e-2f);
}

TEST_F(CameraFixture, RaysPassThroughTheScreenPoint) {
  camera.transform().localPosition = {2, 3, -4};
  camera.transform().localEulerAngles = {15, -30, 0};
  const Vector3 target{1, 0, 6};
  const Vector3 s = camera.WorldToScreenPoint(target);
  // The ray starts on the near plane, not at the camera's position, so the target's distance has
  // to be measured from ray.origin.
  const Ray ray = camera.ScreenPointToRay({s.x, s.y});
  EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
  EXPECT_NEAR(camera.WorldToCameraPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
  // With a direction of length 1, the dot product is the distance along the ray to the point
  // nearest the target; that point must be the target itself.
  const float along = (target - ray.origin).Dot(ray.direction);
  ExpectNear(ray.GetPoint(along), target, 2e-3f);
}

TEST_F(CameraFixture, OrthographicViewIsFlat) {
  camera.orthographic = true;
  // The size is half the height of the view, so the half width is 8 * 0.5625 = 4.5. Depth passes
  // through unchanged and has no effect on x and y, as the points at 3 and 300 show.
  camera.orthographicSize = 8;
  ExpectNear(camera.WorldToScreenPoint({0, 8, 3}), {270, 960, 3});
  ExpectNear(camera.WorldToScreenPoint({0, 8, 300}), {270, 960, 300});
  ExpectNear(camera.WorldToScreenPoint({4.5f, -4, 1}), {540, 240, 1});
  ExpectNear(camera.ScreenToWorldPoint({540, 240, 1}), {4.5f, -4, 1});
}

TEST_F(CameraFixture, MainPrefersTheMarkedCamera) {
  // With no camera marked, the first one still serves as main, and adding a second does not
  // displace it.
  EXPECT_EQ(Camera::Main(), &camera);
  Camera& other = GameObject::Create("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &camera);
  other.isMain = true;
  EXPECT_EQ(Camera::Main(), &other);
  // Deactivating the object takes its camera out of the list, so the mark no longer counts and the
  // search falls back.
  other.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &camera);
  EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
}  // namespace Platform
