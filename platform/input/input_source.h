#pragma once
// Where input events come from: the SDL event queue on the desktop, or a script in tests and replays.
#include <vector>

#include "platform/input/input_event.h"

namespace Platform {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that arrived since the last call, oldest first. Called once per frame.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace Platform
