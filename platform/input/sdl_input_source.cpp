/*
 * Feeds the frame's input list from SDL. Poll drains the SDL queue, showing each event to
 * RawEvent's listeners before Translate turns it into input events. Both mapping helpers end in
 * the same letterbox provider, so mouse and finger positions share one canvas space. A finger
 * keeps the pointer id it got on touch-down until it lifts, through two parallel tables that the
 * down, motion and up cases share.
 */
#include "platform/input/sdl_input_source.h"

#include "platform/core/application.h"

namespace Platform {

// The default provider fits the reference canvas anew for each size asked for, so a resized window
// needs no call here.
SdlInputSource::SdlInputSource()
    : _letterbox([](int w, int h) { return Letterbox::Fit(w, h); }) {}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  // Without SDL's event subsystem there is no queue to read, and the frame gets no input from
  // here.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Listeners run first because Translate frees the text of a drop event. They must copy that
    // text if they need it later.
    RawEvent.Raise(event);
    Translate(event, out);
  }
}

Vector2 SdlInputSource::MapWindowPoint(Uint32 windowId, float x, float y) const {
  int w = 0, h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  // Without a known window the point is taken as already in canvas pixels (tests, offscreen runs).
  if (w <= 0 || h <= 0) {
    w = static_cast<int>(Letterbox::kReferenceWidth);
    h = static_cast<int>(Letterbox::kReferenceHeight);
  }
  return _letterbox(w, h).ToCanvas({x, y});
}

// SDL gives finger positions as fractions of the window, so they are scaled to window coordinates
// first: (0.5, 0.25) in an 800x600 window becomes (400, 150) before the letterbox maps it.
Vector2 SdlInputSource::MapNormalized(Uint32 windowId, float x, float y) const {
  int w = 0, h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) {
    w = static_cast<int>(Letterbox::kReferenceWidth);
    h = static_cast<int>(Letterbox::kReferenceHeight);
  }
  return _letterbox(w, h).ToCanvas({x * static_cast<float>(w), y * static_cast<float>(h)});
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      // The dropped name is ours to free, after RawEvent's listeners have read it.
      SDL_free(e.drop.file);
      break;
    case SDL_MOUSEMOTION:
      // Touches reach us as fingers; SDL's mouse copies of them would press twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back(InputEvent::PointerMove(0, MapWindowPoint(e.motion.windowID, static_cast<float>(e.motion.x),
                                                              static_cast<float>(e.motion.y))));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Vector2 p = MapWindowPoint(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(0, p) : InputEvent::PointerUp(0, p));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float lines = e.wheel.preciseY;
      // A flipped wheel reports the opposite sign, so 1.5 becomes -1.5 and a given sign means the
      // same direction on all systems.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
      // A purely sideways scroll has no vertical part and yields no event.
      if (lines != 0) out.push_back(InputEvent::Wheel(lines));
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) out.push_back(InputEvent::PointerLeave(0));
      break;
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's finger copies of the mouse
      int id = 0;
      // Takes the lowest free id, starting at 1 because 0 is the mouse. If fingers 1 and 2 are
      // down and 1 lifts, the next touch becomes 1 again.
      for (int i = 1; i <= kMaxFingers; ++i)
        if (!_fingerUsed[static_cast<size_t>(i)]) { id = i; break; }
      // All ids are taken. The finger gets no slot, so its later motion and lift match nothing
      // below and stay silent too.
      if (id == 0) break;
      _fingerUsed[static_cast<size_t>(id)] = true;
      _fingers[static_cast<size_t>(id)] = e.tfinger.fingerId;
      out.push_back(InputEvent::PointerDown(id, MapNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y)));
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      for (int i = 1; i <= kMaxFingers; ++i) {
        auto slot = static_cast<size_t>(i);
        // The used flag must be checked as well: a freed slot still holds its old SDL finger id,
        // which SDL may hand out again.
        if (!_fingerUsed[slot] || _fingers[slot] != e.tfinger.fingerId) continue;
        Vector2 p = MapNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERUP) {
          _fingerUsed[slot] = false;
          out.push_back(InputEvent::PointerUp(i, p));
        } else {
          out.push_back(InputEvent::PointerMove(i, p));
        }
        break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key = MapKey(e.key.keysym.sym);
      if (key == KeyCode::None) break;
      out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key, e.key.repeat != 0) : InputEvent::KeyUp(key));
      break;
    }
    case SDL_TEXTINPUT:
      out.push_back(InputEvent::Text(e.text.text));
      break;
    default:
      break;
  }
}

KeyCode SdlInputSource::MapKey(SDL_Keycode key) {
  // Relies on KeyCode listing A to Z, and Alpha0 to Alpha9 below, without gaps and in order:
  // SDLK_c is 2 past SDLK_a, so it gives KeyCode::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // the Android back key arrives as this
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return KeyCode::None;
  }
}

}  // namespace Platform
