// The scripted-input file of --script (platform/input/scripted_input_source.h). A script is refused with a
// reason in UTF-8 naming its line, and then nothing is queued; or every event line is queued as one or two events
// (more for a long text), due at finite times that are not negative, in time order, with what each kind needs:
// pointers with an id of 0 or more and a finite position, known keys, finite wheel turns, non-empty UTF-8 text
// that fits its event, click paths and lanes 0 to 2.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/core/utf8.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input_source.h"

namespace Kovo::Fuzz {
namespace {

using Platform::InputEvent;
using Platform::ScriptedInputSource;

constexpr const char* kReader = "ScriptedInputSource";

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Lines that are neither blank nor comments, and the bytes of the text lines among them.
struct EventLines {
  std::size_t count = 0;
  std::size_t textBytes = 0;
};

EventLines CountEventLines(std::string_view script) {
  EventLines lines;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    const std::string_view line = Trimmed(script.substr(0, end));
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    ++lines.count;
    lines.textBytes += line.size();
  }
  return lines;
}

void CheckEvent(const ScriptedInputSource::Timed& item) {
  const InputEvent& e = item.event;
  if (!std::isfinite(item.time) || item.time < 0) Broken(kReader, "queued an event at a time that is not finite and >= 0");
  if (item.lane >= 0) {
    if (item.lane >= Platform::InputSystem::kLaneCount) Broken(kReader, "queued a lane that does not exist");
    if (e.type != InputEvent::Type::KeyDown && e.type != InputEvent::Type::KeyUp) Broken(kReader, "a lane event is no key event");
    return;
  }
  if (!item.clickPath.empty()) {
    if (item.clickPath.find('\n') != std::string::npos) Broken(kReader, "a click path runs over its line");
    return;
  }
  switch (e.type) {
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerMove:
    case InputEvent::Type::PointerLeave:
      if (e.pointerId < 0) Broken(kReader, "queued a pointer with a negative id");
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) Broken(kReader, "queued a pointer at no finite place");
      break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
      if (e.key == Platform::KeyCode::None || static_cast<int>(e.key) >= Platform::kKeyCodeCount)
        Broken(kReader, "queued a key that is no key");
      break;
    case InputEvent::Type::Wheel:
      if (!std::isfinite(e.wheel)) Broken(kReader, "queued a wheel turn that is not finite");
      break;
    case InputEvent::Type::Text: {
      const std::size_t length = ::strnlen(e.text, sizeof(e.text));
      if (length == 0 || length == sizeof(e.text)) Broken(kReader, "queued a text that is empty or not terminated");
      if (!Platform::Utf8::IsValid(std::string_view(e.text, length))) Broken(kReader, "queued a text that is not UTF-8");
      break;
    }
  }
}

}  // namespace

bool CheckInputScript(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  ScriptedInputSource source;
  // An event queued before the script: a refused script leaves the queue as it was.
  source.Push(InputEvent::PointerLeave(7));
  std::string error;
  if (!source.LoadScript(script, &error)) {
    if (!error.starts_with("line ")) Broken(kReader, "a refusal does not name its line: " + error);
    if (!Platform::Utf8::IsValid(error)) Broken(kReader, "a refusal is not UTF-8 text: " + error);
    if (source.PendingCount() != 1) Broken(kReader, "a refused script queued events");
    return false;
  }
  const EventLines lines = CountEventLines(script);
  const std::size_t queued = source.PendingCount() - 1;
  // A line gives one or two events; a text line one per piece of at most 31 bytes.
  if (queued < lines.count || queued > 2 * lines.count + lines.textBytes / 16)
    Broken(kReader, std::to_string(lines.count) + " event lines queued " + std::to_string(queued) + " events");
  const auto& pending = source.Pending();
  if (pending.front().time != -INFINITY) Broken(kReader, "an event of the script comes before the one pushed");
  double previous = -INFINITY;
  for (std::size_t i = 1; i < pending.size(); ++i) {
    const ScriptedInputSource::Timed& item = pending[i];
    if (item.time < previous) Broken(kReader, "queued events out of time order");
    previous = item.time;
    CheckEvent(item);
  }
  return true;
}

}  // namespace Kovo::Fuzz
