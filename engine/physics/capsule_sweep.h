#pragma once
/// Exact contact of a capsule with one triangle, for character sweeps over triangle meshes and
/// height fields.
///
/// Bullet's general convex cast finds a capsule's time of impact on each triangle by stepping
/// toward it and measuring the gap again (GJK) until the gap is under a millimetre; on a
/// soldier's walk over the terrain that was most of the frame. Here the first touch is solved
/// in closed form from the features that can meet first: each end of the capsule's segment
/// against the triangle's face and edges, each corner of the triangle against the capsule, and
/// the segment's side against each edge. The times are the true first touch, so they lie
/// within Bullet's millimetre of what the convex cast reports.

#include "engine/core/math.h"

namespace mk::capsule {

/// The points within radius of the segment from a to b (a == b is a sphere).
struct Capsule {
    Vec3 a, b;
    float radius = 0;
};

struct Contact {
    float t = 0;     ///< share of the motion travelled before the touch
    Vec3 normal{};   ///< unit, from the triangle toward the capsule
};

/// Shortest distance between the segment a..b and the triangle; writes the closest points.
float segmentTriangleDistance(Vec3 a, Vec3 b, const Vec3 tri[3], Vec3& onSegment, Vec3& onTriangle);

/// Whether the triangle comes within `reach` of the capsule's surface.
bool within(const Capsule& c, const Vec3 tri[3], float reach);

/// The first t in [0, maxT] at which the capsule moved by t × motion touches the triangle.
/// A capsule that already overlaps the triangle touches at t = 0 if the motion goes into it
/// (against the normal from the triangle's closest point), and not at all if it leaves.
bool sweep(const Capsule& c, Vec3 motion, const Vec3 tri[3], float maxT, Contact& out);

}  // namespace mk::capsule
