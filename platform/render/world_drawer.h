#pragma once
// Turns world-space quads into screen polygons for one camera: projection, near and far clipping,
// subdivision of quads seen in steep perspective (texture coordinates are interpolated linearly on
// screen, so a long fretboard would bend without it), and sprite-mask cut-outs. The polygons go to a
// PolygonOutput.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/polygon_output.h"

namespace Platform {

class Texture;

// How a renderer meets the sprite masks of the scene.
enum class SpriteMaskInteraction {
  None,                // masks do not affect it
  VisibleInsideMask,   // drawn only inside mask areas
  VisibleOutsideMask,  // hidden inside mask areas
};

class WorldDrawer {
 public:
  // The camera as the drawer needs it: world position and unit axes, projection and the canvas.
  struct View {
    Vector3 position, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool orthographic = false;
    float focal = 1.0f;            // 1 / tan(vertical field of view / 2)
    float orthoHalfHeight = 5.0f;
    float nearPlane = 0.3f, farPlane = 1000.0f;
    SDL_Rect canvas{0, 0, 0, 0};   // output pixels
  };

  WorldDrawer();
  // Starts a camera's drawing; masks of the previous frame are dropped. With a `softwareTarget` (the
  // surface a software renderer draws into) polygons are filled into it directly, after the renderer's
  // queued commands have run.
  void Begin(SDL_Renderer* renderer, const View& view, SDL_Surface* softwareTarget = nullptr);
  // Fills the camera's canvas with an opaque colour (its background).
  void Clear(Color color);
  // Adds a mask area: a planar quad in world space, corners in order around it.
  void AddMask(const std::array<Vector3, 4>& corners);
  // Draws a textured quad. Corners in world space in the order bottom-left, top-left, top-right,
  // bottom-right, with their texture coordinates; a null texture draws flat colour.
  void DrawQuad(Texture* texture, const std::array<Vector3, 4>& corners, const std::array<SDL_FPoint, 4>& uvs,
                Color color, SpriteMaskInteraction mask);
  // Sends the remaining geometry.
  void End();

  const View& GetView() const { return _view; }
  Vector3 ToCamera(Vector3 world) const;
  // SDL_RenderGeometry calls since Begin; 0 when filling in software.
  int DrawCalls() const { return _output.DrawCalls(); }
  // Pixels filled by the software path since Begin.
  std::uint64_t PixelsFilled() const { return _output.PixelsFilled(); }
  bool FillsInSoftware() const { return _output.FillsInSoftware(); }
  const PolygonOutput& Output() const { return _output; }
  // Quads that reached the screen (wholly or in part) since Begin.
  int Quads() const { return _quads; }
  size_t MaskCount() const { return _masks.size(); }

 private:
  static constexpr int kMaxVertices = 32;
  struct SpaceVertex {
    Vector3 c;
    float u, v;
  };
  struct ScreenVertex {
    float x, y, u, v;
  };
  struct Polygon {
    std::array<ScreenVertex, kMaxVertices> v;
    int n = 0;
  };
  struct Bounds {
    float minX, minY, maxX, maxY;
  };
  struct Mask {
    Polygon shape;  // convex, positive winding
    Bounds bounds;
  };

  // The screen rectangle `p` spans.
  static Bounds BoundsOf(const Polygon& p);

  ScreenVertex Project(const SpaceVertex& s) const;
  // Clips a camera-space polygon to the depth range and projects it; false when nothing is left.
  bool ClipAndProject(const SpaceVertex* in, int count, Polygon& out) const;
  void DrawCell(Texture* texture, const SpaceVertex (&cell)[4], bool allInRange, SDL_Color color,
                SpriteMaskInteraction mask);
  void Emit(Texture* texture, const Polygon& p, SDL_Color color);
  void SubtractMasks(Texture* texture, const Polygon& p, size_t first, size_t end, SDL_Color color);

  View _view;
  float _centerX = 0, _centerY = 0, _scale = 1;
  PolygonOutput _output{1024};
  std::vector<Mask> _masks;
  std::array<PolygonOutput::Vertex, kMaxVertices> _scratch{};
  Polygon _clipA, _clipB;  // polygons cut to the canvas
  int _quads = 0;
  bool _counted = false;
};

}  // namespace Platform
