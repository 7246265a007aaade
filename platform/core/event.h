#pragma once
// Typed multicast event. Subscribe returns a token that unsubscribes when dropped. Raising with no
// listeners does nothing; a listener removed while the event is being raised is not called again, and one
// added while it is being raised is first called on the next raise. Subscribing and unsubscribing cost no
// walk over the other listeners, so an event with thousands of them (one per pooled object) stays cheap
// to join and leave.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Move-only connection; dropping it (or calling Reset) unsubscribes. Safe to outlive its event.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> state, void (*unsubscribe)(void*, std::uint64_t), std::uint64_t id)
      : _state(std::move(state)), _unsubscribe(unsubscribe), _id(id) {}
  Subscription(Subscription&& o) noexcept { *this = std::move(o); }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      _state = std::move(o._state);
      _unsubscribe = o._unsubscribe;
      _id = o._id;
      o._unsubscribe = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (_unsubscribe) {
      if (auto s = _state.lock()) _unsubscribe(s.get(), _id);
      _unsubscribe = nullptr;
    }
  }
  bool Connected() const { return _unsubscribe && !_state.expired(); }

 private:
  std::weak_ptr<void> _state;
  void (*_unsubscribe)(void*, std::uint64_t) = nullptr;
  std::uint64_t _id = 0;
};

// Keeps several subscriptions alive together, typically for the lifetime of a component.
class SubscriptionBag {
 public:
  void Add(Subscription s) { _items.push_back(std::move(s)); }
  SubscriptionBag& operator+=(Subscription s) { Add(std::move(s)); return *this; }
  void Clear() { _items.clear(); }

 private:
  std::vector<Subscription> _items;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _state(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a listener; it stays until the returned token is dropped.
  Subscription Subscribe(Handler handler) {
    std::uint64_t id = ++_state->nextId;
    _state->slots.push_back({id, std::move(handler), true});
    ++_state->aliveCount;
    return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(_state)), &Unsubscribe, id);
  }

  bool HasListeners() const { return _state->aliveCount > 0; }

  // Calls every listener in subscription order.
  void Raise(Args... args) const {
    if (_state->aliveCount == 0) return;
    // Held for the call: a listener may destroy the object that owns this event.
    std::shared_ptr<State> keep = _state;
    State& st = *keep;
    ++st.raising;
    const size_t count = st.slots.size();
    // Slots live in a deque, so a listener subscribing during the call moves none of them; removed slots
    // are only flagged until the outermost raise ends, so a listener may unsubscribe itself safely.
    for (size_t i = 0; i < count; ++i)
      if (st.slots[i].alive) st.slots[i].handler(args...);
    --st.raising;
    if (st.raising == 0) st.AfterRaise();
  }

  void Clear() {
    for (auto& s : _state->slots) s.alive = false;
    _state->aliveCount = 0;
    _state->deadCount = _state->slots.size();
    if (_state->raising == 0) {
      _state->Compact();
    } else {
      _state->releaseAfterRaise = true;
    }
  }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
    bool alive;
  };
  struct State {
    // In subscription order, so also in id order.
    std::deque<Slot> slots;
    std::uint64_t nextId = 0;
    int raising = 0;
    size_t aliveCount = 0;
    // Removed slots not yet erased.
    size_t deadCount = 0;
    void Compact() {
      std::erase_if(slots, [](const Slot& s) { return !s.alive; });
      deadCount = 0;
    }
    // Erasing on every removal would cost a walk over every listener each time; waiting until half are
    // removed keeps a removal's share of the erasing constant.
    void CompactIfSparse() {
      if (deadCount > 0 && deadCount * 2 >= slots.size()) Compact();
    }
    // Listeners removed during the raise let go of what they hold once no raise runs any more.
    void AfterRaise() {
      if (!releaseAfterRaise) {
        CompactIfSparse();
        return;
      }
      releaseAfterRaise = false;
      // Destroyed only once the slots are in order again: what a handler holds may unsubscribe others.
      std::vector<Handler> dying;
      for (Slot& s : slots)
        if (!s.alive && s.handler) {
          dying.push_back(std::move(s.handler));
          s.handler = nullptr;
        }
      CompactIfSparse();
    }
    bool releaseAfterRaise = false;
  };

  static void Unsubscribe(void* raw, std::uint64_t id) {
    auto* st = static_cast<State*>(raw);
    auto it = std::lower_bound(st->slots.begin(), st->slots.end(), id,
                               [](const Slot& s, std::uint64_t wanted) { return s.id < wanted; });
    if (it == st->slots.end() || it->id != id || !it->alive) return;
    it->alive = false;
    --st->aliveCount;
    ++st->deadCount;
    if (st->raising == 0) {
      // Nothing of this event runs now: what the listener holds is let go at once, as an erase would, but
      // only after the slots are in order again, since it may unsubscribe others.
      Handler dying = std::move(it->handler);
      it->handler = nullptr;
      st->CompactIfSparse();
    } else {
      st->releaseAfterRaise = true;
    }
  }

  std::shared_ptr<State> _state;
};

}  // namespace Platform
