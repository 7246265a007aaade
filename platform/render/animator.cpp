/*
 * Plays the clips of a controller's states and moves between those states. Advance is the centre:
 * it binds targets when needed, fires events for the time passed, tries a transition and then
 * writes the pose, so the pose belongs to the state reached last. Parameters live in _values,
 * indexed as in the controller, and are read when transitions are tested. Event handlers run in
 * the middle of this and may change the state, so the code compares _state after calling them.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/alpha_target.h"

namespace Platform {
namespace {

// CurrentStateName returns a reference, so its answer for "no state" must outlive the call.
const std::string kNoState;
// A long stall must not fire an event thousands of times.
constexpr int kMaxEventRepeats = 16;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  _bound = false;
  Restart();
}

// Rebuilds _values in the order of the controller's parameters, so an index from FindParameter
// fits both lists. Triggers start unset whatever their default says. Event handlers are kept.
void Animator::Restart() {
  _values.clear();
  _state = -1;
  _stateTime = 0;
  _entryPending = false;
  if (!_controller) return;
  for (const auto& p : _controller->Parameters()) _values.push_back(p.isTrigger ? 0 : p.defaultValue);
  Enter(_controller->DefaultState(), 0);
}

void Animator::OnEnable() {
  // Coming back to life starts over from the default state with fresh parameters.
  _bound = false;
  Restart();
}

void Animator::LateUpdate() { Advance(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

// Warns and returns -1 for an unknown name, a parameter of the other kind or a missing controller.
// The setters then do nothing, and the getters answer false or 0.
int Animator::ParameterIndex(const std::string& name, bool trigger) const {
  const int index = _controller ? _controller->FindParameter(name) : -1;
  if (index < 0 || _controller->Parameters()[static_cast<size_t>(index)].isTrigger != trigger) {
    Log::Warning("Animator on ", Name(), ": no ", trigger ? "trigger" : "integer", " parameter \"", name, "\"");
    return -1;
  }
  return index;
}

// The trigger stays set until a transition that names it is taken, ResetTrigger clears it or the
// animator restarts.
void Animator::SetTrigger(const std::string& name) {
  const int i = ParameterIndex(name, true);
  if (i >= 0) _values[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  const int i = ParameterIndex(name, true);
  if (i >= 0) _values[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  const int i = ParameterIndex(name, true);
  return i >= 0 && _values[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
  const int i = ParameterIndex(name, false);
  if (i >= 0) _values[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(const std::string& name) const {
  const int i = ParameterIndex(name, false);
  return i >= 0 ? _values[static_cast<size_t>(i)] : 0;
}

// Enters the state without testing any transition and leaves the parameters as they are. Events
// and the pose wait for the next Advance.
bool Animator::Play(const std::string& stateName, float normalizedTime) {
  const int s = _controller ? _controller->FindState(stateName) : -1;
  if (s < 0) {
    Log::Warning("Animator on ", Name(), ": no state \"", stateName, "\"");
    return false;
  }
  Enter(s, normalizedTime);
  return true;
}

const std::string& Animator::CurrentStateName() const {
  if (!_controller || _state < 0) return kNoState;
  return _controller->States()[static_cast<size_t>(_state)].name;
}

const AnimationClip* Animator::CurrentClip() const {
  if (!_controller || _state < 0) return nullptr;
  return _controller->States()[static_cast<size_t>(_state)].clip.get();
}

float Animator::CurrentClipLength() const {
  const AnimationClip* clip = CurrentClip();
  return clip ? clip->Length() : 0;
}

// Not wrapped for looping clips: 3 seconds into a 2-second loop gives 1.5.
float Animator::NormalizedTime() const {
  const float length = CurrentClipLength();
  // An empty state (or a clip of no length) counts as played through at once.
  return length > 0 ? _stateTime / length : 1.0f;
}

// Replaces an existing entry, so a name appears at most once and the other lookups can stop at the
// first match.
void Animator::SetEventHandler(const std::string& name, std::function<void()> handler) {
  for (auto& [n, h] : _handlers)
    if (n == name) {
      h = std::move(handler);
      return;
    }
  _handlers.emplace_back(name, std::move(handler));
}

void Animator::RemoveEventHandler(const std::string& name) {
  for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
    if (it->first == name) {
      _handlers.erase(it);
      return;
    }
}

// Turns the fraction into seconds: 0.5 of a 2-second clip starts at 1. Events at time 0 are marked
// as due only when playback starts at the very beginning, so starting further in skips them.
void Animator::Enter(int state, float normalizedTime) {
  _state = state;
  const float length = CurrentClipLength();
  _stateTime = std::max(normalizedTime, 0.0f) * length;
  _entryPending = _stateTime <= 0;
}

// Calls the named handler first, then raises AnimationEventRaised whether or not a handler ran.
// The warning appears only when neither had a taker; an empty handler counts as none.
void Animator::Dispatch(const std::string& name) {
  bool handled = false;
  for (auto& [n, h] : _handlers)
    if (n == name && h) {
      auto handler = h;  // the handler may replace itself
      handler();
      handled = true;
      break;
    }
  AnimationEventRaised.Raise(name);
  if (!handled && !AnimationEventRaised.HasListeners())
    Log::Warning("Animator on ", Name(), ": event \"", name, "\" has no handler");
}

// Handles events at time 0, which FireEvents cannot report for a first step because its range
// leaves out the starting point.
void Animator::FireEntryEvents() {
  if (!_entryPending) return;
  // Cleared before any handler runs, so a handler that enters another state can mark that state's
  // own entry events as due.
  _entryPending = false;
  const AnimationClip* clip = CurrentClip();
  if (!clip) return;
  const int state = _state;
  for (const auto& e : clip->Events()) {
    // Events are sorted by time, so the first later one ends the search.
    if (e.time > 0) break;
    Dispatch(e.name);
    if (_state != state) return;  // a handler moved the animator elsewhere
  }
}

// Fires events in the range (from, to]. Leaving out the start keeps an event that fell exactly on
// the end of one step from firing again in the next.
void Animator::FireEvents(float from, float to) {
  const AnimationClip* clip = CurrentClip();
  if (!clip || to <= from) return;
  const float length = clip->Length();
  const int state = _state;
  for (const auto& e : clip->Events()) {
    int times = 0;
    if (clip->IsLooping() && length > 0) {
      // Every pass over the event's time, in each repetition of the clip, in (from, to].
      const double first = std::floor((static_cast<double>(from) - e.time) / length) + 1;
      // `first` and `last` number the repetitions whose copy of the event lies in the range. With
      // length 1, an event at 0.25 and a step from 0.9 to 2.5, they are 1 and 2, so it fires
      // twice, for 1.25 and 2.25.
      const double last = std::floor((static_cast<double>(to) - e.time) / length);
      times = static_cast<int>(std::clamp(last - std::max(first, 0.0) + 1, 0.0, double(kMaxEventRepeats)));
    } else {
      times = (e.time > from && e.time <= to) ? 1 : 0;
    }
    for (int k = 0; k < times; ++k) {
      Dispatch(e.name);
      if (_state != state) return;
    }
  }
}

// All conditions must hold, and a transition with no conditions passes on exit time alone. Since
// normalized time does not wrap, an exit time of 1 on a looping clip holds from the end of the
// first pass onwards. A state without a clip counts as 1, so it meets that exit time at once.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const int i = _controller->FindParameter(c.parameter);
    // A parameter the controller does not know reads as 0, so a trigger condition on it fails.
    const int v = i >= 0 ? _values[static_cast<size_t>(i)] : 0;
    using Kind = AnimatorController::Condition::Kind;
    switch (c.kind) {
      case Kind::Trigger: if (v == 0) return false; break;
      case Kind::IntegerGreater: if (!(v > c.threshold)) return false; break;
      case Kind::IntegerLess: if (!(v < c.threshold)) return false; break;
      case Kind::IntegerEquals: if (v != c.threshold) return false; break;
      case Kind::IntegerNotEqual: if (v == c.threshold) return false; break;
    }
  }
  return true;
}

bool Animator::TryTransitions() {
  // Transitions from any state take precedence, then the current state's, each in declaration order.
  const auto& all = _controller->Transitions();
  const AnimatorController::Transition* chosen = nullptr;
  for (const auto& t : all)
    if (t.from == AnimatorController::kAnyState && ConditionsHold(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const auto& t : all)
      if (t.from == _state && ConditionsHold(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return false;
  // Leaving at the end of a clip keeps the overshoot, so repeated passes do not drift behind the clock.
  float carry = 0;
  // With an exit time of 1 on a 0.5-second clip, leaving at 0.6 carries 0.1 seconds into the next
  // state.
  if (chosen->hasExitTime) carry = std::max(_stateTime - chosen->exitTime * CurrentClipLength(), 0.0f);
  // Uses up only the triggers the chosen transition names; others stay set for later transitions.
  for (const auto& c : chosen->conditions)
    if (c.kind == AnimatorController::Condition::Kind::Trigger) {
      const int i = _controller->FindParameter(c.parameter);
      if (i >= 0) _values[static_cast<size_t>(i)] = 0;
    }
  Enter(chosen->to, 0);
  FireEntryEvents();
  // The carried time applies only if the entry events left the animator in the new state. Its
  // events are fired here, because the next Advance starts counting from _stateTime.
  if (carry > 0 && _state == chosen->to) {
    _stateTime = carry;
    FireEvents(0, _stateTime);
  }
  return true;
}

// Resolves paths to objects once, so that ApplyPose need not search each time. SetController and
// OnEnable clear _bound, and the next Advance then binds again and takes fresh defaults.
void Animator::Bind() {
  _bound = true;
  _bindings.clear();
  _stateTracks.clear();
  if (!_controller) return;
  // One binding per (path, property) any clip animates, holding the value found now as its default.
  for (const auto& clip : _controller->AnimationClips()) {
    for (const auto& track : clip->Tracks()) {
      bool known = false;
      for (const auto& b : _bindings) known = known || (b.path == track.path && b.property == track.property);
      // Later clips reuse the first binding, and so its default value.
      if (known) continue;
      Binding b;
      b.path = track.path;
      b.property = track.property;
      b.target = track.path.empty() ? &transform() : transform().Find(track.path);
      if (!b.target) {
        Log::Warning("Animator on ", Name(), ": clip ", clip->Name(), " animates missing object \"", track.path, "\"");
        continue;
      }
      switch (b.property) {
        case AnimationClip::Property::Scale: b.defaultValue = b.target->localScale; break;
        case AnimationClip::Property::Position: b.defaultValue = b.target->localPosition; break;
        case AnimationClip::Property::Alpha:
          b.alphaTarget = b.target->gameObject().GetComponent<IAlphaTarget>();
          if (!b.alphaTarget) {
            Log::Warning("Animator on ", Name(), ": clip ", clip->Name(), " fades \"", track.path,
                         "\" which has nothing to fade");
            continue;
          }
          b.defaultValue = {b.alphaTarget->GetAlpha(), 0, 0};
          break;
      }
      _bindings.push_back(std::move(b));
    }
  }
  for (const auto& state : _controller->States()) {
    // For each state, maps every binding to a track index in that state's clip, or -1 where the
    // clip does not animate it or there is no clip.
    std::vector<int> tracks(_bindings.size(), -1);
    if (state.clip) {
      const auto& clipTracks = state.clip->Tracks();
      for (size_t b = 0; b < _bindings.size(); ++b)
        for (size_t t = 0; t < clipTracks.size(); ++t)
          if (clipTracks[t].path == _bindings[b].path && clipTracks[t].property == _bindings[b].property)
            tracks[b] = static_cast<int>(t);
    }
    _stateTracks.push_back(std::move(tracks));
  }
}

void Animator::ApplyPose() {
  const AnimationClip* clip = CurrentClip();
  float t = _stateTime;
  if (clip) {
    const float length = clip->Length();
    // A looping clip wraps, so 5 seconds into a 2-second loop samples at 1; any other clip holds
    // its final pose.
    t = clip->IsLooping() && length > 0 ? std::fmod(_stateTime, length) : std::min(_stateTime, length);
  }
  const auto& tracks = _stateTracks[static_cast<size_t>(_state)];
  for (size_t i = 0; i < _bindings.size(); ++i) {
    const Binding& b = _bindings[i];
    // What this state does not animate goes back to its default, so nothing lingers from the
    // previous state. Without a clip all entries are -1, so `clip` is not read.
    const Vector3 value = tracks[i] >= 0 ? clip->Tracks()[static_cast<size_t>(tracks[i])].Sample(t) : b.defaultValue;
    switch (b.property) {
      case AnimationClip::Property::Scale: b.target->localScale = value; break;
      case AnimationClip::Property::Position: b.target->localPosition = value; break;
      case AnimationClip::Property::Alpha: b.alphaTarget->SetAlpha(Clamp01(value.x)); break;
    }
  }
}

void Animator::Advance(float seconds) {
  if (!_controller || _state < 0) return;
  if (!_bound) Bind();
  FireEntryEvents();
  // Read after the entry events, since a handler may have moved to a state with another speed.
  const float stateSpeed = _controller->States()[static_cast<size_t>(_state)].speed;
  // Each factor is held at 0 or above, so playback can pause but not run backwards. 0.1 seconds at
  // speed 2 in a state of speed 0.5 advances by 0.1.
  const float step = std::max(seconds, 0.0f) * std::max(speed, 0.0f) * std::max(stateSpeed, 0.0f);
  const float from = _stateTime;
  _stateTime += step;
  const int state = _state;
  // Events come before transitions, so those reached in this step still fire before the state is
  // left.
  FireEvents(from, _stateTime);
  // One transition per step, unless an event handler already changed the state.
  if (_state == state) TryTransitions();
  ApplyPose();
}

}  // namespace Platform
