/*
 * Plays input from a queue ordered by time, filled by direct calls or by a text script. LoadScript
 * parses the whole text first and queues its events only if every line is good. Poll hands over
 * what is due by the real-time clock. Clicks on objects and lane events are stored unresolved, and
 * Expand turns them into pointer or key events at that moment, so they follow the layout and
 * bindings of the time they play.
 */
#include "platform/input/scripted_input_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/utf8.h"
#include "platform/input/input_system.h"

namespace Platform {
namespace {

// Carriage return counts as blank, so scripts with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& s) {
  // " tap 0 5" yields "tap" and leaves " 0 5". With nothing left the word is empty, which
  // ParseNumber refuses, so missing arguments need no check of their own.
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  return word;
}

// A whole word as a number. from_chars reads "nan" and "inf": no time or position can be either, and a NaN
// time would break the ordering the schedule relies on.
template <typename T> bool ParseNumber(std::string_view word, T& out) {
  if (word.empty()) return false;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // The whole word must be used up: "12px" fails, and so does "1.5" where an integer is wanted.
  if (ec != std::errc() || ptr != word.data() + word.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// One locator is shared by all scripted sources. As a local static it is built on first use, so it
// can be set during static initialisation too.
ScriptedInputSource::ObjectLocator& Locator() {
  static ScriptedInputSource::ObjectLocator locator;
  return locator;
}

}  // namespace

void ScriptedInputSource::SetObjectLocator(ObjectLocator locator) { Locator() = std::move(locator); }

void ScriptedInputSource::Push(const InputEvent& event) {
  // Minus infinity puts the event ahead of all timed ones and makes it due at the next Poll.
  Schedule(-std::numeric_limits<double>::infinity(), event);
}

void ScriptedInputSource::Schedule(double realSeconds, const InputEvent& event) { Schedule(Timed{realSeconds, event, {}, -1}); }

void ScriptedInputSource::Schedule(Timed item) {
  // Keeps the queue sorted, which Poll relies on. upper_bound goes behind equal times, so a down
  // and an up with the same time stay in order: a new 2 in 1, 2, 2, 3 lands just before the 3.
  auto at = std::upper_bound(_pending.begin(), _pending.end(), item.time,
                             [](double t, const Timed& queued) { return t < queued.time; });
  _pending.insert(at, std::move(item));
}

void ScriptedInputSource::Tap(int pointerId, Vector2 position) {
  // Both events come out of the same Poll, so the press and the release fall in one frame.
  Push(InputEvent::PointerDown(pointerId, position));
  Push(InputEvent::PointerUp(pointerId, position));
}

void ScriptedInputSource::PressKey(KeyCode key) {
  Push(InputEvent::KeyDown(key));
  Push(InputEvent::KeyUp(key));
}

// Times are compared with Time::RealTime() as they stand, not counted from the load; one already
// past plays at the next Poll. On failure nothing is queued, and `error`, which may be null, gets
// the first bad line.
bool ScriptedInputSource::LoadScript(std::string_view script, std::string* error) {
  std::vector<Timed> parsed;
  auto add = [&](double t, const InputEvent& e) { parsed.push_back(Timed{t, e, {}, -1}); };
  int lineNumber = 0;
  auto fail = [&](std::string_view line, const char* why) {
    // The line is shown up to its first byte that is not UTF-8, so that the message is text whatever the file holds.
    const std::string_view shown = Utf8::Prefix(line, 80);
    if (error)
      *error = "line " + std::to_string(lineNumber) + " (" + std::string(shown) + (shown.size() < line.size() ? "..." : "") +
               "): " + why;
    return false;
  };
  while (!script.empty()) {
    // Counted before blank lines and comments are skipped, so messages match the line numbers of
    // the script.
    ++lineNumber;
    size_t end = script.find('\n');
    std::string_view line = Trim(script.substr(0, end));
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest = line;
    double t = 0;
    if (!ParseNumber(NextWord(rest), t) || t < 0)
      return fail(line, "expected a time: a finite number of seconds, not negative");
    std::string_view verb = NextWord(rest);
    // Takes its words from `rest` in order and refuses extra ones. No upper limit is set on the id
    // here; the input system ignores pointers from kMaxPointers up.
    auto pointerArgs = [&](bool withPosition, InputEvent::Type type, std::vector<InputEvent>& out) {
      int id = 0;
      float x = 0, y = 0;
      if (!ParseNumber(NextWord(rest), id) || id < 0) return false;
      if (withPosition && (!ParseNumber(NextWord(rest), x) || !ParseNumber(NextWord(rest), y))) return false;
      if (!Trim(rest).empty()) return false;
      InputEvent e = type == InputEvent::Type::PointerLeave ? InputEvent::PointerLeave(id) : InputEvent{};
      if (type != InputEvent::Type::PointerLeave) {
        e.type = type;
        e.pointerId = id;
        e.position = {x, y};
      }
      out.push_back(e);
      return true;
    };
    std::vector<InputEvent> events;
    if (verb == "down" || verb == "up" || verb == "move" || verb == "tap") {
      // A tap is parsed as a down, and its matching up is added below at the same position.
      auto type = verb == "up" ? InputEvent::Type::PointerUp
                : verb == "move" ? InputEvent::Type::PointerMove : InputEvent::Type::PointerDown;
      if (!pointerArgs(true, type, events)) return fail(line, "expected <pointerId> <x> <y>");
      if (verb == "tap") events.push_back(InputEvent::PointerUp(events[0].pointerId, events[0].position));
    } else if (verb == "leave") {
      if (!pointerArgs(false, InputEvent::Type::PointerLeave, events)) return fail(line, "expected <pointerId>");
    } else if (verb == "key" || verb == "keyup" || verb == "press") {
      auto key = KeyCodeFromName(NextWord(rest));
      if (!key || !Trim(rest).empty()) return fail(line, "expected one key name");
      // The two conditions make "key" a down alone, "keyup" an up alone and "press" both.
      if (verb != "keyup") events.push_back(InputEvent::KeyDown(*key));
      if (verb != "key") events.push_back(InputEvent::KeyUp(*key));
    } else if (verb == "wheel") {
      float lines = 0;
      if (!ParseNumber(NextWord(rest), lines) || !Trim(rest).empty()) return fail(line, "expected a number of lines");
      events.push_back(InputEvent::Wheel(lines));
    } else if (verb == "text") {
      std::string_view text = Trim(rest);
      if (text.empty()) return fail(line, "expected text");
      // Typed text is UTF-8 and has no NUL, which would end it early in the event.
      if (!Utf8::IsValid(text) || text.find('\0') != std::string_view::npos)
        return fail(line, "expected UTF-8 text without NUL bytes");
      // An event holds a few characters; a longer text arrives in pieces, as a platform's text input sends it.
      while (!text.empty()) {
        // A piece has at most 31 bytes, leaving one for the terminator: 70 ASCII letters become
        // 31, 31 and 8. The validity check above matters here, since a bad first byte would give
        // an empty piece and the loop wouldn't end.
        const std::string piece(Utf8::Prefix(text, sizeof(InputEvent::text) - 1));
        events.push_back(InputEvent::Text(piece.c_str()));
        text.remove_prefix(piece.size());
      }
    } else if (verb == "click") {
      std::string path(Trim(rest));
      if (path.empty()) return fail(line, "expected an object path");
      // The path is the whole rest of the line, so it may contain blanks. The position is a
      // placeholder until Expand looks the object up.
      parsed.push_back(Timed{t, InputEvent::PointerDown(0, {}), std::move(path), -1});
    } else if (verb == "lanedown" || verb == "laneup" || verb == "lanepress") {
      int lane = -1;
      if (!ParseNumber(NextWord(rest), lane) || lane < 0 || lane >= InputSystem::kLaneCount || !Trim(rest).empty())
        return fail(line, "expected a lane number 0, 1 or 2");
      // KeyCode::None is a placeholder; Expand puts in the lane's key when the event plays.
      if (verb != "laneup") parsed.push_back(Timed{t, InputEvent::KeyDown(KeyCode::None), {}, lane});
      if (verb != "lanedown") parsed.push_back(Timed{t, InputEvent::KeyUp(KeyCode::None), {}, lane});
    } else {
      return fail(line, "unknown event");
    }
    // Click and lane lines have filled `parsed` themselves and leave `events` empty.
    for (const auto& e : events) add(t, e);
  }
  // Lines with equal times keep their order in the script, because Schedule inserts behind equals.
  for (auto& item : parsed) Schedule(std::move(item));
  return true;
}

void ScriptedInputSource::Expand(const Timed& item, std::vector<InputEvent>& out) const {
  if (item.lane >= 0) {
    const InputSystem* input = InputSystem::Current();
    // Without a current input system the default bindings are used. They are held in a local so
    // that the reference below has something to refer to.
    const std::vector<KeyCode> defaults = input ? std::vector<KeyCode>{} : InputSystem::DefaultLaneKeys(item.lane);
    const std::vector<KeyCode>& keys = input ? input->LaneKeys(item.lane) : defaults;
    if (keys.empty()) {
      Log::Warning("Script: lane ", item.lane, " has no key");
      return;
    }
    InputEvent e = item.event;
    // The first bound key stands for the lane. Its event then takes the same way as a real key
    // press.
    e.key = keys.front();
    out.push_back(e);
    return;
  }
  if (!item.clickPath.empty()) {
    std::optional<Vector2> at = Locator() ? Locator()(item.clickPath) : std::nullopt;
    // An object that can't be found, or a locator that was not set, costs only this click; the
    // rest of the script plays on.
    if (!at) {
      Log::Warning("Script: no object to click at ", item.clickPath);
      return;
    }
    out.push_back(InputEvent::PointerDown(item.event.pointerId, *at));
    out.push_back(InputEvent::PointerUp(item.event.pointerId, *at));
    return;
  }
  out.push_back(item.event);
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
  const double now = Time::RealTime();
  // The front is the earliest, so the loop can stop at the first item not yet due. At 1.02
  // seconds, items at 1.00 and 1.01 go out together and one at 1.50 waits.
  while (!_pending.empty() && _pending.front().time <= now) {
    // Expand reads the item in place, so it must be removed only afterwards.
    Expand(_pending.front(), out);
    _pending.pop_front();
  }
}

}  // namespace Platform
