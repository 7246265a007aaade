/*
 * Turns the frame's input events into calls on handler components. Update passes each event to
 * Process, which picks the pointer's state and runs the down, up, move or scroll path; those
 * raycast the canvases, climb from the hit object to the nearest parent with a fitting handler,
 * and call it through Execute. A press stores its click and drag targets, and later moves and the
 * release use these instead of searching again. Handlers may change or destroy anything, so state
 * is written before they are called, and every stored object carries a guard component whose
 * destructor empties the entry.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Platform {
namespace {

// Every event system alive, and the enabled ones in enabling order (the last is current).
std::vector<EventSystem*>& EnabledSystems() {
  // Built on the first call, so it exists whenever a system or a handler first needs it.
  static std::vector<EventSystem*> systems;
  return systems;
}

GameObject* RaycastObject(Vector2 p) {
  Graphic* g = Canvas::RaycastAll(p);
  return g ? &g->gameObject() : nullptr;
}

// Pointers land where the render device draws the canvas: its viewport (output pixels) is scaled to the
// window coordinates SDL reports pointers in, which differ from pixels on high-density screens.
void MapPointersToTheRenderedCanvas() {
  InputSystem* input = InputSystem::Current();
  RenderDevice* device = RenderDevice::Current();
  if (!input || !input->Sdl() || !device || !device->Window()) return;
  const std::uint64_t serial = device->Serial();
  // Captures the serial and not the device pointer: the device is looked up again on each call,
  // and when none is found, or its output is empty, the plain fit is used.
  input->Sdl()->SetLetterboxProvider([serial](int windowWidth, int windowHeight) {
    RenderDevice* d = RenderDevice::FromSerial(serial);
    const int outputWidth = d ? d->OutputWidth() : 0, outputHeight = d ? d->OutputHeight() : 0;
    if (outputWidth <= 0 || outputHeight <= 0) return Letterbox::Fit(windowWidth, windowHeight);
    const SDL_Rect vp = d->CanvasViewport();
    // Window units per output pixel. A 1440 wide window with a 2880 pixel output gives 0.5, so a
    // viewport starting at pixel 200 starts at window coordinate 100.
    const float sx = static_cast<float>(windowWidth) / static_cast<float>(outputWidth);
    const float sy = static_cast<float>(windowHeight) / static_cast<float>(outputHeight);
    Letterbox box;
    box.x = static_cast<float>(vp.x) * sx;
    box.y = static_cast<float>(vp.y) * sy;
    box.width = static_cast<float>(vp.w) * sx;
    box.height = static_cast<float>(vp.h) * sy;
    return box;
  });
}

// Finds the first active, enabled component that implements H and returns it as its handler base,
// the pointer that serves as guard in a Tracked entry.
template <typename H> const IEventSystemHandler* HandlerOn(const GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) return h;
  return nullptr;
}

}  // namespace

// Every handler reports its own end here, which lets the systems hold raw object pointers. By now
// the derived parts are gone, so the pointer may be compared but not used for calls.
IEventSystemHandler::~IEventSystemHandler() { EventSystem::ForgetHandler(this); }

EventSystem* EventSystem::Current() {
  auto& e = EnabledSystems();
  return e.empty() ? nullptr : e.back();
}

void EventSystem::OnEnable() {
  auto& e = EnabledSystems();
  // Removing first keeps each system in the list once; enabling it again moves it to the end and
  // makes it current.
  e.erase(std::remove(e.begin(), e.end(), this), e.end());
  e.push_back(this);
  MapPointersToTheRenderedCanvas();
  for (auto& st : _pointers) st.hovered.reserve(8);
  _scratch.reserve(16);
}

void EventSystem::OnDisable() {
  auto& e = EnabledSystems();
  e.erase(std::remove(e.begin(), e.end(), this), e.end());
  Reset();
}

void EventSystem::OnDestroy() {
  auto& e = EnabledSystems();
  e.erase(std::remove(e.begin(), e.end(), this), e.end());
  Reset();
}

// Drops all presses, hovers and the selection without calling a handler. Assigning fresh event
// data also wipes the pointer id, so it is written again from the index.
void EventSystem::Reset() {
  for (size_t i = 0; i < _pointers.size(); ++i) {
    PointerState& st = _pointers[i];
    st.press = st.click = st.drag = Tracked{};
    st.pressed = st.eligibleForClick = false;
    st.data = PointerEventData{};
    st.data.pointerId = static_cast<int>(i);
    st.hovered.clear();
  }
  _selected = Tracked{};
}

void EventSystem::ForgetHandler(const IEventSystemHandler* handler) {
  for (EventSystem* system : EnabledSystems()) system->ForgetIn(handler);
}

void EventSystem::ForgetIn(const IEventSystemHandler* handler) {
  auto forget = [handler](Tracked& t) {
    // The entry is emptied in place, not erased, because UpdateHover may be looping over these
    // lists by index while a handler destroys objects. Readers of the lists must therefore skip
    // empty entries.
    if (t.guard == handler) t = Tracked{};
  };
  for (PointerState& st : _pointers) {
    forget(st.press);
    forget(st.click);
    forget(st.drag);
    // The public pointerPress mirrors press.object, so it must not outlive the entry it was copied
    // from.
    if (st.data.pointerPress && !st.press) st.data.pointerPress = nullptr;
    for (Tracked& t : st.hovered) forget(t);
  }
  for (Tracked& t : _scratch) forget(t);
  forget(_selected);
}

// Climbs from start to the root and returns the nearest object with an active H. The guard is
// written only on success; on nullptr it keeps its former value, so callers test the object before
// using it.
template <typename H> GameObject* EventSystem::FindHandler(GameObject* start, const IEventSystemHandler** guard) {
  for (GameObject* o = start; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr) {
    if (const IEventSystemHandler* h = HandlerOn<H>(*o)) {
      if (guard) *guard = h;
      return o;
    }
  }
  return nullptr;
}

// Calls every matching component on this one object, not on its parents. Each is checked just
// before its call, so a handler that disables a later one keeps it from being called.
template <typename H, typename F> bool EventSystem::Execute(GameObject* object, F&& call) {
  if (!object) return false;
  bool handled = false;
  // Index loop: a handler may add components to its object.
  const auto& components = object->Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (auto* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled() && !c->IsDestroyed()) {
      call(*h);
      handled = true;
    }
  }
  return handled;
}

// Takes any handler component as guard, even a disabled one. An object without handlers cannot be
// guarded and gives an empty entry, so selecting such an object ends with nothing selected.
EventSystem::Tracked EventSystem::Track(GameObject* object) {
  if (!object) return {};
  for (const auto& c : object->Components())
    if (auto* h = dynamic_cast<const IEventSystemHandler*>(c.get())) return {object, h};
  return {};
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (object == _selected.object) return;
  Tracked old = _selected;
  // Set before the callbacks, so OnDeselect already sees the new selection. If OnDeselect destroys
  // the new object, its guard empties _selected and the OnSelect call finds nullptr and does
  // nothing.
  _selected = Track(object);
  Execute<IDeselectHandler>(old.object, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(_selected.object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerPressing(int pointerId) const {
  if (pointerId < 0 || pointerId >= InputSystem::kMaxPointers) return false;
  const PointerState& st = _pointers[static_cast<size_t>(pointerId)];
  return st.pressed && st.press;
}

GameObject* EventSystem::HoveredObject(int pointerId) const {
  if (pointerId < 0 || pointerId >= InputSystem::kMaxPointers) return nullptr;
  const auto& hovered = _pointers[static_cast<size_t>(pointerId)].hovered;
  // Innermost entries come first; emptied ones are passed over, so a parent can be the answer
  // after its child was destroyed.
  for (const Tracked& t : hovered)
    if (t) return t.object;
  return nullptr;
}

void EventSystem::Update() {
  if (Current() != this) return;
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  const auto& events = input->FrameEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    // Of several moves of one pointer in a row only the last matters: one raycast instead of many.
    if (e.type == InputEvent::Type::PointerMove && i + 1 < events.size() &&
        events[i + 1].type == InputEvent::Type::PointerMove && events[i + 1].pointerId == e.pointerId)
      continue;
    // A skipped move leaves the stored position alone, so the next delta covers the whole way:
    // from 0, moves to 3, 7 and 10 arrive as one delta of 10.
    Process(e);
    if (Current() != this) return;  // a handler disabled this system
  }
}

void EventSystem::Process(const InputEvent& e) {
  // Handled before the id check because the wheel belongs to pointer 0, whatever id the event has.
  if (e.type == InputEvent::Type::Wheel) {
    Scroll(e.wheel);
    return;
  }
  if (e.pointerId < 0 || e.pointerId >= InputSystem::kMaxPointers) return;
  PointerState& st = _pointers[static_cast<size_t>(e.pointerId)];
  st.data.pointerId = e.pointerId;
  switch (e.type) {
    case InputEvent::Type::PointerDown: PointerDown(st, e.position); break;
    case InputEvent::Type::PointerUp: PointerUp(st, e.position); break;
    case InputEvent::Type::PointerMove: PointerMove(st, e.position); break;
    case InputEvent::Type::PointerLeave:
      // A held pointer keeps its hover when it leaves, until a later move or the release updates
      // it.
      if (!st.pressed) UpdateHover(st, nullptr);
      break;
    default: break;
  }
}

// Collects the hit object and its parents that listen for enter or exit, then compares that list
// with the previous one. Going from button A to button B in the same panel sends exit to A and
// enter to B, while the panel hears nothing.
void EventSystem::UpdateHover(PointerState& st, GameObject* hit) {
  _scratch.clear();
  for (GameObject* o = hit; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr) {
    const IEventSystemHandler* h = HandlerOn<IPointerEnterHandler>(*o);
    if (!h) h = HandlerOn<IPointerExitHandler>(*o);
    if (h) _scratch.push_back({o, h});
  }
  auto contains = [](const std::vector<Tracked>& list, GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Tracked& t) { return t.object == o; });
  };
  // The new list replaces the old before any handler runs, so a handler may safely cause another update.
  st.hovered.swap(_scratch);
  for (size_t i = 0; i < _scratch.size(); ++i) {
    GameObject* old = _scratch[i].object;
    if (old && !contains(st.hovered, old))
      Execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
  }
  // Counts down so that parents are entered before their children; exits above run the other way,
  // children first. The size is tested again each round because a handler may have caused an
  // update that shortened the list.
  for (size_t i = st.hovered.size(); i-- > 0;) {
    if (i >= st.hovered.size()) continue;
    GameObject* now = st.hovered[i].object;
    if (now && !contains(_scratch, now))
      Execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
  }
  _scratch.clear();
}

void EventSystem::PointerDown(PointerState& st, Vector2 position) {
  st.data.delta = position - st.data.position;
  st.data.position = position;
  st.data.pressPosition = position;
  st.data.dragging = false;
  GameObject* hit = RaycastObject(position);
  UpdateHover(st, hit);
  // Pressing where nothing can be selected passes nullptr, which clears the selection.
  SetSelectedGameObject(FindHandler<ISelectHandler>(hit, nullptr));

  const IEventSystemHandler* guard = nullptr;
  GameObject* clickObject = FindHandler<IPointerClickHandler>(hit, &guard);
  st.click = clickObject ? Tracked{clickObject, guard} : Tracked{};
  // Click, drag and down targets are searched separately and may differ: on a button inside a
  // draggable list, the click goes to the button and the drag to the list.
  GameObject* dragObject = FindHandler<IDragHandler>(hit, &guard);
  st.drag = dragObject ? Tracked{dragObject, guard} : Tracked{};
  GameObject* downObject = FindHandler<IPointerDownHandler>(hit, &guard);
  st.press = downObject ? Tracked{downObject, guard} : st.click;
  st.pressed = true;
  st.eligibleForClick = true;
  st.data.pointerPress = st.press.object;
  Execute<IPointerDownHandler>(downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(st.data); });
}

void EventSystem::PointerUp(PointerState& st, Vector2 position) {
  st.data.delta = position - st.data.position;
  st.data.position = position;
  GameObject* hit = RaycastObject(position);
  if (!st.pressed) {
    UpdateHover(st, st.data.pointerId == 0 ? hit : nullptr);
    return;
  }
  st.pressed = false;
  // Taken out of the state first: handlers may start a new press or be destroyed.
  Tracked press = st.press, click = st.click, drag = st.drag;
  // Copied before the callbacks, as a new press started by one of them would overwrite both
  // values.
  const bool eligible = st.eligibleForClick, dragging = st.data.dragging;
  st.press = st.click = st.drag = Tracked{};
  st.eligibleForClick = false;

  Execute<IPointerUpHandler>(press.object, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
  GameObject* upClick = FindHandler<IPointerClickHandler>(hit, nullptr);
  // A click needs the same click handler under press and release, not the same graphic: pressing a
  // button's label and releasing on its icon still counts.
  if (eligible && click.object && upClick == click.object)
    Execute<IPointerClickHandler>(click.object, [&](IPointerClickHandler& h) { h.OnPointerClick(st.data); });
  if (dragging && drag.object)
    Execute<IEndDragHandler>(drag.object, [&](IEndDragHandler& h) { h.OnEndDrag(st.data); });
  st.data.dragging = false;
  st.data.pointerPress = nullptr;
  // A finger that lifts leaves; the mouse stays over what it points at.
  UpdateHover(st, st.data.pointerId == 0 ? hit : nullptr);
}

void EventSystem::PointerMove(PointerState& st, Vector2 position) {
  st.data.delta = position - st.data.position;
  st.data.position = position;
  if (st.pressed || st.data.pointerId == 0) UpdateHover(st, RaycastObject(position));
  if (!st.pressed || !st.drag) return;
  // Measured from the press position, not from the last move. With the default threshold of 20, a
  // press at (100, 100) is no drag yet at (115, 100), but becomes one at (112, 116), exactly 20
  // away.
  if (!st.data.dragging && (position - st.data.pressPosition).Length() >= _dragThreshold) {
    st.data.dragging = true;
    Execute<IBeginDragHandler>(st.drag.object, [&](IBeginDragHandler& h) { h.OnBeginDrag(st.data); });
    // Dragging something else than what took the press (a list under a button) ends that press, unclicked.
    if (st.press && st.press.object != st.drag.object) {
      GameObject* released = st.press.object;
      // Emptied before the call, so the real release later finds no press and does not send a
      // second OnPointerUp.
      st.press = Tracked{};
      st.data.pointerPress = nullptr;
      Execute<IPointerUpHandler>(released, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
    }
    st.eligibleForClick = false;
  }
  // Tested again because the callbacks above may have destroyed the drag target. The move that
  // starts a drag also delivers its first OnDrag.
  if (st.data.dragging && st.drag)
    Execute<IDragHandler>(st.drag.object, [&](IDragHandler& h) { h.OnDrag(st.data); });
}

void EventSystem::Scroll(float lines) {
  PointerState& mouse = _pointers[0];
  GameObject* hit = RaycastObject(mouse.data.position);
  GameObject* target = FindHandler<IScrollHandler>(hit, nullptr);
  if (!target) return;
  mouse.data.scrollDelta = {0, lines};
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(mouse.data); });
  // The event data is shared with the mouse's other events, which must not carry an old scroll
  // amount.
  mouse.data.scrollDelta = {};
}

}  // namespace Platform
