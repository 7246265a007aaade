#pragma once
// A fixed-capacity single-producer single-consumer queue without locks, for handing messages between the
// main thread and the audio thread. The producer stages items and makes them visible together with
// Publish(), so a batch (a frame's commands) is seen by the consumer whole or not at all.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Platform {

template <typename T, size_t Capacity> class SpscRing {
  static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // Producer: queues an item, not yet visible to the consumer. False when the queue is full.
  bool Stage(const T& item) {
    if (_staged - _read.load(std::memory_order_acquire) >= Capacity) return false;
    _items[_staged & (Capacity - 1)] = item;
    ++_staged;
    return true;
  }
  // Producer: makes every staged item visible.
  void Publish() { _write.store(_staged, std::memory_order_release); }
  // Producer: Stage then Publish.
  bool Push(const T& item) {
    if (!Stage(item)) return false;
    Publish();
    return true;
  }
  // Producer: items staged or published that the consumer has not taken yet.
  size_t PendingForProducer() const { return static_cast<size_t>(_staged - _read.load(std::memory_order_acquire)); }

  // Consumer: takes the oldest visible item. False when none is visible.
  bool Pop(T& item) {
    const std::uint64_t read = _read.load(std::memory_order_relaxed);
    if (read == _write.load(std::memory_order_acquire)) return false;
    item = _items[read & (Capacity - 1)];
    _read.store(read + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> _items{};
  alignas(64) std::atomic<std::uint64_t> _write{0};
  alignas(64) std::atomic<std::uint64_t> _read{0};
  alignas(64) std::uint64_t _staged = 0;  // producer only
};

}  // namespace Platform
