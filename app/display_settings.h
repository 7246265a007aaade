#pragma once
// Carries the game's frame rate, vertical sync and screen sleep settings (Platform::Application, set by
// scenes as they are created) to a windowed run's frame pacer, renderer and screen saver, each when it
// changes. Headless runs keep their fixed frame duration, so they stay the same from run to run.
#include <SDL.h>

namespace Kovo::App {

class FramePacer;

class DisplaySettings {
 public:
  // `renderer` may be null (then vertical sync is not applied).
  DisplaySettings(FramePacer& pacer, SDL_Renderer* renderer) : _pacer(pacer), _renderer(renderer) {}
  // Applies what changed since the last call; cheap when nothing did.
  void Apply();

 private:
  FramePacer& _pacer;
  SDL_Renderer* _renderer;
  int _fps = -1;
  int _vSync = -1;
  int _sleep = 0;
  bool _first = true;
};

}  // namespace Kovo::App
