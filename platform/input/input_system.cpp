/*
 * Turns queued input events into state that game code can ask for at any point of a frame. The
 * world calls Update in its input phase; it clears the last frame's transitions, polls the sources
 * into one list and applies that list in order. Held keys, pressed pointers and lane counts carry
 * over between frames, while down, up, delta and wheel last one frame. Lanes are derived from key
 * transitions through a count of held keys, so the bindings and those counts must change together.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/world.h"
#include "platform/input/sdl_input_source.h"

namespace Platform {
namespace {
// Not an owner. Install sets it, and the destructor of the system it points to clears it; it
// doesn't fall back to an earlier system.
InputSystem* g_current = nullptr;
constexpr size_t kMaxKeysPerLane = 4;
}  // namespace

std::shared_ptr<InputSystem> InputSystem::Install(World& world, bool readSdlEvents) {
  auto system = std::make_shared<InputSystem>();
  if (readSdlEvents) {
    system->_sdl = std::make_shared<SdlInputSource>();
    // SDL's events come first: a frame's script runs after what the player did.
    system->_sources.insert(system->_sources.begin(), system->_sdl);
  }
  // The lambda holds a shared_ptr, so the system lives at least as long as the world keeps this
  // callback.
  world.AddSystem(World::Phase::Input, [system] { system->Update(); });
  g_current = system.get();
  return system;
}

std::shared_ptr<InputSystem> InputSystem::Install(World& world) {
  return Install(world, !Application::IsHeadless());
}

InputSystem* InputSystem::Current() { return g_current; }

InputSystem::InputSystem() : _script(std::make_shared<ScriptedInputSource>()) {
  _sources.push_back(_script);
  _frameEvents.reserve(256);
  // Each id equals its index in the array; IsMouse relies on slot 0 having id 0.
  for (int i = 0; i < kMaxPointers; ++i) _pointers[static_cast<size_t>(i)].id = i;
  for (int lane = 0; lane < kLaneCount; ++lane) _laneKeys[static_cast<size_t>(lane)] = DefaultLaneKeys(lane);
}

InputSystem::~InputSystem() {
  // The comparison keeps an older system's end from clearing a newer one that has since become
  // current.
  if (g_current == this) g_current = nullptr;
}

std::vector<KeyCode> InputSystem::DefaultLaneKeys(int lane) {
  switch (lane) {
    case 0: return {KeyCode::A, KeyCode::J, KeyCode::Left};
    case 1: return {KeyCode::S, KeyCode::K, KeyCode::Down};
    case 2: return {KeyCode::D, KeyCode::L, KeyCode::Right};
    default: return {};
  }
}

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
  // Null is dropped here because Update calls each source without a check.
  if (source) _sources.push_back(std::move(source));
}

// Transitions from an Apply call made since the last Update are cleared here as well, though the
// held state it set remains.
void InputSystem::Update() {
  _frameEvents.clear();
  _down.fill(false);
  _up.fill(false);
  _laneDown.fill(false);
  _laneUp.fill(false);
  _wheel = 0;
  for (Pointer& p : _pointers) {
    p.pressedThisFrame = p.releasedThisFrame = false;
    p.delta = {};
  }
  // Sources append to the frame list; applying afterwards keeps their order and lets Apply record too.
  for (auto& source : _sources) source->Poll(_frameEvents);
  // Calls ApplyState and not Apply, which would append to the list being walked and could
  // invalidate the iteration.
  for (const InputEvent& e : _frameEvents) ApplyState(e);
}

void InputSystem::Apply(const InputEvent& e) {
  _frameEvents.push_back(e);
  ApplyState(e);
}

void InputSystem::ApplyState(const InputEvent& e) {
  // Text changes no state; it is read from the frame's event list.
  if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) ApplyKey(e);
  else if (e.type == InputEvent::Type::Wheel) _wheel += e.wheel;
  else if (e.type != InputEvent::Type::Text) ApplyPointer(e);
}

void InputSystem::ApplyPointer(const InputEvent& e) {
  if (e.pointerId < 0 || e.pointerId >= kMaxPointers) return;
  Pointer& p = _pointers[static_cast<size_t>(e.pointerId)];
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      // Movement adds up over the frame, but only from a known position. A finger lifted at x 100
      // that next touches at x 500 gets no delta of 400.
      if (p.present) p.delta = p.delta + (e.position - p.position);
      p.present = true;
      p.position = e.position;
      if (!p.pressed) {
        p.pressed = true;
        p.pressedThisFrame = true;
        p.pressPosition = e.position;
      }
      break;
    case InputEvent::Type::PointerMove:
      if (p.present) p.delta = p.delta + (e.position - p.position);
      p.present = true;
      p.position = e.position;
      break;
    case InputEvent::Type::PointerUp:
      if (p.present) p.delta = p.delta + (e.position - p.position);
      p.position = e.position;
      // An up without a press reports no release. Down and up within one frame leave pressed false
      // with both frame flags set, so a quick tap is still seen.
      if (p.pressed) {
        p.pressed = false;
        p.releasedThisFrame = true;
      }
      // A lifted finger is gone; the mouse stays over the window.
      p.present = p.IsMouse();
      break;
    case InputEvent::Type::PointerLeave:
      p.present = p.pressed;  // a held pointer stays until it is released
      break;
    default:
      break;
  }
}

void InputSystem::ApplyKey(const InputEvent& e) {
  const size_t k = Index(e.key);
  // Index maps None and out-of-range codes to 0, so slot 0 stays false and such keys read as idle.
  if (k == 0) return;
  const bool goingDown = e.type == InputEvent::Type::KeyDown;
  if (goingDown && e.repeat) return;  // repeats are for text editing, not state
  // The lane counts depend on this: a key counted twice on the way down would leave its lane held
  // after release.
  if (goingDown == _held[k]) return;  // a duplicate (focus changes can resend)
  _held[k] = goingDown;
  if (goingDown) _down[k] = true;
  else _up[k] = true;
  for (size_t lane = 0; lane < static_cast<size_t>(kLaneCount); ++lane) {
    const auto& keys = _laneKeys[lane];
    if (std::find(keys.begin(), keys.end(), e.key) == keys.end()) continue;
    if (goingDown) {
      // With A and J on one lane, A down takes the count from 0 to 1 and sets down. J down makes
      // it 2, A up makes it 1, and only J up, reaching 0, sets up.
      if (_laneHeldCount[lane]++ == 0) _laneDown[lane] = true;
    } else if (_laneHeldCount[lane] > 0 && --_laneHeldCount[lane] == 0) {
      _laneUp[lane] = true;
    }
  }
}

void InputSystem::SetLaneKeys(int lane, const std::vector<KeyCode>& keys) {
  if (!ValidLane(lane)) return;
  auto& bound = _laneKeys[static_cast<size_t>(lane)];
  bound.clear();
  for (KeyCode k : keys) {
    // ApplyKey counts a key once per lane but RecountLanes counts each entry, so duplicates must
    // not get in. {A, A, None, J} becomes {A, J}.
    if (k == KeyCode::None || std::find(bound.begin(), bound.end(), k) != bound.end()) continue;
    if (bound.size() == kMaxKeysPerLane) break;
    bound.push_back(k);
  }
  // Counts are rebuilt from the held keys without setting transitions, so rebinding alone reports
  // no lane down or up.
  RecountLanes();
}

const std::vector<KeyCode>& InputSystem::LaneKeys(int lane) const {
  static const std::vector<KeyCode> kNone;
  return ValidLane(lane) ? _laneKeys[static_cast<size_t>(lane)] : kNone;
}

void InputSystem::RecountLanes() {
  for (size_t lane = 0; lane < static_cast<size_t>(kLaneCount); ++lane) {
    int count = 0;
    for (KeyCode k : _laneKeys[lane]) count += _held[Index(k)] ? 1 : 0;
    _laneHeldCount[lane] = count;
  }
}

const Pointer* InputSystem::GetPointer(int id) const {
  return id >= 0 && id < kMaxPointers ? &_pointers[static_cast<size_t>(id)] : nullptr;
}

int InputSystem::PressedPointerCount() const {
  int n = 0;
  for (const Pointer& p : _pointers) n += p.pressed ? 1 : 0;
  return n;
}

}  // namespace Platform
