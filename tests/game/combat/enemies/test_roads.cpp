// The roads of every mission ground as its level file builds it: where the ground beside the
// asphalt is lower, the road's edge meets it in a slope one walks up, and the drawn verge
// never floats over the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/enemies/assault_ground.h"
#include "game/combat/enemies/battlefield.h"
#include "game/game.h"

namespace mk::test {
namespace {

// The "World" ground of a level file: {"Battlefield": {...}} or {"AssaultGround": {...}}.
struct GroundData {
    std::string level, type;
    nlohmann::json fields;
};

void findGround(const nlohmann::json& o, const std::string& level, std::vector<GroundData>& out) {
    if (!o.is_object()) return;
    if (auto c = o.find("components"); c != o.end())
        for (const char* type : {"Battlefield", "AssaultGround"})
            if (c->contains(type)) out.push_back({level, type, (*c)[type]});
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (const auto& child : *ch) findGround(child, level, out);
}

std::vector<GroundData> levelGrounds() {
    std::vector<GroundData> out;
    for (const auto& f : std::filesystem::directory_iterator(std::string(MK_CONTENT_DIR) + "/templates/levels")) {
        std::ifstream in(f.path());
        findGround(nlohmann::json::parse(in), f.path().stem().string(), out);
    }
    return out;
}

// The height of the road or the ground under (x, z), what a foot lands on.
float surfaceAt(PhysicsWorld& world, float x, float z) {
    std::vector<RaycastHit> hits;
    world.raycastAll({x, 200, z}, {0, -1, 0}, 400.f, kAllLayers, hits);
    float top = -1e9f;
    for (const RaycastHit& h : hits) {
        const std::string& n = h.collider->gameObject().name();
        if (n == "Road" || n == "TerrainCollider") top = std::max(top, h.point.y);
    }
    return top;
}

TEST(Roads, EveryRoadsEdgeMeetsTheGroundBesideItInAWalkableSlope) {
    Log::setEcho(false);
    registerEngineComponents();
    game::registerAll();
    const std::vector<GroundData> grounds = levelGrounds();
    ASSERT_GE(grounds.size(), 72u);
    int roads = 0, lowEdges = 0;
    for (const GroundData& gd : grounds) {
        Engine engine;
        PhysicsWorld& world = PhysicsWorld::of(engine);
        GameObject* o = engine.createObject("World");
        std::function<float(float, float)> groundAt;
        const auto num = [&](const char* k, float d) { return gd.fields.value(k, d); };
        if (gd.type == "Battlefield") {
            auto* g = o->addComponent<Battlefield>();
            g->kind = gd.fields.value("kind", g->kind);
            g->seed = gd.fields.value("seed", g->seed);
            g->post = num("post", g->post);
            g->trees = 0;
            g->atmosphere = false;
            g->awake();
            groundAt = [g](float x, float z) { return g->groundHeight(x, z); };
        } else {
            auto* g = o->addComponent<AssaultGround>();
            g->layout = gd.fields.value("layout", g->layout);
            g->seed = gd.fields.value("seed", g->seed);
            g->post = num("post", g->post);
            g->slope = num("slope", g->slope);
            g->trees = 0;
            g->atmosphere = false;
            g->awake();
            groundAt = [g](float x, float z) { return g->groundHeight(x, z); };
        }
        engine.frame(1.f / 30.f);
        GameObject* props = o->findChild("Props");
        ASSERT_NE(props, nullptr) << gd.level;
        for (int i = 0; i < props->childCount(); ++i) {
            GameObject* r = props->child(i);
            if (r->name() != "Road") continue;
            ++roads;
            const MeshBounds b = r->getComponent<MeshFilter>()->mesh->bounds();
            const Transform& t = r->transform();
            const float top = t.position().y + b.max.y;
            // Across each edge: from inside the asphalt out over the ground, a foot never
            // steps up or down more than a few centimetres between points 10 cm apart.
            auto cross = [&](Vec3 edge, Vec3 out, const char* where) {
                const Vec3 w = t.transformPoint(edge), dir = t.transformDirection(out);
                if (top - groundAt(w.x + dir.x * 0.05f, w.z + dir.z * 0.05f) > 0.1f) ++lowEdges;
                float last = surfaceAt(world, w.x - dir.x * 0.3f, w.z - dir.z * 0.3f);
                for (float d = -0.2f; d <= 3.f; d += 0.1f) {
                    const float h = surfaceAt(world, w.x + dir.x * d, w.z + dir.z * d);
                    ASSERT_LT(std::fabs(h - last), 0.1f)
                        << gd.level << ": a step at the road's " << where << " edge, " << d << " m out from ("
                        << w.x << ", " << w.z << ")";
                    last = h;
                }
            };
            for (float s = b.min.z; s <= b.max.z; s += 1.f) {
                cross({b.min.x, 0, s}, {-1, 0, 0}, "left");
                cross({b.max.x, 0, s}, {1, 0, 0}, "right");
            }
            for (float s = b.min.x; s <= b.max.x; s += 1.f) {
                cross({s, 0, b.min.z}, {0, 0, -1}, "near");
                cross({s, 0, b.max.z}, {0, 0, 1}, "far");
            }
            // The drawn verge starts on the asphalt's edge and ends at or just under the
            // ground, also halfway between its points.
            GameObject* verge = r->findChild("Verge");
            ASSERT_NE(verge, nullptr) << gd.level;
            const Mesh& v = *verge->getComponent<MeshFilter>()->mesh;
            const size_t n = v.positions.size();
            for (size_t k = 0; k + 1 < n; k += 2) {
                EXPECT_NEAR(t.transformPoint(v.positions[k]).y, top, 1e-3f) << gd.level;
                const Vec3 foot = t.transformPoint(v.positions[k + 1]);
                const Vec3 mid = (foot + t.transformPoint(v.positions[(k + 3) % n])) * 0.5f;
                for (Vec3 p : {foot, mid})
                    ASSERT_LE(p.y, groundAt(p.x, p.z) + 0.01f) << gd.level << ": the verge floats at (" << p.x
                                                              << ", " << p.z << ")";
            }
        }
    }
    EXPECT_GT(roads, 60);
    EXPECT_GT(lowEdges, 1000) << "the check has seen roads over lower ground";
}

}  // namespace
}  // namespace mk::test
