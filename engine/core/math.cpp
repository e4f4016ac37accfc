/*
 * Does the vector, quaternion and matrix work that is too long to sit inline in the header.
 * Rotations are built from angles, directions or a basis as unit quaternions, blended by the slerp
 * family, and turned into matrices by Mat4::rotation() and trs(). The functions keep no state; the
 * spring's velocity belongs to the caller, who passes it back on the next step. Degenerate input
 * such as a zero axis or a singular matrix mostly yields identity or an unchanged value instead of
 * NaN.
 */
#include "engine/core/math.h"

namespace mk {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring, approximated as in Game Programming Gems 4 (ch. 1.10).
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed. The spring then chases a nearer target, rebuilt from the
    // clamped gap below, while originalTo keeps the real one for the overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((originalTo - current > 0.f) == (out > originalTo)) {
        out = originalTo;
        // out already equals originalTo here, so the velocity becomes zero and the next call
        // starts from rest.
        velocity = deltaTime > 0 ? (out - originalTo) / deltaTime : 0.f;
    }
    return out;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.length();
    // Returning target itself makes arrival exact, so callers may compare for equality. The
    // kEpsilon test also keeps the division below away from zero when maxDelta is negative.
    if (len <= maxDelta || len < kEpsilon) return target;
    return current + d / len * maxDelta;
}

// Runs the scalar spring on each axis separately, so maxSpeed limits each component and not the
// length of the combined motion.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = smoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

float angleBetween(Vec3 a, Vec3 b) {
    // The product of the squared lengths needs one square root instead of two, and the inputs need
    // not be unit vectors.
    float d = std::sqrt(a.lengthSq() * b.lengthSq());
    if (d < 1e-12f) return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    return std::acos(std::clamp(dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

Vec3 projectOnPlane(Vec3 v, Vec3 n) {
    float l2 = n.lengthSq();
    if (l2 < 1e-12f) return v;
    // Dividing by the squared length lets n have any length.
    return v - n * (dot(v, n) / l2);
}

// n must be a unit vector, as nothing here divides by its length. For d = (1, -1, 0) and n = (0,
// 1, 0) the dot is -1 and the result (1, 1, 0).
Vec3 reflect(Vec3 d, Vec3 n) { return d - n * (2.f * dot(d, n)); }
Vec3 minVec(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 maxVec(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Quat Quat::angleAxis(float angleDeg, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n.lengthSq() == 0.f) return {};
    // Quaternions store the half angle: 90 degrees about Y gives (0, 0.707, 0, 0.707).
    float h = angleDeg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z, then X, then Y: q = qy * qx * qz.
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
           angleAxis(zDeg, Vec3::forward());
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion too short to have a direction becomes identity.
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    // Holds 2(q x v), which both remaining terms share. The formula is a pure rotation only for a
    // unit quaternion.
    Vec3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
}

// Expects orthonormal axes. Each branch takes the root of a component known to be large, so the
// divisor s stays around 2 or more. A half turn about Y has diagonal (-1, 1, -1) and trace -1, so
// the m11 branch runs with s = 4 and gives (0, 1, 0, 0).
static Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Columns of the rotation matrix are right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0.f) {
        float s = std::sqrt(tr + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSq() == 0.f) return {};
    Vec3 r = cross(up, f);
    if (r.lengthSq() < 1e-10f) {
        // Looking straight along up: pick any perpendicular right.
        r = cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
        // The second cross turns the vector a quarter turn about f, still perpendicular to it. For
        // f = +Y the first cross gives +Z and this one +X, so right stays on +X.
        r = cross(f, r);
    }
    r = r.normalized();
    // Up is rebuilt from f and r, so the basis is orthonormal even when the given up leans toward
    // forward.
    Vec3 u = cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d >= 1.f - 1e-6f) return {};
    // Opposite directions have no unique axis and their cross product vanishes. Any axis
    // perpendicular to a will do; up replaces right when a lies along X.
    if (d <= -1.f + 1e-6f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.lengthSq() < 1e-6f) axis = cross(Vec3::up(), a);
        return angleAxis(180.f, axis);
    }
    Vec3 c = cross(a, b);
    // For an angle t, the cross has length sin t and w is 1 + cos t, which is the half-angle
    // quaternion times 2cos(t/2). Normalising removes that factor without trigonometry. A zero
    // input vector ends here with (0, 0, 0, 1).
    return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

static float wrap360(float a) {
    a = std::fmod(a, 360.f);
    // fmod keeps the sign of its input, so -30 becomes 330 here.
    if (a < 0.f) a += 360.f;
    // Noise just below zero would otherwise read as almost 360; it is folded to 0.
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz. Element m12 = -sin(x).
    Quat q = normalized();
    float m12 = 2.f * (q.y * q.z - q.w * q.x);
    float sx = std::clamp(-m12, -1.f, 1.f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, cos(x) is so small that the atan2
    // arguments below would be mostly rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        float m02 = 2.f * (q.x * q.z + q.w * q.y);
        float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
        float m10 = 2.f * (q.x * q.y + q.w * q.z);
        float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
        // m02 and m22 are sin(y) and cos(y), both times cos(x), which is positive and cancels in
        // atan2. The same holds for z with m10 and m11.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put everything into y.
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        float m20 = 2.f * (q.x * q.z - q.w * q.y);
        // Only the combination of y and z is defined here, so it goes into y. euler(90, 50, 20)
        // reads back as (90, 30, 0), the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.f;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot is dropped.
    float d = std::min(std::fabs(dot(a, b)), 1.f);
    // Rotations closer than about 0.16 degrees count as equal, so rotateTowards() covers that last
    // bit in one step.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

Quat slerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = dot(a, b);
    // Negating one end leaves its rotation unchanged but makes the blend take the shorter way
    // round.
    if (d < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(th) nears zero for close rotations and would spoil the division below; a normalised
    // straight blend is practically the same there.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1. Values outside that range
    // extrapolate along the same arc.
    float wa = std::sin((1.f - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}
Quat slerp(const Quat& a, const Quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

// Blends along the chord after the same sign flip as slerpUnclamped(), so the turning speed varies
// slightly over t.
Quat nlerp(const Quat& a, const Quat& bIn, float t) {
    t = clamp01(t);
    Quat b = dot(a, bIn) < 0.f ? Quat{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float ang = angleBetween(from, to);
    if (ang < 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. Only the upper end is capped, so a
    // negative maxDegrees turns away from to.
    return slerpUnclamped(from, to, std::min(1.f, maxDegrees / ang));
}

// In a * b, b acts on the vector first.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0.f;
            for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// w = 1 lets the translation column in; transformVector() uses w = 0 to leave it out.
Vec3 Mat4::transformPoint(Vec3 p) const { return ((*this) * Vec4(p, 1.f)).xyz(); }
Vec3 Mat4::transformVector(Vec3 v) const { return ((*this) * Vec4(v, 0.f)).xyz(); }
Vec3 Mat4::projectPoint(Vec3 p) const {
    Vec4 r = (*this) * Vec4(p, 1.f);
    // Keeps the division finite for a point in the camera plane. Behind a perspective() camera w
    // is negative, so x and y come out mirrored.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = at(j, i);
    return r;
}

// Builds the adjugate from 3x3 cofactors, then divides by the determinant, so it works for
// projections as well as affine matrices.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix returns identity. The limit is absolute: a uniform scale of 1e-7 has
    // determinant 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// q must be unit length; otherwise the matrix also distorts. The element formulas must stay in
// step with those in eulerAngles().
Mat4 Mat4::rotation(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equals translation * rotation * scaling without the two products. Scaling whole columns makes
// the scale act before the rotation.
Mat4 Mat4::trs(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r = rotation(q);
    for (int i = 0; i < 3; ++i) {
        r.m[0 + i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    // Camera space looks down +Z; clip w = z.
    float t = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    // A new Mat4 is identity, but element (3, 3) must be 0 here for w to equal z alone.
    for (float& v : r.m) v = 0.f;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // This pair maps n to -1 and f to 1 after the divide by w. With n = 1 and f = 3, depth is (2z
    // - 3) / z: -1 at z = 1 and 1 at z = 3. n and f must differ.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.f * f * n / (f - n);
    r.at(3, 2) = 1.f;
    return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2.f / (rt - l);
    r.at(1, 1) = 2.f / (t - b);
    r.at(2, 2) = 2.f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

}  // namespace mk
