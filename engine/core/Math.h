/*
 * Plain value types for vectors and colours, with interpolation, clamping and angle factors. They
 * are passed by value and check little: only Normalized guards its division, and the Lerp
 * functions take any t, so 1.5 goes past the end point.
 */
#pragma once
// Small value types shared by every engine subsystem.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares the floats exactly, so results of different calculations may differ by rounding.
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    // (3, 4) has length 5 and gives (0.6, 0.8). A vector of almost no length gives zero instead of
    // dividing by it, so callers can get a result that is not of length 1.
    Vec2 Normalized() const { float l = Length(); return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{}; }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected, at z 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// RGBA with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xFF8000 gives r 255/255 = 1, g 128/255 = about 0.5 and b 0. Bits above the lowest 24 are
    // ignored; alpha comes only from the second argument.
    static constexpr Color RGB(std::uint32_t hex, float a = 1) {
        return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, a};
    }
    Color WithAlpha(float na) const { return {r, g, b, na}; }
    bool operator==(const Color&) const = default;
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this: 180 gives kPi.
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

// The low bound is tested first, so lo should not exceed hi. A NaN fails both tests and comes back
// unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
