#pragma once
// One input happening, as the input system receives it from a source: a pointer (mouse or finger) going
// down, moving, going up or leaving, a key going down or up, a wheel turn, or typed text.
#include <cstring>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace Platform {

struct InputEvent {
  enum class Type : unsigned char { PointerDown, PointerUp, PointerMove, PointerLeave, KeyDown, KeyUp, Wheel, Text };

  Type type = Type::PointerMove;
  int pointerId = 0;          // pointer events: 0 is the mouse, 1.. are fingers
  Vector2 position{};         // pointer events: canvas units, origin bottom-left, y up
  KeyCode key = KeyCode::None;
  bool repeat = false;        // KeyDown: produced by the key's auto-repeat
  float wheel = 0;            // Wheel: lines turned, positive away from the user (scrolls content down)
  char text[32] = {};         // Text: UTF-8, zero-terminated

  static InputEvent PointerDown(int id, Vector2 position) { return Pointer(Type::PointerDown, id, position); }
  static InputEvent PointerUp(int id, Vector2 position) { return Pointer(Type::PointerUp, id, position); }
  static InputEvent PointerMove(int id, Vector2 position) { return Pointer(Type::PointerMove, id, position); }
  static InputEvent PointerLeave(int id) { return Pointer(Type::PointerLeave, id, {}); }
  static InputEvent KeyDown(KeyCode k, bool isRepeat = false) {
    InputEvent e;
    e.type = Type::KeyDown;
    e.key = k;
    e.repeat = isRepeat;
    return e;
  }
  static InputEvent KeyUp(KeyCode k) {
    InputEvent e;
    e.type = Type::KeyUp;
    e.key = k;
    return e;
  }
  static InputEvent Wheel(float lines) {
    InputEvent e;
    e.type = Type::Wheel;
    e.wheel = lines;
    return e;
  }
  // Text longer than 31 bytes is cut at a character boundary.
  static InputEvent Text(const char* utf8) {
    InputEvent e;
    e.type = Type::Text;
    size_t n = std::strlen(utf8);
    if (n >= sizeof(e.text)) {
      n = sizeof(e.text) - 1;
      while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(e.text, utf8, n);
    e.text[n] = '\0';
    return e;
  }

 private:
  static InputEvent Pointer(Type t, int id, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.pointerId = id;
    e.position = p;
    return e;
  }
};

}  // namespace Platform
