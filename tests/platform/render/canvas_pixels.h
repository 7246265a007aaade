#pragma once
// Counting what a screenshot shows inside a canvas rect, for the tests that check a screen's texts and icons
// were drawn where they belong.
#include <SDL.h>

#include <algorithm>

#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"

namespace KovoTesting {

// Pixels of `image` inside the canvas rect `r` with one channel near full: texts and icons, not the dark
// panels, stage and backdrop around them.
inline int BrightPixels(const Platform::RenderDevice& device, const Platform::PixelImage& image,
                        const Platform::Rect& r) {
  const SDL_Rect vp = device.CanvasViewport();
  const SDL_FPoint a = Platform::Canvas::ToPixels(vp, {r.x, r.YMax()});
  const SDL_FPoint b = Platform::Canvas::ToPixels(vp, {r.XMax(), r.y});
  int count = 0;
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      const SDL_Color c = image.At(x, y);
      if (std::max({c.r, c.g, c.b}) > 200) ++count;
    }
  return count;
}

}  // namespace KovoTesting
