/*
 * Builds the quads of a sprite or a flat white rectangle in one of three ways: whole, cut into
 * nine slices, or partly filled along an axis or around a centre. The setters store a value and
 * mark the geometry dirty only on a real change, and BuildGeometry later picks the matching Add
 * method. All of them work in fractions from 0 to 1 of the rect, y up, which are turned into
 * canvas positions and texture coordinates at the end.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == _sprite) return;
  _sprite = std::move(sprite);
  SetGeometryDirty();
}

void Image::SetType(Type type) {
  if (type == _type) return;
  _type = type;
  SetGeometryDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == _fillMethod) return;
  _fillMethod = method;
  SetGeometryDirty();
}

void Image::SetFillOrigin(int origin) {
  origin = std::clamp(origin, 0, 3);
  if (origin == _fillOrigin) return;
  _fillOrigin = origin;
  SetGeometryDirty();
}

void Image::SetFillAmount(float amount) {
  // NaN becomes 0, since it never equals the stored value and would defeat the comparison below.
  amount = std::isnan(amount) ? 0 : Clamp01(amount);
  if (amount == _fillAmount) return;
  _fillAmount = amount;
  // Other types ignore the amount, so they need no rebuild; a later switch to Filled marks the
  // geometry dirty itself.
  if (_type == Type::Filled) SetGeometryDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == _clockwise) return;
  _clockwise = clockwise;
  SetGeometryDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  if (preserve == _preserveAspect) return;
  _preserveAspect = preserve;
  SetGeometryDirty();
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!_sprite || !rt) return;
  // A sprite with the reference density gets one canvas unit per pixel; one with twice that
  // density gets half a unit.
  const float unitsPerPixel = kReferencePixelsPerUnit / _sprite->PixelsPerUnit();
  rt->SetSizeWithCurrentAnchors(0, static_cast<float>(_sprite->Rect().w) * unitsPerPixel);
  rt->SetSizeWithCurrentAnchors(1, static_cast<float>(_sprite->Rect().h) * unitsPerPixel);
}

void Image::SpriteUV(float& u0, float& v0, float& u1, float& v1) const {
  if (_sprite) {
    u0 = _sprite->U0();
    v0 = _sprite->V0();
    u1 = _sprite->U1();
    v1 = _sprite->V1();
  } else {
    u0 = v0 = 0;
    u1 = v1 = 1;
  }
}

// Makes a quad for a fraction of the rect, showing the same fraction of the sprite, so a partial
// quad crops the picture instead of squeezing it. Rect y grows upwards while v grows downwards, so
// fraction 0 maps to v1.
UiQuad Image::Part(const Rect& r, float x0, float y0, float x1, float y1) const {
  float u0, v0, u1, v1;
  SpriteUV(u0, v0, u1, v1);
  auto pos = [&](float fx, float fy) { return Vector2{r.x + fx * r.width, r.y + fy * r.height}; };
  auto uv = [&](float fx, float fy) { return Vector2{Lerp(u0, u1, fx), Lerp(v1, v0, fy)}; };
  UiQuad q;
  q.position[0] = pos(x0, y0);
  q.position[1] = pos(x0, y1);
  q.position[2] = pos(x1, y1);
  q.position[3] = pos(x1, y0);
  q.uv[0] = uv(x0, y0);
  q.uv[1] = uv(x0, y1);
  q.uv[2] = uv(x1, y1);
  q.uv[3] = uv(x1, y0);
  return q;
}

Rect Image::AspectRect(const Rect& r) const {
  if (!_preserveAspect || !_sprite || _sprite->Rect().w <= 0 || _sprite->Rect().h <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  const float aspect = static_cast<float>(_sprite->Rect().w) / static_cast<float>(_sprite->Rect().h);
  // The rect is wider than the sprite's shape, so the width shrinks and the rest is split evenly.
  // A square sprite in a 200 by 100 rect becomes 100 wide, moved right by 50.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void Image::BuildGeometry(std::vector<UiQuad>& out, const Rect& rect, float) {
  // Set before the empty-rect exit, so the texture follows the sprite even when no quads are made.
  SetGeometryTexture(_sprite ? _sprite->GetTexture() : Texture::White());
  if (rect.width <= 0 || rect.height <= 0) return;
  switch (_type) {
    case Type::Simple: AddSimple(out, AspectRect(rect)); break;
    case Type::Sliced: AddSliced(out, rect); break;
    case Type::Filled: AddFilled(out, AspectRect(rect)); break;
  }
}

void Image::AddSimple(std::vector<UiQuad>& out, const Rect& r) const { out.push_back(Part(r, 0, 0, 1, 1)); }

void Image::AddSliced(std::vector<UiQuad>& out, const Rect& r) const {
  if (!_sprite || _sprite->Border().IsZero() || _sprite->Rect().w <= 0 || _sprite->Rect().h <= 0) {
    AddSimple(out, r);
    return;
  }
  const SpriteBorder b = _sprite->Border();
  const float unitsPerPixel = kReferencePixelsPerUnit / _sprite->PixelsPerUnit();
  float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
  float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
  // A rect smaller than its borders shrinks them proportionally instead of overlapping them.
  if (left + right > r.width) {
    // Borders of 20 and 40 in a rect 30 wide give k = 0.5, so they become 10 and 20 and leave no
    // middle column.
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float sw = static_cast<float>(_sprite->Rect().w), sh = static_cast<float>(_sprite->Rect().h);
  // Fractions of the rect (positions) and of the sprite (texture) at the four cuts per axis.
  const std::array<float, 4> px = {0, left / r.width, 1 - right / r.width, 1};
  const std::array<float, 4> py = {0, bottom / r.height, 1 - top / r.height, 1};
  // Texture cuts use the borders in sprite pixels, unlike the position cuts, which use the scaled
  // and perhaps shrunken ones. A border of 10 on a 40 pixel sprite cuts the texture at 0.25
  // however large the rect is.
  const std::array<float, 4> tx = {0, b.left / sw, 1 - b.right / sw, 1};
  const std::array<float, 4> ty = {0, b.bottom / sh, 1 - b.top / sh, 1};
  float u0, v0, u1, v1;
  SpriteUV(u0, v0, u1, v1);
  for (size_t j = 0; j < 3; ++j) {
    for (size_t i = 0; i < 3; ++i) {
      // Skips slices without area, such as those of a missing border or a squeezed-out middle.
      if (px[i + 1] <= px[i] || py[j + 1] <= py[j]) continue;
      UiQuad q = Part(r, px[i], py[j], px[i + 1], py[j + 1]);
      auto uv = [&](float fx, float fy) { return Vector2{Lerp(u0, u1, fx), Lerp(v1, v0, fy)}; };
      q.uv[0] = uv(tx[i], ty[j]);
      q.uv[1] = uv(tx[i], ty[j + 1]);
      q.uv[2] = uv(tx[i + 1], ty[j + 1]);
      q.uv[3] = uv(tx[i + 1], ty[j]);
      out.push_back(q);
    }
  }
}

void Image::AddFilled(std::vector<UiQuad>& out, const Rect& r) const {
  const float f = _fillAmount;
  if (f <= 0) return;
  switch (_fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far side and every other value from the near one: at 0.25 that is
      // 0.75 to 1, or 0 to 0.25.
      out.push_back(_fillOrigin == 1 ? Part(r, 1 - f, 0, 1, 1) : Part(r, 0, 0, f, 1));
      return;
    case FillMethod::Vertical:
      out.push_back(_fillOrigin == 1 ? Part(r, 0, 1 - f, 1, 1) : Part(r, 0, 0, 1, f));
      return;
    default:
      break;
  }
  if (f >= 1) {
    AddSimple(out, r);
    return;
  }
  // Centre of the sweep and the angle (degrees, counter-clockwise from +x) where a clockwise fill starts.
  float cu = 0.5f, cv = 0.5f, start = 0, range = 360;
  if (_fillMethod == FillMethod::Radial90) {
    range = 90;
    // Each row holds the centre and the start angle, indexed by fill origin. Row 0 is the bottom
    // left corner: a clockwise fill starts at 90, straight up, and ends at 0, to the right.
    static constexpr float kCorner[4][3] = {{0, 0, 90}, {0, 1, 0}, {1, 1, 270}, {1, 0, 180}};
    cu = kCorner[_fillOrigin][0];
    cv = kCorner[_fillOrigin][1];
    start = kCorner[_fillOrigin][2];
  } else if (_fillMethod == FillMethod::Radial180) {
    range = 180;
    static constexpr float kSide[4][3] = {{0.5f, 0, 180}, {0, 0.5f, 90}, {0.5f, 1, 0}, {1, 0.5f, 270}};
    cu = kSide[_fillOrigin][0];
    cv = kSide[_fillOrigin][1];
    start = kSide[_fillOrigin][2];
  } else {
    static constexpr float kSide[4] = {270, 180, 90, 0};  // bottom, left, top, right
    start = kSide[_fillOrigin];
  }
  if (!_clockwise) start -= range;  // counter-clockwise fills start at the other end of the range
  AddRadial(out, r, cu, cv, start, f * range);
}

void Image::AddRadial(std::vector<UiQuad>& out, const Rect& r, float cu, float cv, float startDegrees, float span) const {
  // The filled region is the part of the unit square seen from the centre within the sweep: a fan of
  // triangles from the centre through the square's corners that lie inside the sweep.
  const float dir = _clockwise ? -1.0f : 1.0f;
  // Follows a ray from the centre to the nearest side of the unit square. Directions almost
  // parallel to an axis skip that axis to avoid dividing by nearly zero, and the clamp absorbs
  // rounding. From the middle, 0 degrees gives (1, 0.5) and 45 degrees gives (1, 1).
  auto boundary = [&](float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - cu) / dx);
    if (dx < -1e-6f) t = std::min(t, -cu / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - cv) / dy);
    if (dy < -1e-6f) t = std::min(t, -cv / dy);
    return Vector2{Clamp01(cu + dx * t), Clamp01(cv + dy * t)};
  };
  std::array<Vector2, 6> points{};
  size_t count = 0;
  points[count++] = boundary(startDegrees);
  std::array<std::pair<float, Vector2>, 4> corners{};
  size_t cornerCount = 0;
  for (Vector2 c : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    // A corner that is itself the centre has no angle.
    if (std::fabs(c.x - cu) < 1e-6f && std::fabs(c.y - cv) < 1e-6f) continue;
    const float angle = std::atan2(c.y - cv, c.x - cu) * 180.0f / kPi;
    // Degrees from the start in the sweep's direction, wrapped into 0 to 360. For a clockwise
    // sweep from 90 around the middle, corner (1, 1) at 45 degrees gives 45, and (0, 1) at 135
    // gives -45, wrapped to 315.
    float progress = std::fmod((angle - startDegrees) * dir, 360.0f);
    if (progress < 0) progress += 360;
    // Corners at either end of the sweep are left out, as the boundary points already cover them
    // and would add triangles without area.
    if (progress > 1e-4f && progress < span - 1e-4f) corners[cornerCount++] = {progress, c};
  }
  // At most four: an insertion sort by progress along the sweep.
  for (size_t i = 1; i < cornerCount; ++i)
    for (size_t j = i; j > 0 && corners[j].first < corners[j - 1].first; --j) std::swap(corners[j], corners[j - 1]);
  for (size_t i = 0; i < cornerCount; ++i) points[count++] = corners[i].second;
  points[count++] = boundary(startDegrees + dir * span);

  float u0, v0, u1, v1;
  SpriteUV(u0, v0, u1, v1);
  auto pos = [&](Vector2 f) { return Vector2{r.x + f.x * r.width, r.y + f.y * r.height}; };
  auto uv = [&](Vector2 f) { return Vector2{Lerp(u0, u1, f.x), Lerp(v1, v0, f.y)}; };
  const Vector2 centre{cu, cv};
  // Neighbouring points form one triangle each with the centre. A clockwise half fill from the top
  // has the points (0.5, 1), (1, 1), (1, 0) and (0.5, 0), which makes three triangles.
  for (size_t i = 0; i + 1 < count; ++i) {
    // One triangle as a quad whose last corner repeats its third.
    UiQuad q;
    q.position[0] = pos(centre);
    q.position[1] = pos(points[i]);
    q.position[2] = pos(points[i + 1]);
    q.position[3] = q.position[2];
    q.uv[0] = uv(centre);
    q.uv[1] = uv(points[i]);
    q.uv[2] = uv(points[i + 1]);
    q.uv[3] = q.uv[2];
    out.push_back(q);
  }
}

}  // namespace Platform
