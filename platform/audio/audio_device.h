#pragma once
// Where the mix goes and what drives its clock: an SDL output device (the audio thread pulls blocks) or
// the offline device (the frame loop pushes exactly each frame's duration).
namespace Platform {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Once per frame on the main thread, at the start of the frame.
  virtual void Tick() = 0;
  // True when an audio thread renders on its own clock.
  virtual bool IsRealTime() const = 0;
};

}  // namespace Platform
