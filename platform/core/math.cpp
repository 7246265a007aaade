/*
 * Parses hex colours and builds, combines, applies and inverts 4x4 transforms. With
 * m[column][row], columns 0 to 2 hold the transformed axes and column 3 the translation. Multiply4
 * applies a matrix, and its w decides whether column 3 counts: MultiplyPoint passes 1,
 * MultiplyVector passes 0. In a product the right-hand matrix acts first, which fixes the order of
 * factors wherever transforms are chained.
 */
#include "platform/core/math.h"

#include <cstring>

namespace Platform {

// Leaves out untouched unless the whole text parses. For "#FF8000" the pairs give 255, 128 and 0
// while alpha keeps its preset 255, so out becomes about (1, 0.5, 0, 1).
bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t len = std::strlen(text + 1);
  if (len != 6 && len != 8) return false;
  unsigned values[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < len / 2; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + static_cast<size_t>(k)];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    values[i] = v;
  }
  out = {static_cast<float>(values[0]) / 255.0f, static_cast<float>(values[1]) / 255.0f,
         static_cast<float>(values[2]) / 255.0f, static_cast<float>(values[3]) / 255.0f};
  return true;
}

Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) r.m[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Translation(Vector3 t) {
  Matrix4x4 r = Identity();
  r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r = Identity();
  r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::RotationEuler(Vector3 d) {
  // Positive angles turn y towards z, z towards x and x towards y for which = 0, 1 and 2.
  auto axis = [](int which, float degrees) {
    float c = std::cos(degrees * kDegreesToRadians), s = std::sin(degrees * kDegreesToRadians);
    Matrix4x4 r = Identity();
    if (which == 0) { r.m[1][1] = c; r.m[1][2] = s; r.m[2][1] = -s; r.m[2][2] = c; }
    if (which == 1) { r.m[0][0] = c; r.m[0][2] = -s; r.m[2][0] = s; r.m[2][2] = c; }
    if (which == 2) { r.m[0][0] = c; r.m[0][1] = s; r.m[1][0] = -s; r.m[1][1] = c; }
    return r;
  };
  // The z turn is rightmost and so reaches the vector first; swapping factors gives a different
  // orientation.
  return axis(1, d.y) * axis(0, d.x) * axis(2, d.z);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Vector3 e, Vector3 s) {
  Matrix4x4 r = RotationEuler(e);
  // Scaling the rotation's columns equals multiplying by Scale(s) on the right, so the scale acts
  // before the turn.
  for (size_t c = 0; c < 3; ++c) {
    float k = c == 0 ? s.x : (c == 1 ? s.y : s.z);
    for (size_t row = 0; row < 3; ++row) r.m[c][row] *= k;
  }
  r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
  // OpenGL-style clip space looking down -z; the camera's view matrix flips z so the camera looks along +z.
  float t = 1.0f / std::tan(fovY * kDegreesToRadians * 0.5f);
  Matrix4x4 r;
  r.m[0][0] = t / aspect;
  r.m[1][1] = t;
  // Maps z = -n to -1 and z = -f to 1 after the divide by w = -z. With n = 1 and f = 3 the two
  // terms are -2 and -3, so z = -3 gives (6 - 3) / 3 = 1.
  r.m[2][2] = (f + n) / (n - f);
  r.m[2][3] = -1;
  r.m[3][2] = 2 * f * n / (n - f);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (size_t c = 0; c < 4; ++c)
    for (size_t row = 0; row < 4; ++row) {
      float sum = 0;
      for (size_t k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
      r.m[c][row] = sum;
    }
  return r;
}

std::array<float, 4> Matrix4x4::Multiply4(Vector3 p, float w) const {
  std::array<float, 4> r{};
  for (size_t row = 0; row < 4; ++row)
    r[row] = m[0][row] * p.x + m[1][row] * p.y + m[2][row] * p.z + m[3][row] * w;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  auto v = Multiply4(p, 1);
  float w = v[3] != 0 ? v[3] : 1;
  return {v[0] / w, v[1] / w, v[2] / w};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  auto r = Multiply4(v, 0);
  return {r[0], r[1], r[2]};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
              a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2]);
  Matrix4x4 r = Identity();
  // A zero determinant, as from a scale of 0 on one axis, has no inverse; the caller gets identity
  // with no other sign of it.
  if (det == 0) return r;
  float id = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[2][1] * a[1][2]) * id;
  r.m[0][1] = (a[2][1] * a[0][2] - a[0][1] * a[2][2]) * id;
  r.m[0][2] = (a[0][1] * a[1][2] - a[1][1] * a[0][2]) * id;
  r.m[1][0] = (a[2][0] * a[1][2] - a[1][0] * a[2][2]) * id;
  r.m[1][1] = (a[0][0] * a[2][2] - a[2][0] * a[0][2]) * id;
  r.m[1][2] = (a[1][0] * a[0][2] - a[0][0] * a[1][2]) * id;
  r.m[2][0] = (a[1][0] * a[2][1] - a[2][0] * a[1][1]) * id;
  r.m[2][1] = (a[2][0] * a[0][1] - a[0][0] * a[2][1]) * id;
  r.m[2][2] = (a[0][0] * a[1][1] - a[1][0] * a[0][1]) * id;
  Vector3 t{a[3][0], a[3][1], a[3][2]};
  // The translation must go through the finished inverse 3x3. With scale 2 and t.x = 4, m[0][0] is
  // 0.5 and m[3][0] becomes -2, which takes 6 back to 1.
  Vector3 it = r.MultiplyVector(t);
  r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
  return r;
}

}  // namespace Platform
