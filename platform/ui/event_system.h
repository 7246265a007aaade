#pragma once
// Routes the frame's pointer events to the interface: for each pointer it raycasts the canvases
// (top-most first) and sends enter, exit, down, up, click, drag and scroll to the handler interfaces of
// the hit object or its parents. Every pointer has its own press, so several buttons can be held at
// once. Only the current event system (the last enabled) works; disabling it drops every press and hover
// silently, as their targets may be going away with a scene.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_handlers.h"

namespace Platform {

class EventSystem : public Component {
 public:
  // The event system that processes input now, or nullptr.
  static EventSystem* Current();

  // Movement (canvas units) a press needs before it becomes a drag.
  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float units) { _dragThreshold = units; }

  // The object the last press selected (a text field being edited), or nullptr.
  GameObject* SelectedGameObject() const { return _selected.object; }
  // Selects an object (nullptr clears), telling the old and new selection's handlers.
  void SetSelectedGameObject(GameObject* object);

  // True while the pointer's press is held over something that took it.
  bool IsPointerPressing(int pointerId) const;
  // The object under a pointer at its last event (what it hovers), or nullptr.
  GameObject* HoveredObject(int pointerId) const;

  // Processes one event now (Update does this for every event of the frame).
  void Process(const InputEvent& event);

  // Called when a handler is destroyed: forgets every reference to it.
  static void ForgetHandler(const IEventSystemHandler* handler);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // An object kept across frames, with one of its handler components: when that component is destroyed
  // the reference is dropped, so a destroyed object is never touched.
  struct Tracked {
    GameObject* object = nullptr;
    const IEventSystemHandler* guard = nullptr;
    explicit operator bool() const { return object != nullptr; }
  };
  struct PointerState {
    PointerEventData data;
    Tracked press;          // took the pointer down (or the click, when nothing took the down)
    Tracked click;          // click handler found at the press
    Tracked drag;           // drag handler found at the press
    bool eligibleForClick = false;
    bool pressed = false;
    std::vector<Tracked> hovered;  // objects with enter/exit handlers under the pointer, innermost first
  };

  void PointerDown(PointerState& st, Vector2 position);
  void PointerUp(PointerState& st, Vector2 position);
  void PointerMove(PointerState& st, Vector2 position);
  void UpdateHover(PointerState& st, GameObject* hit);
  void Scroll(float lines);
  void Reset();
  void ForgetIn(const IEventSystemHandler* handler);

  template <typename H> static GameObject* FindHandler(GameObject* start, const IEventSystemHandler** guard);
  template <typename H, typename F> static bool Execute(GameObject* object, F&& call);
  static Tracked Track(GameObject* object);

  std::array<PointerState, InputSystem::kMaxPointers> _pointers;
  std::vector<Tracked> _scratch;
  Tracked _selected;
  float _dragThreshold = 20;
};

}  // namespace Platform
