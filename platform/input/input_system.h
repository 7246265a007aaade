#pragma once
// Turns the events of its sources into the frame's input state: pointers (the mouse and every finger, so
// several lanes can be held at once), keys with down/held/up, the three keyboard lanes, the wheel and typed
// text. Installed into a World as an early-update system; the frame's events stay readable, in order,
// until the next frame, for the event system.
#include <array>
#include <memory>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_source.h"
#include "platform/input/pointer.h"
#include "platform/input/scripted_input_source.h"

namespace Platform {

class SdlInputSource;
class World;

class InputSystem {
 public:
  // Pointer ids run from 0 (mouse) to kMaxPointers - 1.
  static constexpr int kMaxPointers = 16;
  static constexpr int kLaneCount = 3;

  // Creates the input system of a world and registers it as an early-update system; it becomes current.
  // With `readSdlEvents` (false in headless runs) it reads the SDL event queue; a scripted source is
  // always there for tests and replays.
  static std::shared_ptr<InputSystem> Install(World& world, bool readSdlEvents);
  // Installs with SDL events read unless the application is headless.
  static std::shared_ptr<InputSystem> Install(World& world);
  // The most recently installed input system still alive, or nullptr.
  static InputSystem* Current();

  InputSystem();
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Adds a source polled after the existing ones.
  void AddSource(std::shared_ptr<InputSource> source);
  // The always-present synthetic source.
  ScriptedInputSource& Script() { return *_script; }
  // The SDL source, when installed with SDL events.
  SdlInputSource* Sdl() const { return _sdl.get(); }

  // One frame: forgets last frame's transitions, polls every source and applies the events in order.
  void Update();
  // Applies one event at once (the frame's event list records it too).
  void Apply(const InputEvent& event);

  // This frame's events, oldest first.
  const std::vector<InputEvent>& FrameEvents() const { return _frameEvents; }

  // Pointer by id, or nullptr when the id is out of range. Fingers that lifted stay readable, not present.
  const Pointer* GetPointer(int id) const;
  // Calls f for every pointer that is present or changed state this frame.
  template <typename F> void ForEachPointer(F&& f) const {
    for (const Pointer& p : _pointers)
      if (p.present || p.pressedThisFrame || p.releasedThisFrame) f(p);
  }
  // Number of pointers held down now.
  int PressedPointerCount() const;

  bool GetKey(KeyCode key) const { return _held[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return _down[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return _up[Index(key)]; }

  // Keyboard lanes: a lane is held while any of its keys is; down and up are its transitions.
  bool GetLane(int lane) const { return ValidLane(lane) && _laneHeldCount[static_cast<size_t>(lane)] > 0; }
  bool GetLaneDown(int lane) const { return ValidLane(lane) && _laneDown[static_cast<size_t>(lane)]; }
  bool GetLaneUp(int lane) const { return ValidLane(lane) && _laneUp[static_cast<size_t>(lane)]; }
  // Replaces the keys of a lane (at most 4; None entries are ignored). Keys held now stay counted.
  void SetLaneKeys(int lane, const std::vector<KeyCode>& keys);
  const std::vector<KeyCode>& LaneKeys(int lane) const;
  // The default bindings: lane 0 A/J/Left, lane 1 S/K/Down, lane 2 D/L/Right.
  static std::vector<KeyCode> DefaultLaneKeys(int lane);

  // Wheel lines turned this frame, positive away from the user.
  float WheelDelta() const { return _wheel; }

 private:
  static size_t Index(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? static_cast<size_t>(i) : 0;
  }
  static bool ValidLane(int lane) { return lane >= 0 && lane < kLaneCount; }
  void ApplyState(const InputEvent& e);
  void ApplyPointer(const InputEvent& e);
  void ApplyKey(const InputEvent& e);
  void RecountLanes();

  std::vector<std::shared_ptr<InputSource>> _sources;
  std::shared_ptr<ScriptedInputSource> _script;
  std::shared_ptr<SdlInputSource> _sdl;
  std::vector<InputEvent> _frameEvents;
  std::array<Pointer, kMaxPointers> _pointers{};
  std::array<bool, kKeyCodeCount> _held{}, _down{}, _up{};
  std::array<std::vector<KeyCode>, kLaneCount> _laneKeys;
  std::array<int, kLaneCount> _laneHeldCount{};
  std::array<bool, kLaneCount> _laneDown{}, _laneUp{};
  float _wheel = 0;
};

}  // namespace Platform
