// Dead bodies on the shipped ground: each of the soldier's three dead bodies, handed out for a
// kill on the road of Sniper mission 1 (and the same body handed out again by the pool for a
// second kill), falls and comes to rest on what the player sees there, the asphalt: no bone
// under it, the body lying on it rather than on the grass hidden a few centimetres below.

#include <algorithm>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/enemies/battlefield.h"
#include "tests/scenario/sniper_fixture.h"

namespace mk::test {
namespace {

class DeadBodies : public SniperMission {
protected:
    /// Height of the surface drawn at (x, z): a road strip where one lies there (flat, laid
    /// over the ground), else the ground.
    float drawnHeight(float x, float z) {
        GameObject* world = level()->find("World");
        const Battlefield* bf = world ? world->getComponent<Battlefield>() : nullptr;
        float h = bf ? bf->groundHeight(x, z) : 0.f;
        if (!world) return h;
        world->forEachDescendant([&](GameObject& g) {
            const MeshFilter* f = g.getComponent<MeshFilter>();
            if (g.name() != "Road" || !f || !f->mesh || !g.activeInHierarchy()) return;
            const MeshBounds& b = f->mesh->bounds();
            const Vec3 local = g.transform().inverseTransformPoint({x, 0, z});
            if (local.x >= b.min.x && local.x <= b.max.x && local.z >= b.min.z && local.z <= b.max.z)
                h = std::max(h, g.transform().transformPoint({local.x, b.max.y, local.z}).y);
        });
        return h;
    }

    /// The lowest point of a collider in the world (a box's or sphere's bounds hold it, below
    /// their centre; a turned capsule's bounds do not: the lower of its end spheres does).
    static Vec3 lowestPoint(const Collider& c) {
        const auto* cap = dynamic_cast<const CapsuleCollider*>(&c);
        if (!cap) {
            const Bounds b = c.bounds();
            return {b.center.x, b.min().y, b.center.z};
        }
        const Vec3 axis = cap->direction() == CapsuleDirection::X   ? Vec3::right()
                          : cap->direction() == CapsuleDirection::Z ? Vec3::forward()
                                                                    : Vec3::up();
        const float reach = std::max(0.f, cap->height() * 0.5f - cap->radius());
        const Transform& t = c.transform();
        const Vec3 a = t.transformPoint(cap->center() + axis * reach);
        const Vec3 b = t.transformPoint(cap->center() - axis * reach);
        return (a.y < b.y ? a : b) - Vec3{0, cap->radius(), 0};
    }

    /// Kills the soldier with dead body `index` and lets the body fall for 3 s; checks every
    /// collider of it against the drawn surface under it.
    GameObject* killAndWatch(const char* name, int index) {
        GameObject* s = soldier(name);
        DamageManager* dm = s ? s->getComponentInChildren<DamageManager>() : nullptr;
        if (!dm) {
            ADD_FAILURE() << "no " << name;
            return nullptr;
        }
        dm->Dead(index);
        GameObject* body = dm->lastDeadBody();
        if (!body) {
            ADD_FAILURE() << "no dead body";
            return nullptr;
        }
        run(3.f);
        float lowest = 1e9f;
        for (Collider* c : body->getComponentsInChildren<Collider>()) {
            const Vec3 at = lowestPoint(*c);
            const float gap = at.y - drawnHeight(at.x, at.z);
            EXPECT_GT(gap, -0.03f) << c->gameObject().name() << " sank into the ground by " << -gap << " m at ("
                          << at.x << ", " << at.z << ")";
            lowest = std::min(lowest, gap);
        }
        EXPECT_LT(lowest, 0.05f) << "the body lies on the surface, not above it";
        const Vec3 hips = body->find("Hips")->transform().position();
        EXPECT_LT(hips.y - drawnHeight(hips.x, hips.z), 0.25f) << "the body came to rest lying down";
        return body;
    }
};

TEST_F(DeadBodies, EachBodyComesToRestOnTheRoadFreshAndReused) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "SoldierDeadBody" << index);
        ASSERT_TRUE(startMission(1));
        GameObject* first = killAndWatch("Soldier2", index);
        ASSERT_NE(first, nullptr);
        run(2.5f);  // past the body's removal: back in the pool
        EXPECT_FALSE(first->activeInHierarchy() && first->transform().position().y > -100.f)
            << "the first body was retired";
        SCOPED_TRACE("reused for a second kill");
        GameObject* second = killAndWatch("Soldier3", index);
        EXPECT_EQ(second, first) << "the pool handed out the same body again";
    }
}

}  // namespace
}  // namespace mk::test
