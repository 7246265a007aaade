/*
 * Moves interleaved frames through a ring buffer addressed by two running counters that are not
 * wrapped. Write advances one and Read the other, so their difference is the fill level. Each side
 * publishes its counter only after copying, and the release/acquire pair makes the samples visible
 * first.
 */
#include "platform/audio/audio_tap.h"

#include <algorithm>
#include <bit>

namespace Platform {

AudioTap::AudioTap(int channels, int sampleRate, size_t capacityFrames)
    : _channels(std::max(channels, 1)),
      _sampleRate(sampleRate),
      _capacity(std::bit_ceil(std::max<size_t>(capacityFrames, 16))),
      _buffer(_capacity * static_cast<size_t>(_channels)) {}

size_t AudioTap::AvailableFrames() const {
  return static_cast<size_t>(_write.load(std::memory_order_acquire) - _read.load(std::memory_order_relaxed));
}

void AudioTap::Write(const float* interleaved, size_t frames) {
  const std::uint64_t write = _write.load(std::memory_order_relaxed);
  const size_t used = static_cast<size_t>(write - _read.load(std::memory_order_acquire));
  const size_t n = std::min(frames, _capacity - used);
  if (n < frames) _dropped.fetch_add(frames - n, std::memory_order_relaxed);
  const size_t ch = static_cast<size_t>(_channels);
  const size_t start = static_cast<size_t>(write & (_capacity - 1));
  // The copy splits where the buffer ends: with capacity 16, start 14 and n 5, two frames fill
  // slots 14 and 15 and three go to slots 0 to 2.
  const size_t first = std::min(n, _capacity - start);
  std::copy_n(interleaved, first * ch, _buffer.data() + start * ch);
  std::copy_n(interleaved + first * ch, (n - first) * ch, _buffer.data());
  _write.store(write + n, std::memory_order_release);
}

size_t AudioTap::Read(std::span<float> out) {
  const std::uint64_t read = _read.load(std::memory_order_relaxed);
  const size_t ch = static_cast<size_t>(_channels);
  const size_t available = static_cast<size_t>(_write.load(std::memory_order_acquire) - read);
  const size_t n = std::min(available, out.size() / ch);
  const size_t start = static_cast<size_t>(read & (_capacity - 1));
  const size_t first = std::min(n, _capacity - start);
  std::copy_n(_buffer.data() + start * ch, first * ch, out.data());
  std::copy_n(_buffer.data(), (n - first) * ch, out.data() + first * ch);
  // Hands the slots back to the writer; stored before the copies, Write could overwrite frames
  // still being read.
  _read.store(read + n, std::memory_order_release);
  return n;
}

}  // namespace Platform
