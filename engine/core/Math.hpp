/*
 * Plain value types whose operations return new values, apart from the compound assignments.
 * Rotations are built by AxisAngle, combined by multiplication and applied by Rotate, which
 * expects a unit quaternion. Degrees are converted to radians inside the functions that take or
 * return them.
 */
#pragma once
// Small vector, rotation and colour types. World units are metres; angles in degrees unless named Rad.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison of the floats, with no tolerance.
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector too short to divide by safely gives zero, so callers get no NaN but must allow for
    // a result without length.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    Vec2 XY() const { return {x, y}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Unsigned angle between two vectors, 0 to 180 degrees.
    static float Angle(Vec3 a, Vec3 b) {
        // For (1,0,0) and (1,1,0) the dot product is 1 and denom is 1.414, so c is 0.707 and the
        // angle 45 degrees.
        float denom = std::sqrt(Dot(a, a) * Dot(b, b));
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the ratio just past 1, where acos would return NaN.
        float c = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
        return std::acos(c) * 57.29577951308232f;
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    bool operator==(const Quat&) const = default;
    // The right operand turns first: (a * b).Rotate(v) equals a.Rotate(b.Rotate(v)) for unit
    // quaternions. Order matters.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Gives q v q⁻¹ through two cross products. With 90 degrees about z and v = (1,0,0), t is
    // (0,1.414,0), t * w is (0,1,0) and the last term (-1,0,0), which sum to (0,1,0).
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // Rotation by Euler angles in degrees: about z, then x, then y (as a scene editor applies them).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AxisAngle({0, 1, 0}, yDeg) * AxisAngle({1, 0, 0}, xDeg) * AxisAngle({0, 0, 1}, zDeg);
    }
    static Quat AxisAngle(Vec3 axis, float deg) {
        // Half the angle, in radians: 90 degrees gives 0.785, and about z the result is (0, 0,
        // 0.707, 0.707). A zero axis leaves x, y and z at zero.
        float h = deg * 0.00872664625997f;
        Vec3 a = axis.Normalized() * std::sin(h);
        return {a.x, a.y, a.z, std::cos(h)};
    }
    // Normalised linear interpolation, taking the short way round.
    static Quat Nlerp(Quat a, Quat b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // q and -q are the same rotation, so b is negated when the dot product is below zero.
        // Without this, blending (0,0,0,1) with (0,0,0,-1) would pass through zero length halfway.
        float s = d < 0 ? -1.0f : 1.0f;
        Quat q{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
               a.w + (b.w * s - a.w) * t};
        float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return l > 0 ? Quat{q.x / l, q.y / l, q.z / l, q.w / l} : Identity();
    }
    // Angle about z in degrees, for drawing in 2D.
    float ZDegrees() const {
        const float sine = 2.0f * (w * z + x * y);
        // Unturned about z and y, as most objects are: atan2 of that signed zero over 1 is the zero.
        if (y == 0.0f && z == 0.0f) return sine * 57.29577951308232f;
        // The result lies between -180 and 180: a 270 degree turn about z has sine -1 and cosine
        // 0, and reads as -90.
        return std::atan2(sine, 1.0f - 2.0f * (y * y + z * z)) * 57.29577951308232f;
    }

private:
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

// Colour channels 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Bytes are not clamped, so values outside 0 to 255 give channels outside 0 to 1.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace engine
