#pragma once
// A stream of the samples a source (or the whole mix) has played, for analysis on the main thread: the
// mixer appends every block it renders, the reader takes what arrived since its last read. Lock-free
// between the audio thread (writer) and the main thread (reader); when the reader falls behind by more
// than the capacity, the newest samples are dropped and counted.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class AudioTap {
 public:
  // `capacityFrames` is rounded up to a power of two.
  AudioTap(int channels, int sampleRate, size_t capacityFrames);
  AudioTap(const AudioTap&) = delete;
  AudioTap& operator=(const AudioTap&) = delete;

  int channels() const { return _channels; }
  // Frames per second of the tapped stream (the mixer's output rate, whatever the clip's rate).
  int sampleRate() const { return _sampleRate; }
  size_t CapacityFrames() const { return _capacity; }

  // Reader: copies up to out.size() / channels() interleaved frames, oldest first, and consumes them.
  // Returns the number of frames copied.
  size_t Read(std::span<float> out);
  // Reader: frames waiting to be read.
  size_t AvailableFrames() const;
  // Frames the writer had to drop because the reader did not keep up.
  std::uint64_t DroppedFrames() const { return _dropped.load(std::memory_order_relaxed); }
  // Frames written since creation.
  std::uint64_t WrittenFrames() const { return _write.load(std::memory_order_acquire); }

  // Writer (the mixer): appends interleaved frames.
  void Write(const float* interleaved, size_t frames);

 private:
  const int _channels;
  const int _sampleRate;
  const size_t _capacity;  // frames
  std::vector<float> _buffer;
  alignas(64) std::atomic<std::uint64_t> _write{0};
  alignas(64) std::atomic<std::uint64_t> _read{0};
  std::atomic<std::uint64_t> _dropped{0};
};

}  // namespace Platform
