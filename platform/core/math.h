#pragma once
// Small value types for positions, colours and transforms. Column vectors, right-handed, y up.
#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr float Dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vector3 Cross(Vector3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float Length() const { return std::sqrt(Dot(*this)); }
  Vector3 Normalized() const { float l = Length(); return l > 0 ? *this * (1.0f / l) : Vector3{}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB or 0xRRGGBBAA written as text "#RRGGBB"/"#RRGGBBAA"; false when malformed.
  static bool FromHex(const char* text, Color& out);
};

// 4x4 matrix, column-major: m[column][row].
struct Matrix4x4 {
  std::array<std::array<float, 4>, 4> m{};
  static Matrix4x4 Identity();
  static Matrix4x4 Translation(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  // Rotation from Euler angles in degrees, applied z, then x, then y (so y is the outermost turn).
  static Matrix4x4 RotationEuler(Vector3 degrees);
  static Matrix4x4 TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s);
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;           // with the perspective divide
  Vector3 MultiplyVector(Vector3 v) const;          // no translation
  std::array<float, 4> Multiply4(Vector3 p, float w = 1) const;
  Matrix4x4 InverseAffine() const;                  // valid for rotation, translation and non-zero scale
};

constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Color LerpColor(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace Platform
