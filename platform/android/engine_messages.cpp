/*
 * Carries text messages from any thread to receivers registered by object name. Send queues a task
 * on MainLoopQueue, and Deliver later looks up the channel and raises its event. The channel map
 * has no lock, so Listen and HasListener must stay on the main thread.
 */
#include "platform/android/engine_messages.h"

#include <map>
#include <memory>

#include "platform/android/main_loop_queue.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

using Channel = Event<std::string_view, const std::string&>;

// Main thread only.
std::map<std::string, std::unique_ptr<Channel>, std::less<>>& Channels() {
  static std::map<std::string, std::unique_ptr<Channel>, std::less<>> channels;
  return channels;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& text) {
  auto& channels = Channels();
  auto it = channels.find(objectName);
  // An entry stays in the map once made, so a channel whose subscribers have all gone must count
  // as missing too.
  if (it == channels.end() || !it->second->HasListeners()) {
    Log::Warning("Engine message ", method, "(\"", text, "\") to ", objectName, ": there is no such object");
    return;
  }
  it->second->Raise(method, text);
}

}  // namespace

Subscription EngineMessages::Listen(const std::string& objectName, Receiver receiver) {
  MainLoopQueue::EnsureInstalled();
  // Subscripting makes an empty pointer for a new name, which the next line fills; a second
  // listener reuses the channel.
  auto& channel = Channels()[objectName];
  if (!channel) channel = std::make_unique<Channel>();
  return channel->Subscribe(std::move(receiver));
}

void EngineMessages::Send(std::string objectName, std::string method, std::string text) {
  MainLoopQueue::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
    Deliver(objectName, method, text);
  });
}

bool EngineMessages::HasListener(std::string_view objectName) {
  auto& channels = Channels();
  auto it = channels.find(objectName);
  return it != channels.end() && it->second->HasListeners();
}

}  // namespace Platform
