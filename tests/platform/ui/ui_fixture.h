#pragma once
// A world with input, an event system and helpers to lay out boxes on canvases, shared by the ui tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Platform {

class UiFixture : public testing::Test {
 protected:
  World world;
  std::shared_ptr<InputSystem> input = InputSystem::Install(world, false);
  EventSystem* events = &GameObject::Create("EventSystem").AddComponent<EventSystem>();

  static Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
  }
  // A box with its bottom-left corner at (x, y) of its parent and the given size, drawn by an image.
  static GameObject& MakeBox(const std::string& name, Transform& parent, float x, float y, float w, float h) {
    GameObject& object = GameObject::Create(name, &parent);
    auto& rt = object.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    object.AddComponent<Image>();
    return object;
  }
  void Frame() { world.RunFrame(1.0 / 60); }
  ScriptedInputSource& Script() { return input->Script(); }
  void Tap(int pointer, Vector2 at) {
    Script().Tap(pointer, at);
    Frame();
  }
};

}  // namespace Platform
