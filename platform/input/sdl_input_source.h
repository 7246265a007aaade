#pragma once
// Reads the SDL event queue: the mouse becomes pointer 0, every touching finger its own pointer (1..),
// positions are mapped from window pixels through the letterbox into canvas units; keys, the wheel and
// typed text pass through. A window close asks the application to quit.
#include <SDL.h>

#include <array>
#include <functional>

#include "platform/core/event.h"
#include "platform/input/input_source.h"
#include "platform/input/letterbox.h"

namespace Platform {

class SdlInputSource : public InputSource {
 public:
  // Highest finger pointer id; further simultaneous fingers are ignored until one lifts.
  static constexpr int kMaxFingers = 15;
  // Where the canvas sits in a window of the given size (window coordinates, as SDL reports pointers).
  using LetterboxProvider = std::function<Letterbox(int windowWidth, int windowHeight)>;

  SdlInputSource();
  // Replaces the default fit of the 1080x1920 canvas, so pointers map exactly to what the renderer draws.
  void SetLetterboxProvider(LetterboxProvider provider) { _letterbox = std::move(provider); }

  void Poll(std::vector<InputEvent>& out) override;
  // Translates one SDL event (public so tests can feed SDL events without a window).
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

  // Every SDL event read, for systems that want window events (resize, focus).
  Event<const SDL_Event&> RawEvent;

 private:
  Vector2 MapWindowPoint(Uint32 windowId, float x, float y) const;
  Vector2 MapNormalized(Uint32 windowId, float x, float y) const;
  static KeyCode MapKey(SDL_Keycode key);

  LetterboxProvider _letterbox;
  std::array<SDL_FingerID, kMaxFingers + 1> _fingers{};  // our pointer id -> SDL finger id
  std::array<bool, kMaxFingers + 1> _fingerUsed{};
};

}  // namespace Platform
