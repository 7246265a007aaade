#pragma once
// The state machine an Animator runs: states playing clips, and transitions between them fired by
// triggers, integer parameters and the end of a clip. Shared and immutable once built; make it with
// AnimatorController::Builder.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/animation_clip.h"

namespace Platform {

class AnimatorController {
 public:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds still
    float speed = 1.0f;
  };
  struct Condition {
    enum class Kind { Trigger, IntegerGreater, IntegerLess, IntegerEquals, IntegerNotEqual };
    Kind kind;
    std::string parameter;
    int threshold = 0;
  };
  struct Transition {
    int from;  // state index, or kAnyState
    int to;
    std::vector<Condition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;              // normalized time of the source state (1: its clip has played once)
  };
  struct Parameter {
    std::string name;
    bool isTrigger;
    int defaultValue = 0;
  };
  static constexpr int kAnyState = -1;

  class Builder;

  const std::vector<State>& States() const { return _states; }
  const std::vector<Transition>& Transitions() const { return _transitions; }
  const std::vector<Parameter>& Parameters() const { return _parameters; }
  int DefaultState() const { return _defaultState; }
  // Index of a state by name, or -1.
  int FindState(const std::string& name) const;
  // Index of a parameter by name, or -1.
  int FindParameter(const std::string& name) const;
  // The distinct clips of the states, in the order the states were declared.
  const std::vector<std::shared_ptr<const AnimationClip>>& AnimationClips() const { return _clips; }

 private:
  AnimatorController() = default;
  std::vector<State> _states;
  std::vector<Transition> _transitions;
  std::vector<Parameter> _parameters;
  std::vector<std::shared_ptr<const AnimationClip>> _clips;
  int _defaultState = 0;
};

// Fluent construction; condition calls apply to the transition added last:
//   AnimatorController::Builder()
//       .State("Idle").State("Pressed", pressedClip)
//       .Transition("Idle", "Pressed").Trigger("BtnPressed")
//       .Transition("Pressed", "Idle").ExitTime(1)
//       .FromAnyState("Idle").Trigger("Reset")
//       .Build();
class AnimatorController::Builder {
 public:
  Builder();
  // Adds a state; the first one is the default unless DefaultState names another.
  Builder& State(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
  Builder& DefaultState(std::string name);
  // Declares an integer parameter with its starting value (conditions declare the ones they use too).
  Builder& Integer(std::string name, int defaultValue = 0);
  Builder& Transition(std::string from, std::string to);
  Builder& FromAnyState(std::string to);
  // Conditions of the last transition.
  Builder& Trigger(std::string parameter);
  Builder& IntegerGreater(std::string parameter, int threshold);
  Builder& IntegerLess(std::string parameter, int threshold);
  Builder& IntegerEquals(std::string parameter, int threshold);
  Builder& IntegerNotEqual(std::string parameter, int threshold);
  Builder& ExitTime(float normalizedTime = 1.0f);
  // The controller; throws std::invalid_argument naming the problem (unknown state, a condition
  // before any transition, a transition that could never fire, no states).
  std::shared_ptr<const AnimatorController> Build();

 private:
  struct PendingTransition {
    std::string from, to;
    bool fromAny;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
  };
  Builder& AddCondition(Condition::Kind kind, std::string parameter, int threshold);
  void DeclareParameter(const std::string& name, bool isTrigger, int defaultValue);

  std::shared_ptr<AnimatorController> _controller;
  std::vector<PendingTransition> _pending;
  std::string _defaultName;
  std::string _error;
};

}  // namespace Platform
