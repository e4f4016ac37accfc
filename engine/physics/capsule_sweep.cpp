#include "engine/physics/capsule_sweep.h"

#include <algorithm>
#include <cmath>

namespace mk::capsule {

namespace {

Vec3 unit(Vec3 v) {
    const float l = v.length();
    return l > 0 ? v / l : Vec3{};
}

// Closest point of the triangle to p (by the Voronoi regions of its corners, edges and face).
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float inv = 1.f / (va + vb + vc);
    return a + ab * (vb * inv) + ac * (vc * inv);
}

// Closest points of the segments p1..q1 and p2..q2; returns the squared distance.
float closestOnSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
    } else if (a <= eps) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).lengthSq();
}

// Axis-aligned boxes, to pass over pairs of features that cannot come within reach.
struct Box {
    Vec3 lo, hi;
    static Box of(Vec3 a, Vec3 b) { return {minVec(a, b), maxVec(a, b)}; }
    Box grown(float g) const { return {lo - Vec3{g, g, g}, hi + Vec3{g, g, g}}; }
    bool meets(const Box& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
               o.lo.z <= hi.z;
    }
    bool holds(Vec3 p) const {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

// Whether a point of the triangle's plane lies inside it (n: the unnormalised face normal).
bool inside(Vec3 x, const Vec3 tri[3], Vec3 n) {
    for (int i = 0; i < 3; ++i)
        if (dot(cross(tri[(i + 1) % 3] - tri[i], x - tri[i]), n) < 0) return false;
    return true;
}

// First t in [0, maxT] at which o + t × d comes within r of the segment a..b, from outside;
// the normal points from the segment toward the point.
bool rayToSegment(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, float maxT, float& tOut, Vec3& nOut) {
    const float dd = dot(d, d);
    if (dd <= 0) return false;
    float best = maxT;
    bool hit = false;
    const Vec3 ab = b - a, m = o - a;
    const float len2 = dot(ab, ab);
    if (len2 > 0) {
        // The side: distances across the axis, everything scaled by len2 to stay polynomial.
        const float md = dot(m, ab), nd = dot(d, ab);
        const float A = dd * len2 - nd * nd;
        if (A > 1e-9f * dd * len2) {
            const float B = len2 * dot(m, d) - md * nd;
            const float C = len2 * (dot(m, m) - r * r) - md * md;
            const float disc = B * B - A * C;
            if (disc >= 0) {
                // Starting inside the side (rounding at a touch): met at once if going inward.
                const float t = C <= 0 ? (B < 0 ? 0.f : -1.f) : (-B - std::sqrt(disc)) / A;
                const float along = md + t * nd;
                if (t >= 0 && t <= best && along >= 0 && along <= len2) {
                    best = t;
                    hit = true;
                    nOut = unit(o + d * t - (a + ab * (along / len2)));
                }
            }
        }
    }
    for (Vec3 s : {a, b}) {  // the round ends
        const Vec3 os = o - s;
        const float B = dot(os, d), C = dot(os, os) - r * r;
        if (B >= 0) continue;
        const float disc = B * B - dd * C;
        if (disc < 0) continue;
        const float t = C <= 0 ? 0.f : (-B - std::sqrt(disc)) / dd;
        if (t >= 0 && t <= best) {
            best = t;
            hit = true;
            nOut = unit(o + d * t - s);
        }
        if (len2 <= 0) break;
    }
    if (hit) tOut = best;
    return hit;
}

}  // namespace

float segmentTriangleDistance(Vec3 a, Vec3 b, const Vec3 tri[3], Vec3& onSegment, Vec3& onTriangle) {
    const Vec3 n = cross(tri[1] - tri[0], tri[2] - tri[0]);
    // Through the face: distance zero where the segment crosses the plane inside the triangle.
    const float sa = dot(a - tri[0], n), sb = dot(b - tri[0], n);
    if ((sa <= 0) != (sb <= 0) || (sa == 0 && sb == 0)) {
        if (sa != sb) {
            const Vec3 x = a + (b - a) * (sa / (sa - sb));
            if (inside(x, tri, n)) {
                onSegment = onTriangle = x;
                return 0;
            }
        }
    }
    // Otherwise the nearest pair is an end against the triangle or the segment against an edge.
    float best = INFINITY;
    for (Vec3 p : {a, b}) {
        const Vec3 q = closestOnTriangle(p, tri[0], tri[1], tri[2]);
        const float d2 = (p - q).lengthSq();
        if (d2 < best) {
            best = d2;
            onSegment = p;
            onTriangle = q;
        }
    }
    for (int i = 0; i < 3; ++i) {
        Vec3 c1, c2;
        const float d2 = closestOnSegments(a, b, tri[i], tri[(i + 1) % 3], c1, c2);
        if (d2 < best) {
            best = d2;
            onSegment = c1;
            onTriangle = c2;
        }
    }
    return std::sqrt(best);
}

bool within(const Capsule& cap, const Vec3 tri[3], float reach) {
    const float limit = cap.radius + reach;
    const Vec3 n = unit(cross(tri[1] - tri[0], tri[2] - tri[0]));
    const float sa = dot(cap.a - tri[0], n), sb = dot(cap.b - tri[0], n);
    if (std::min(sa, sb) > limit || std::max(sa, sb) < -limit) return false;  // all beyond the plane
    Vec3 onSeg, onTri;
    return segmentTriangleDistance(cap.a, cap.b, tri, onSeg, onTri) < limit;
}

bool sweep(const Capsule& cap, Vec3 d, const Vec3 tri[3], float maxT, Contact& out) {
    const float r = cap.radius;
    const Vec3 rawN = cross(tri[1] - tri[0], tri[2] - tri[0]);
    const Vec3 n = unit(rawN);
    if (n == Vec3{}) return false;
    // The whole swept capsule stays more than its radius off the triangle's plane: no touch.
    const float sa = dot(cap.a - tri[0], n), sb = dot(cap.b - tri[0], n), sd = dot(d, n) * maxT;
    const float lo = std::min(sa, sb), hi = std::max(sa, sb);
    if (lo + std::min(sd, 0.f) > r || hi + std::max(sd, 0.f) < -r) return false;

    // Already overlapping (only possible when the segment starts near the plane).
    if (lo < r && hi > -r) {
        Vec3 onSeg, onTri;
        const float gap = segmentTriangleDistance(cap.a, cap.b, tri, onSeg, onTri);
        if (gap < r) {
            Vec3 away = gap > 0 ? (onSeg - onTri) / gap : Vec3{};
            if (away == Vec3{}) away = dot((cap.a + cap.b) * 0.5f - tri[0], n) >= 0 ? n : -n;
            if (dot(d, away) >= 0) return false;  // leaving it
            out = {0.f, away};
            return true;
        }
    }

    float best = maxT;
    bool found = false;
    auto take = [&](float t, Vec3 normal) {
        if (t < 0 || t > best) return;
        best = t;
        out.normal = normal;
        found = true;
    };
    const bool sphere = cap.a == cap.b;
    const float dn = dot(d, n);
    const Vec3 reach = d * maxT;
    const Box edges[3] = {Box::of(tri[0], tri[1]), Box::of(tri[1], tri[2]), Box::of(tri[2], tri[0])};
    // Each end of the segment against the face (either side) and the edges.
    for (Vec3 p : {cap.a, cap.b}) {
        const float s = dot(p - tri[0], n);
        if (std::min(s, s + dn * maxT) > r || std::max(s, s + dn * maxT) < -r) continue;  // stays off the plane
        // An end already within r of the plane (the overlap test above found it clear only by
        // rounding) is met at once where it stands over the face.
        if (s >= 0 && dn < 0) {
            const float t = std::max(0.f, (s - r) / -dn);
            const Vec3 x = p + d * t;
            if (t <= best && inside(x - n * dot(x - tri[0], n), tri, rawN)) take(t, n);
        } else if (s <= 0 && dn > 0) {
            const float t = std::max(0.f, (-r - s) / dn);
            const Vec3 x = p + d * t;
            if (t <= best && inside(x - n * dot(x - tri[0], n), tri, rawN)) take(t, -n);
        }
        const Box path = Box::of(p, p + reach).grown(r);
        for (int i = 0; i < 3; ++i) {
            if (!path.meets(edges[i])) continue;
            float t;
            Vec3 normal;
            if (rayToSegment(p, d, tri[i], tri[(i + 1) % 3], r, best, t, normal)) take(t, normal);
        }
        if (sphere) break;
    }
    if (!sphere) {
        // Each corner against the capsule (seen from the corner, the capsule comes at it).
        const Box swept = Box::of(cap.a, cap.b).grown(r);
        const Box path{minVec(swept.lo, swept.lo + reach), maxVec(swept.hi, swept.hi + reach)};
        for (int i = 0; i < 3; ++i) {
            if (!path.holds(tri[i])) continue;
            float t;
            Vec3 normal;
            if (rayToSegment(tri[i], -d, cap.a, cap.b, r, best, t, normal)) take(t, -normal);
        }
        // The side of the segment against each edge: where the two lines come within r with
        // their closest points inside both.
        const Vec3 axis = cap.b - cap.a;
        const float len = axis.length();
        const Vec3 u = axis / len, centre = (cap.a + cap.b) * 0.5f;
        const float half = len * 0.5f;
        for (int i = 0; i < 3; ++i) {
            if (!path.meets(edges[i])) continue;
            const Vec3 e0 = tri[i], e = tri[(i + 1) % 3] - e0;
            const float ee = dot(e, e);
            Vec3 k = cross(u, e);
            const float kk = k.lengthSq();
            if (kk <= 1e-8f * ee) continue;  // parallel: an end or a corner meets first
            k = k / std::sqrt(kk);
            const float f0 = dot(centre - e0, k), fd = dot(d, k);
            float t;
            Vec3 normal;
            if (f0 >= 0 && fd < 0) {
                t = std::max(0.f, (f0 - r) / -fd);
                normal = k;
            } else if (f0 <= 0 && fd > 0) {
                t = std::max(0.f, (-r - f0) / fd);
                normal = -k;
            } else {
                continue;
            }
            if (t > best) continue;
            const Vec3 w0 = centre + d * t - e0;
            const float b = dot(u, e), c = dot(u, w0), f = dot(e, w0), denom = ee - b * b;
            const float s = (b * f - c * ee) / denom, w = (b * s + f) / ee;
            if (s >= -half && s <= half && w >= 0 && w <= 1) take(t, normal);
        }
    }
    if (found) out.t = best;
    return found;
}

}  // namespace mk::capsule
