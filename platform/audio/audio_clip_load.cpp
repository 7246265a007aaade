#include "platform/audio/audio_clip_load.h"

#include <SDL.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

// Loads not yet completed; the list keeps each alive until its Completed has been raised.
std::vector<std::shared_ptr<AudioClipLoad>>& Active() {
  static std::vector<std::shared_ptr<AudioClipLoad>> active;
  return active;
}

}  // namespace

AudioClipLoad::AudioClipLoad(Passkey, std::string name) : _name(std::move(name)) {}

AudioClipLoad::~AudioClipLoad() {
  if (_worker.joinable()) _worker.join();
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::FromMemory(std::string bytes, std::string name) {
  return Start(std::move(bytes), std::move(name), false);
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::FromFile(std::string path) {
  std::string name = path;
  return Start(std::move(path), std::move(name), true);
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::string input, std::string name, bool isPath) {
  auto load = std::make_shared<AudioClipLoad>(Passkey{}, std::move(name));
  AudioClipLoad* self = load.get();
  // The worker only touches this object, which the active list keeps alive until the thread is joined.
  load->_worker = std::thread([self, input = std::move(input), isPath] {
    std::string error;
    std::shared_ptr<AudioClip> clip =
        isPath ? AudioClip::DecodeFile(input, error)
               : AudioClip::Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()),
                                   self->_name, error);
    self->_clip = std::move(clip);
    self->_error = std::move(error);
    // The decoders report through SDL's per-thread error text, which SDL frees only for its own threads.
    SDL_TLSCleanup();
    self->_finished.store(true, std::memory_order_release);
  });
  Active().push_back(load);
  return load;
}

void AudioClipLoad::PollAll() {
  auto& active = Active();
  if (active.empty()) return;
  // Completed handlers may start new loads, so the finished ones leave the list before any is raised.
  std::vector<std::shared_ptr<AudioClipLoad>> finished;
  for (auto it = active.begin(); it != active.end();) {
    if ((*it)->_finished.load(std::memory_order_acquire)) {
      finished.push_back(std::move(*it));
      it = active.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& load : finished) {
    load->_worker.join();
    if (!load->_clip) Log::Warning("Audio clip '", load->_name, "' could not be loaded: ", load->_error);
    load->Complete();
  }
}

size_t AudioClipLoad::ActiveCount() { return Active().size(); }

}  // namespace Platform
