/*
 * Records each pass's draws, compares them by index with the last pass and with the run behind the
 * kept picture, and copies that picture back when the whole run comes again. Submit holds matching
 * draws unpainted until the run is complete or broken; Stop and End paint what is still held. With
 * nothing changing, the first pass records, the second keeps a picture and the third copies it
 * back. Pixels are read and written directly, so a pass has to lie inside the rasterizer's own
 * Begin and End.
 */
#include "platform/render/stable_prefix_cache.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace Platform {
namespace {

bool Covers(const SDL_Rect& r, const SDL_Rect& area) {
  return r.x <= area.x && r.y <= area.y && r.x + r.w >= area.x + area.w && r.y + r.h >= area.y + area.h;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr float kPositionTolerance = 1.0f / 16;
// A quarter of a texel in a picture 1024 wide.
constexpr float kTextureTolerance = 1.0f / 4096;

}  // namespace

bool StablePrefixCache::Same(const Record& a, const Record& b) {
  const Draw &x = a.draw, &y = b.draw;
  // Pictures are compared by address and version, so new pixels in the same SoftwareImage count as
  // a change.
  if (x.image != y.image || a.version != b.version || !SameColor(x.color, y.color)) return false;
  if (!x.image) return SameRect(x.rect, y.rect);
  if (x.count != y.count) return false;
  for (int i = 0; i < x.count; ++i) {
    const SoftwareRasterizer::Vertex &p = x.vertices[i], &q = y.vertices[i];
    if (std::fabs(p.x - q.x) > kPositionTolerance || std::fabs(p.y - q.y) > kPositionTolerance ||
        std::fabs(p.u - q.u) > kTextureTolerance || std::fabs(p.v - q.v) > kTextureTolerance)
      return false;
  }
  return true;
}

void StablePrefixCache::Begin(SoftwareRasterizer& raster, SDL_Surface* target, const SDL_Rect& area) {
  _raster = &raster;
  _target = target;
  _area = area;
  _current.clear();
  _held = 0;
  _active = true;
  _stable = true;
  // A kept picture of another surface, size or area cannot be copied back.
  const bool sameOutput = _keptTarget == target && target && _keptPitch == target->pitch && _keptW == target->w &&
                          _keptH == target->h && SameRect(_keptArea, area);
  if (!sameOutput) _keptDraws.clear();
  _following = !_keptDraws.empty();
}

void StablePrefixCache::Paint(const Draw& draw) {
  if (draw.image)
    _raster->FillPolygon(*draw.image, draw.vertices, draw.count, draw.color);
  else
    _raster->FillRect(draw.rect, draw.color);
}

void StablePrefixCache::ReplayHeld() {
  // The held draws are the last _held entries of _current, painted in order because later ones
  // blend over earlier ones.
  for (size_t i = _current.size() - _held; i < _current.size(); ++i) Paint(_current[i].draw);
  _held = 0;
}

void StablePrefixCache::Submit(const Draw& draw) {
  if (!_raster) return;
  if (!_active) {
    Paint(draw);
    return;
  }
  const size_t index = _current.size();
  // Only the image's address is stored, so an image must stay alive until its held draw is
  // painted, at the latest in Stop or End.
  _current.push_back({draw, draw.image ? draw.image->Version() : 0});
  const Record& record = _current.back();
  if (index == 0 && (draw.image || draw.color.a != 255 || !Covers(draw.rect, _area))) {
    // Not a pass that starts from a clear: nothing to keep or copy back.
    _active = _following = _stable = false;
    _keptDraws.clear();
    Paint(draw);
    return;
  }
  const bool differs = index >= _previous.size() || !Same(_previous[index], record);
  if (_following) {
    // Compared with the kept draws, not the last pass, so small steps cannot add up: a corner
    // moving 1/32 pixel each pass matches twice, then fails at 3/32.
    if (index < _keptDraws.size() && Same(_keptDraws[index], record)) {
      if (differs) _stable = false;
      if (index + 1 < _keptDraws.size()) {
        ++_held;
        return;
      }
      // The whole kept run came again: its picture replaces drawing it.
      _held = 0;
      _following = false;
      Restore();
      return;
    }
    _following = false;
    // ReplayHeld counts back from the end of _current, so the new draw must be off the list while
    // it runs.
    _current.pop_back();  // replay what was held before this draw, then draw it
    ReplayHeld();
    _current.push_back({draw, draw.image ? draw.image->Version() : 0});
  }
  if (_stable && differs) {
    // The first draw that differs from the last pass: what stands now was drawn twice in a row.
    _stable = false;
    // Runs before Paint, while the target shows just the earlier draws: if draws 0 to 2 matched
    // and draw 3 differs, three are kept.
    Keep(index);
  }
  Paint(draw);
}

void StablePrefixCache::Stop() {
  if (!_active) return;
  // Held draws must reach the target before Keep copies it.
  if (_following) ReplayHeld();
  if (_stable) Keep(_current.size());
  _active = _following = _stable = false;
}

void StablePrefixCache::End() {
  if (_active) {
    if (_following) ReplayHeld();
    if (_stable) Keep(_current.size());
  }
  _active = _following = _stable = false;
  // After a Stop the list holds only the draws submitted before it, so the next pass is compared
  // with those.
  std::swap(_previous, _current);
  _current.clear();
  _raster = nullptr;
  _target = nullptr;
}

void StablePrefixCache::Keep(size_t draws) {
  // A run of only the clear is no cheaper to copy than to draw; an unchanged kept run needs no new copy.
  if (draws < 2 || !_target) return;
  if (draws == _keptDraws.size() && std::equal(_keptDraws.begin(), _keptDraws.end(), _current.begin(), Same)) return;
  // The area may reach past the surface; only the shared part is copied, packed without the
  // pitch's padding.
  const int x0 = std::max(0, _area.x), y0 = std::max(0, _area.y);
  const int x1 = std::min(_target->w, _area.x + _area.w), y1 = std::min(_target->h, _area.y + _area.h);
  if (x1 <= x0 || y1 <= y0) return;
  const size_t rowPixels = static_cast<size_t>(x1 - x0);
  _kept.resize(rowPixels * static_cast<size_t>(y1 - y0));
  const auto* pixels = static_cast<const std::uint8_t*>(_target->pixels);
  for (int y = y0; y < y1; ++y)
    std::memcpy(_kept.data() + static_cast<size_t>(y - y0) * rowPixels,
                pixels + static_cast<std::ptrdiff_t>(y) * _target->pitch + static_cast<std::ptrdiff_t>(x0) * 4,
                rowPixels * 4);
  _keptDraws.assign(_current.begin(), _current.begin() + static_cast<std::ptrdiff_t>(draws));
  _keptTarget = _target;
  _keptPitch = _target->pitch;
  _keptW = _target->w;
  _keptH = _target->h;
  _keptArea = _area;
  ++_snapshots;
}

void StablePrefixCache::Restore() {
  // Needs no check for an empty part: a run is kept only after Keep copied a non-empty one, and
  // Begin drops it for another target or area.
  const int x0 = std::max(0, _area.x), y0 = std::max(0, _area.y);
  const int x1 = std::min(_target->w, _area.x + _area.w), y1 = std::min(_target->h, _area.y + _area.h);
  const size_t rowPixels = static_cast<size_t>(x1 - x0);
  auto* pixels = static_cast<std::uint8_t*>(_target->pixels);
  for (int y = y0; y < y1; ++y)
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * _target->pitch + static_cast<std::ptrdiff_t>(x0) * 4,
                _kept.data() + static_cast<size_t>(y - y0) * rowPixels, rowPixels * 4);
  ++_restores;
}

}  // namespace Platform
