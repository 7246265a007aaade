#pragma once
// A software frame often begins with the very draws of the frame before: the clear, then a board and
// strings that ride with the camera. This cache keeps the picture as it stood after that stable run and
// copies it back instead of drawing the run again. Draws are compared by what they would paint (picture
// and its version, colour, vertices within 1/16 pixel: a camera riding with its board computes the same
// corners with different rounding each frame), so a run that changes is always drawn.
//
// It only applies to a run that starts with an opaque fill of the whole area, so the kept picture does not
// depend on what was in the target before.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/software_rasterizer.h"

namespace Platform {

class StablePrefixCache {
 public:
  // One draw as the rasterizer takes it: a polygon with a picture, or (no picture) an opaque rectangle fill.
  struct Draw {
    SoftwareImage* image = nullptr;
    SDL_Rect rect{0, 0, 0, 0};  // the fill's rectangle
    SDL_Color color{255, 255, 255, 255};
    int count = 0;
    SoftwareRasterizer::Vertex vertices[SoftwareRasterizer::kMaxVertices];
  };

  // Starts a pass drawing through `raster` (already begun on `target`) inside `area`.
  void Begin(SoftwareRasterizer& raster, SDL_Surface* target, const SDL_Rect& area);
  // Draws `draw` now, or holds it while the pass still follows the kept run.
  void Submit(const Draw& draw);
  // Draws anything held and stops comparing for the rest of the pass (the clip changes, say).
  void Stop();
  // Ends the pass: draws anything held and keeps this pass's draws to compare the next one with.
  void End();

  // Passes whose stable run was copied back instead of drawn, and pictures kept, since the cache was made.
  std::uint64_t Restores() const { return _restores; }
  std::uint64_t Snapshots() const { return _snapshots; }

 private:
  // A draw as compared: the draw and the version its picture had.
  struct Record {
    Draw draw;
    std::uint64_t version = 0;
  };
  static bool Same(const Record& a, const Record& b);
  void Paint(const Draw& draw);
  void ReplayHeld();
  void Keep(size_t draws);   // the target now shows the first `draws` draws of this pass
  void Restore();

  SoftwareRasterizer* _raster = nullptr;
  SDL_Surface* _target = nullptr;
  SDL_Rect _area{0, 0, 0, 0};
  bool _active = false;     // this pass may use and make kept pictures
  bool _following = false;  // every draw so far matches the kept run (and is held)
  bool _stable = false;     // every draw so far matches the previous pass
  std::vector<Record> _previous, _current;  // the draws of the last pass and of this one so far
  size_t _held = 0;  // draws of this pass held back while it follows the kept run

  // The kept picture: the area's pixels after the draws _keptDraws of some pass.
  std::vector<std::uint32_t> _kept;
  std::vector<Record> _keptDraws;
  const SDL_Surface* _keptTarget = nullptr;
  int _keptPitch = 0, _keptW = 0, _keptH = 0;
  SDL_Rect _keptArea{0, 0, 0, 0};
  std::uint64_t _restores = 0, _snapshots = 0;
};

}  // namespace Platform
