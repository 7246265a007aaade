#pragma once
// Decoding a clip on a worker thread, so a whole song (about a second of work) never stalls the frame
// loop. The operation completes on the main thread, in the mixer's frame step (or an explicit PollAll),
// and routines can await it:
//
//   auto load = AudioClipLoad::FromMemory(std::move(bytes), "song.ogg");
//   co_await load;
//   if (load->Succeeded()) source.SetClip(load->Clip()); else Log::Error(load->Error());
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/async_operation.h"

namespace Platform {

class AudioClip;

class AudioClipLoad : public AsyncOperation {
  struct Passkey {};

 public:
  // Starts decoding encoded bytes (the format recognised as by AudioClip::LoadFromMemory). Never null.
  static std::shared_ptr<AudioClipLoad> FromMemory(std::string bytes, std::string name);
  // Starts reading and decoding a file. Never null.
  static std::shared_ptr<AudioClipLoad> FromFile(std::string path);

  AudioClipLoad(Passkey, std::string name);
  ~AudioClipLoad() override;
  AudioClipLoad(const AudioClipLoad&) = delete;
  AudioClipLoad& operator=(const AudioClipLoad&) = delete;

  const std::string& Name() const { return _name; }
  // Valid once done: the clip, or nullptr with the reason in Error() (also logged as a warning).
  bool Succeeded() const { return IsDone() && _clip != nullptr; }
  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  const std::string& Error() const { return _error; }

  // Completes the loads whose decoding has finished, raising their Completed events. Main thread only;
  // the mixer calls it every frame.
  static void PollAll();
  // Loads started and not yet completed.
  static size_t ActiveCount();

 private:
  static std::shared_ptr<AudioClipLoad> Start(std::string input, std::string name, bool isPath);

  std::string _name;
  std::shared_ptr<AudioClip> _clip;  // written by the worker before _finished, read after
  std::string _error;
  std::thread _worker;
  std::atomic<bool> _finished{false};
};

}  // namespace Platform
