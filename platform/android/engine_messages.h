#pragma once
// The engine's message delivery: the Java side calls a named method of a named scene object with one text
// ("FileResult", "PermissionResult"). Messages may be sent from any thread; they are delivered on the main
// loop at the start of a later frame, to the receiver listening under the object's name. A message to a
// name nobody listens under is logged and dropped, as the engine drops a message to a missing object.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace Platform {

class EngineMessages {
 public:
  using Receiver = std::function<void(std::string_view method, const std::string& text)>;

  // Main thread: the receiver gets the messages sent to `objectName` until the token is dropped. A second
  // listener under the same name hears them too.
  static Subscription Listen(const std::string& objectName, Receiver receiver);
  // Any thread: queues the message for the main loop.
  static void Send(std::string objectName, std::string method, std::string text);
  // Main thread: whether anyone listens under the name.
  static bool HasListener(std::string_view objectName);
};

}  // namespace Platform
