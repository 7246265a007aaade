#pragma once
// Plays an AnimatorController on its object: the current state's clip drives the scale, position and
// alpha of the object and its descendants, triggers and integer parameters move it between states, and
// clip events call named handlers. Properties some clip animates but the current state does not are held
// at the values they had when the animator first ran. Advances in LateUpdate with scaled frame time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/render/animator_controller.h"

namespace Platform {

class IAlphaTarget;
class Transform;

class Animator : public Component {
 public:
  float speed = 1.0f;            // playback rate of every state; 0 holds the animation still
  bool useUnscaledTime = false;  // real time instead of scaled game time (menus while the game is paused)

  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

  // Replaces the state machine; playback restarts in its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

  // A trigger stays set until a transition uses it or it is reset. Unknown names are logged and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  // The value, or 0 (logged) for an unknown name.
  int GetInteger(const std::string& name) const;

  // Jumps to a state at a normalized time (0: its start); false for an unknown state.
  bool Play(const std::string& stateName, float normalizedTime = 0);
  // Name of the current state ("" without a controller).
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  // Seconds in the current state, scaled by the speeds.
  float StateTime() const { return _stateTime; }
  // State time over its clip's length (1 once the clip has played once; grows past 1).
  float NormalizedTime() const;
  // Length of the current state's clip, 0 for an empty state.
  float CurrentClipLength() const;

  // Called when playback passes an event of this name; one handler per name (a new one replaces it).
  void SetEventHandler(const std::string& name, std::function<void()> handler);
  void RemoveEventHandler(const std::string& name);
  // Raised for every event, handled or not, after its handler.
  Event<const std::string&> AnimationEventRaised;

  // Moves playback on by this many seconds (before the speeds): events, transitions, then the pose.
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Binding {
    std::string path;
    AnimationClip::Property property;
    Transform* target = nullptr;
    IAlphaTarget* alphaTarget = nullptr;
    Vector3 defaultValue;
  };
  void Restart();
  void Bind();
  void Enter(int state, float normalizedTime);
  void FireEvents(float from, float to);
  void FireEntryEvents();
  void Dispatch(const std::string& name);
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  bool TryTransitions();
  void ApplyPose();
  const AnimationClip* CurrentClip() const;
  int ParameterIndex(const std::string& name, bool trigger) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<int> _values;                 // per controller parameter; triggers are 0 or 1
  int _state = -1;
  float _stateTime = 0;
  bool _entryPending = false;               // the state's time-0 events have not fired yet
  bool _bound = false;
  std::vector<Binding> _bindings;
  std::vector<std::vector<int>> _stateTracks;  // per state, per binding: the clip track index or -1
  std::vector<std::pair<std::string, std::function<void()>>> _handlers;
};

}  // namespace Platform
