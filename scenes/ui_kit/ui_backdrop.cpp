/*
 * Sets up the world drawn behind an interface and the bursts that play in it. One scale, 0.01
 * world units per canvas unit, ties together the camera's height, the backdrop's size and the
 * point conversion, so a burst placed by a canvas point lines up with the interface. A caller
 * converts the point first, passes the result to the spark maker and then starts the burst.
 */
#include "scenes/ui_kit/ui_backdrop.h"

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "scenes/ui_kit/ui_kit.h"

namespace Kovo {
namespace {

using Platform::Canvas;
using Platform::Color;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;

// World units per canvas unit of the backdrop camera: the 1920-unit canvas height is 19.2 units high.
constexpr float kWorldPerCanvas = 0.01f;

}  // namespace

Platform::Camera& UiBackdrop::Create(std::string_view resourcePath) {
  GameObject& cameraObject = GameObject::Create("BackdropCamera");
  cameraObject.transform().localPosition = {0, 0, -10};
  auto& camera = cameraObject.AddComponent<Platform::Camera>();
  camera.orthographic = true;
  // Half the visible height: 1920 * 0.01 / 2 = 9.6 units above and below the centre.
  camera.orthographicSize = Canvas::kReferenceHeight * kWorldPerCanvas / 2;
  camera.backgroundColor = Color(0.04f, 0.03f, 0.1f);
  camera.isMain = true;
  // Without the picture the camera is still set up and has its plain background colour to show.
  if (auto sprite = UiKit::Sprite(resourcePath)) {
    GameObject& backdrop = GameObject::Create("Backdrop");
    auto& renderer = backdrop.AddComponent<Platform::SpriteRenderer>(sprite);
    renderer.sortingOrder = -10;
    // Drawn over the whole canvas whatever the picture's size.
    const Vector2 size = sprite->WorldSize();
    // Width and height scale separately, so a picture of other proportions is stretched, not
    // cropped.
    backdrop.transform().localScale = {Canvas::kReferenceWidth * kWorldPerCanvas / size.x,
                                       Canvas::kReferenceHeight * kWorldPerCanvas / size.y, 1};
  }
  return camera;
}

Vector3 UiBackdrop::CanvasToWorld(Vector2 canvasPoint, float z) {
  // The canvas centre becomes the world origin: y 1920 gives (1920 - 960) * 0.01 = 9.6, the top
  // edge of the camera's view.
  return {(canvasPoint.x - Canvas::kReferenceWidth / 2) * kWorldPerCanvas,
          (canvasPoint.y - Canvas::kReferenceHeight / 2) * kWorldPerCanvas, z};
}

Platform::ParticleSystem& UiBackdrop::Sparks(const std::string& name, Vector3 worldPosition, Color color, int count) {
  GameObject& object = GameObject::Create(name);
  object.transform().localPosition = worldPosition;
  auto& sparks = object.AddComponent<Platform::ParticleSystem>(count, static_cast<std::uint32_t>(count * 7919));
  sparks.playOnAwake = false;
  sparks.loop = false;
  sparks.duration = 1.2f;
  sparks.rateOverTime = 0;
  // With no continuous rate, the whole burst comes out at time 0. The longest life, 1.1 s, ends
  // within the 1.2 s duration.
  sparks.bursts = {{0, count}};
  sparks.startLifetime = {0.5f, 1.1f};
  sparks.startSpeed = {1.5f, 4.5f};
  sparks.startSize = {0.12f, 0.34f};
  sparks.startColor = color;
  sparks.endColor = color.WithAlpha(0);
  sparks.endSizeMultiplier = 0.3f;
  sparks.gravityModifier = 0.25f;
  sparks.emissionDirection = {0, 0, -1};  // towards the camera: seen from the front the burst spreads all round
  sparks.coneAngle = 90;
  sparks.simulationSpace = Platform::ParticleSystem::SimulationSpace::World;
  sparks.sprite = UiKit::Sprite("ui/particle_spark");
  sparks.sortingOrder = 5;
  return sparks;
}

}  // namespace Kovo
