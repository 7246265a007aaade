/*
 * Builds immutable state machines for animators and looks up their states and parameters by name.
 * Builder calls write states and parameters straight into a private controller, while transitions
 * wait in a pending list with their end states as names, so a transition may mention a state that
 * is declared later. The first mistake made in the chained calls is kept as text and thrown only
 * by Build. Build copies the controller, turns the names into indices in that copy and collects
 * the distinct clips, leaving the builder's own data as it was.
 */
#include "platform/render/animator_controller.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorController::Builder::Builder() : _controller(new AnimatorController()) {}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name,
                                                                std::shared_ptr<const AnimationClip> clip,
                                                                float speed) {
  // The check has to run before push_back, or the new state would find itself. Only the first
  // error is stored, so Build reports the earliest mistake in the chain.
  if (_controller->FindState(name) >= 0 && _error.empty()) _error = "state \"" + name + "\" is declared twice";
  _controller->_states.push_back(AnimatorController::State{std::move(name), std::move(clip), speed});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string name) {
  _defaultName = std::move(name);
  return *this;
}

void AnimatorController::Builder::DeclareParameter(const std::string& name, bool isTrigger, int defaultValue) {
  const int found = _controller->FindParameter(name);
  // A new name is added with the given default. A known name keeps the default it has, so a
  // condition, which passes 0, does not wipe a value set earlier by Integer.
  if (found < 0) {
    _controller->_parameters.push_back(Parameter{name, isTrigger, defaultValue});
    return;
  }
  auto& p = _controller->_parameters[static_cast<size_t>(found)];
  if (p.isTrigger != isTrigger && _error.empty())
    _error = "parameter \"" + name + "\" is used both as a trigger and as an integer";
}

AnimatorController::Builder& AnimatorController::Builder::Integer(std::string name, int defaultValue) {
  DeclareParameter(name, false, defaultValue);
  // Sets the default again because a condition may have declared the parameter first, with 0:
  // IntegerGreater("n", 2) followed by Integer("n", 5) leaves one parameter that starts at 5.
  auto& p = _controller->_parameters[static_cast<size_t>(_controller->FindParameter(name))];
  if (!p.isTrigger) p.defaultValue = defaultValue;
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Transition(std::string from, std::string to) {
  _pending.push_back(PendingTransition{std::move(from), std::move(to), false, {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::FromAnyState(std::string to) {
  _pending.push_back(PendingTransition{{}, std::move(to), true, {}});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AddCondition(Condition::Kind kind, std::string parameter,
                                                                       int threshold) {
  if (_pending.empty()) {
    if (_error.empty()) _error = "condition on \"" + parameter + "\" comes before any transition";
    return *this;
  }
  // Declares the parameter while its name is still intact; the next statement moves the string
  // away.
  DeclareParameter(parameter, kind == Condition::Kind::Trigger, 0);
  _pending.back().conditions.push_back(Condition{kind, std::move(parameter), threshold});
  return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Trigger(std::string parameter) {
  return AddCondition(Condition::Kind::Trigger, std::move(parameter), 0);
}
AnimatorController::Builder& AnimatorController::Builder::IntegerGreater(std::string parameter, int threshold) {
  return AddCondition(Condition::Kind::IntegerGreater, std::move(parameter), threshold);
}
AnimatorController::Builder& AnimatorController::Builder::IntegerLess(std::string parameter, int threshold) {
  return AddCondition(Condition::Kind::IntegerLess, std::move(parameter), threshold);
}
AnimatorController::Builder& AnimatorController::Builder::IntegerEquals(std::string parameter, int threshold) {
  return AddCondition(Condition::Kind::IntegerEquals, std::move(parameter), threshold);
}
AnimatorController::Builder& AnimatorController::Builder::IntegerNotEqual(std::string parameter, int threshold) {
  return AddCondition(Condition::Kind::IntegerNotEqual, std::move(parameter), threshold);
}

AnimatorController::Builder& AnimatorController::Builder::ExitTime(float normalizedTime) {
  if (_pending.empty()) {
    if (_error.empty()) _error = "exit time comes before any transition";
    return *this;
  }
  _pending.back().hasExitTime = true;
  // Negative times become 0, which the source state has reached as soon as it is entered at its
  // start.
  _pending.back().exitTime = std::max(normalizedTime, 0.0f);
  return *this;
}

std::shared_ptr<const AnimatorController> AnimatorController::Builder::Build() {
  auto fail = [](const std::string& why) { throw std::invalid_argument("Animator controller: " + why); };
  // The stored error is not cleared, so later Build calls throw it as well. Problems found further
  // down touch only the copy: after an unknown state is reported, declaring it lets the same
  // builder try again.
  if (!_error.empty()) fail(_error);
  // The result is a copy, so the builder can go on to make variants.
  std::shared_ptr<AnimatorController> built(new AnimatorController(*_controller));
  auto& c = *built;
  if (c._states.empty()) fail("it has no states");
  if (!_defaultName.empty()) {
    c._defaultState = c.FindState(_defaultName);
    if (c._defaultState < 0) fail("default state \"" + _defaultName + "\" is not declared");
  }
  for (const auto& p : _pending) {
    AnimatorController::Transition t;
    t.from = p.fromAny ? kAnyState : c.FindState(p.from);
    t.to = c.FindState(p.to);
    const std::string label = (p.fromAny ? std::string("any state") : "\"" + p.from + "\"") + " -> \"" + p.to + "\"";
    // FindState's miss value equals kAnyState (-1), so without this check a misspelled source
    // would quietly become a transition from any state.
    if (!p.fromAny && t.from < 0) fail("transition " + label + " starts at an unknown state");
    if (t.to < 0) fail("transition " + label + " leads to an unknown state");
    if (p.conditions.empty() && !p.hasExitTime) fail("transition " + label + " has neither a condition nor an exit time");
    t.conditions = p.conditions;
    t.hasExitTime = p.hasExitTime;
    t.exitTime = p.exitTime;
    c._transitions.push_back(std::move(t));
  }
  // Clips are compared by pointer, so two states sharing one clip object list it once; states
  // without a clip add nothing.
  for (const auto& s : c._states)
    if (s.clip && std::find(c._clips.begin(), c._clips.end(), s.clip) == c._clips.end()) c._clips.push_back(s.clip);
  return built;
}

}  // namespace Platform
