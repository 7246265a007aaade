/*
 * Passes hand-made SDL events to SdlInputSource::Translate and checks the input events it appends
 * to a list, without a window or an SDL event queue. Positions end up in canvas units with y
 * pointing up: mouse positions start as window pixels, finger positions as fractions of the
 * window. The left mouse button drives pointer 0 and fingers take small ids from 1 upwards. Some
 * events add nothing to the list, such as the copies SDL makes of touches as mouse events and of
 * the mouse as touches.
 */
#include "platform/input/sdl_input_source.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"

namespace Platform {
namespace {

// Pointers are mapped as in a 1920x1080 window, whatever SDL says about windows (there is none here).
void MapAsLandscapeWindow(SdlInputSource& source) {
  // Ignores the size it is given, so that expected positions can be worked out by hand: the canvas
  // is 608 pixels wide and starts at x = 656.
  source.SetLetterboxProvider([](int, int) { return Letterbox::Fit(1920, 1080); });
}

// The default which stands for a real mouse; a test passes SDL_TOUCH_MOUSEID to imitate the mouse
// event SDL makes out of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions from 0 to 1 of the window, with y pointing down. Any
// touch id other than SDL_MOUSE_TOUCHID stands for a real touch device here.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInputSource, MouseIsPointerZeroMappedThroughTheLetterbox) {
  SdlInputSource source;
  MapAsLandscapeWindow(source);
  std::vector<InputEvent> out;
  source.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540), out);
  source.Translate(MouseButton(SDL_MOUSEBUTTONUP, 656, 1080), out);
  source.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_BUTTON_RIGHT), out);          // not a press
  source.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), out);  // touch copy
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(out[0].pointerId, 0);
  // (960 - 656) / 608 * 1080 = 540 across, and (1080 - 540) / 1080 * 1920 = 960 up from the
  // bottom.
  EXPECT_NEAR(out[0].position.x, 540, 0.01f);
  EXPECT_NEAR(out[0].position.y, 960, 0.01f);
  EXPECT_EQ(out[1].type, InputEvent::Type::PointerUp);
  EXPECT_NEAR(out[1].position.x, 0, 0.01f);
  EXPECT_NEAR(out[1].position.y, 0, 0.01f);
}

TEST(SdlInputSource, EveryFingerIsItsOwnPointerAndIdsAreReused) {
  SdlInputSource source;
  // No window: fingers map over a window the canvas's own size.
  std::vector<InputEvent> out;
  source.Translate(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f), out);
  source.Translate(Finger(SDL_FINGERDOWN, 1002, 0.5f, 1.0f), out);
  source.Translate(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.75f), out);
  // The up event must still carry id 1, so the id can only be freed once that event has been made.
  source.Translate(Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f), out);
  source.Translate(Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f), out);      // takes the freed id 1
  source.Translate(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), out);  // mouse copy: ignored
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].pointerId, 1);
  EXPECT_EQ(out[1].pointerId, 2);
  EXPECT_NEAR(out[1].position.y, 0, 0.01f);  // bottom of the window is the canvas bottom
  EXPECT_EQ(out[2].type, InputEvent::Type::PointerMove);
  EXPECT_EQ(out[2].pointerId, 2);
  // 0.75 of the way down leaves a quarter below, and 0.25 * 1920 = 480.
  EXPECT_NEAR(out[2].position.y, 480, 0.01f);
  EXPECT_EQ(out[3].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(out[3].pointerId, 1);
  EXPECT_EQ(out[4].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(out[4].pointerId, 1);
}

TEST(SdlInputSource, KeysWheelTextAndQuit) {
  SdlInputSource source;
  MapAsLandscapeWindow(source);
  std::vector<InputEvent> out;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  source.Translate(e, out);
  e.key.keysym.sym = SDLK_k;
  // The repeat mark has to be passed on, because InputSystem uses it to tell auto-repeat from a
  // new press.
  e.key.repeat = 1;
  source.Translate(e, out);
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  e.key.keysym.sym = SDLK_F13;  // not a key the game reads
  source.Translate(e, out);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only preciseY is set and the whole-number y stays 0, so the expected -2 can only come from the
  // precise field.
  wheel.wheel.preciseY = -2;
  source.Translate(wheel, out);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ж");
  source.Translate(text, out);
  // Five events went in and the F13 release gave none.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].key, KeyCode::Escape);
  EXPECT_FALSE(out[0].repeat);
  EXPECT_EQ(out[1].key, KeyCode::K);
  EXPECT_TRUE(out[1].repeat);
  EXPECT_EQ(out[2].type, InputEvent::Type::Wheel);
  EXPECT_FLOAT_EQ(out[2].wheel, -2);
  EXPECT_STREQ(out[3].text, "ж");

  // The quit request is shared by the whole process. It is cleared first so that an earlier
  // request cannot satisfy the check, and again afterwards so that later tests do not see this
  // one.
  Application::ClearQuitRequest();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  source.Translate(quit, out);
  EXPECT_TRUE(Application::QuitRequested());
  Application::ClearQuitRequest();
}

}  // namespace
}  // namespace Platform
