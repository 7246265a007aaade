/*
 * Feeds a script file to the scripted input source and turns an object's path into the canvas
 * point where a scripted click lands. Locate tries a RectTransform first and otherwise projects
 * the object's sprite through the main camera. The locator is registered through a static call, so
 * it belongs to no particular source and can be installed before or after a script is loaded.
 */
#include "app/input_script.h"

#include <array>

#include "platform/core/file_util.h"
#include "platform/core/game_object.h"
#include "platform/input/scripted_input_source.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Kovo::App {

bool InputScript::Load(const std::string& path, Platform::ScriptedInputSource& source, std::string* error) {
  auto text = Platform::ReadFile(path);
  if (!text) {
    if (error) *error = "the script " + path + " couldn't be read";
    return false;
  }
  std::string why;
  if (!source.LoadScript(*text, &why)) {
    if (error) *error = path + ", " + why;
    return false;
  }
  return true;
}

std::optional<Platform::Vector2> InputScript::Locate(std::string_view path) {
  Platform::GameObject* object = Platform::GameObject::Find(path);
  if (!object || !object->ActiveInHierarchy()) return std::nullopt;
  if (const auto* rect = object->GetComponent<Platform::RectTransform>()) {
    const Platform::Rect r = rect->WorldRect();
    return Platform::Vector2{r.x + r.width / 2, r.y + r.height / 2};
  }
  // A world object: where the main camera shows the middle of its picture, in canvas units.
  const auto* renderer = object->GetComponent<Platform::SpriteRenderer>();
  const Platform::Camera* camera = Platform::Camera::Main();
  std::array<Platform::Vector3, 4> corners{};
  if (!renderer || !camera || !renderer->WorldCorners(corners)) return std::nullopt;
  // Corners 0 and 2 are diagonal opposites, so their average is the centre even for a rotated
  // sprite.
  const Platform::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
  const Platform::Vector3 viewport = camera->WorldToViewportPoint(middle);
  // A point level with or behind the camera has no usable screen position.
  if (viewport.z <= 0) return std::nullopt;
  return Platform::Vector2{viewport.x * Platform::Canvas::kReferenceWidth, viewport.y * Platform::Canvas::kReferenceHeight};
}

void InputScript::InstallObjectLocator() { Platform::ScriptedInputSource::SetObjectLocator(&Locate); }

}  // namespace Kovo::App
