#pragma once
// Synthetic input for tests and replays: events pushed now arrive at the next frame; scheduled events
// arrive in the first frame whose real time has reached theirs.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input_source.h"

namespace Platform {

class ScriptedInputSource : public InputSource {
 public:
  // Queues an event for the next frame.
  void Push(const InputEvent& event);
  // Queues an event for the first frame at or after `realSeconds` of unscaled time (Time::RealTime).
  void Schedule(double realSeconds, const InputEvent& event);
  // Convenience: a pointer goes down and up at the same place within one frame.
  void Tap(int pointerId, Vector2 position);
  // A key goes down and up within one frame.
  void PressKey(KeyCode key);

  // Reads a replay script, one event per line, times in seconds of real time:
  //   <t> down|up|move|tap <pointerId> <x> <y>    canvas units, origin bottom-left
  //   <t> leave <pointerId>
  //   <t> key|keyup|press <KeyName>               press = down and up in one frame
  //   <t> wheel <lines>
  //   <t> text <utf-8 text to the end of the line>   longer texts arrive as several Text events
  //   <t> click <object path>                     the mouse clicks the middle of the object, found when due
  //   <t> lanedown|laneup|lanepress <lane>        the lane's first key (its binding when due)
  // Blank lines and lines starting with '#' are skipped. On a malformed line nothing is queued, `error`
  // names the line, and false is returned.
  bool LoadScript(std::string_view script, std::string* error = nullptr);

  // Finds where an object named by its path ("HUD/PausePanel/Restart") is on the canvas now, for clicks;
  // nothing when it is not there. The interface layer installs it; without one, clicks are dropped (logged).
  using ObjectLocator = std::function<std::optional<Vector2>(std::string_view path)>;
  static void SetObjectLocator(ObjectLocator locator);

  // One queued event and when it is due.
  struct Timed {
    double time;
    InputEvent event;
    std::string clickPath;  // a click to place when due
    int lane = -1;          // a key event of this lane, its key chosen when due
  };

  size_t PendingCount() const { return _pending.size(); }
  // The queued events, in the order they will arrive.
  const std::deque<Timed>& Pending() const { return _pending; }
  void Clear() { _pending.clear(); }

  void Poll(std::vector<InputEvent>& out) override;

 private:
  void Schedule(Timed item);
  void Expand(const Timed& item, std::vector<InputEvent>& out) const;
  std::deque<Timed> _pending;  // ordered by time, then by the order they were queued
};

}  // namespace Platform
