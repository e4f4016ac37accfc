#include "game/combat/enemies/scenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/assets/prop_models.h"
#include "game/assets/terrain_gen.h"

namespace mk::scenery {

namespace {

// One shared copy per material and tint, so tinted scenery still draws from few materials.
std::shared_ptr<Material> tinted(const std::shared_ptr<Material>& base, Color c) {
    if (!base || (c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1)) return base;
    static std::map<std::tuple<const Material*, float, float, float>, std::shared_ptr<Material>> cache;
    auto& m = cache[{base.get(), c.r, c.g, c.b}];
    if (!m) {
        m = std::make_shared<Material>(*base);
        const Color own = base->color();
        m->setColor({own.r * c.r, own.g * c.g, own.b * c.b, own.a});
    }
    return m;
}

void solidBox(GameObject& g, const MeshBounds& mb, bool trunkOnly) {
    Vec3 size = mb.max - mb.min;
    Vec3 centre = (mb.max + mb.min) * 0.5f;
    if (trunkOnly) {
        size = {0.6f, size.y * 0.6f, 0.6f};
        centre = {0, size.y * 0.5f, 0};
    }
    auto* box = g.addComponent<BoxCollider>();
    box->setSize(size);
    box->setCenter(centre);
}

// Sample (0, 0) of a ground centred on its object.
Vec3 groundCorner(const HeightField& field) {
    return {-(field.columns - 1) * field.cellSize * 0.5f, 0, -(field.rows - 1) * field.cellSize * 0.5f};
}

}  // namespace

void buildGround(GameObject& parent, const HeightField& field) {
    Engine& e = parent.engine();
    GameObject* ground = e.createObject("Terrain", &parent);
    ground->setTag("scene");
    ground->addComponent<MeshFilter>(game::terrainMesh(field));
    ground->addComponent<MeshRenderer>(game::terrainMaterial())->castShadows = false;
    // Built inactive so the collider joins the world with its triangles already set.
    GameObject* solid = e.createObject("TerrainCollider", &parent);
    solid->setActive(false);
    solid->setTag("scene");
    // Split as the drawn ground is.
    solid->addComponent<MeshCollider>()->setGrid(field.columns, field.rows, field.heights, field.cellSize,
                                                 groundCorner(field));
    solid->setActive(true);
}

void prepareGround(const HeightField& field) {
    game::terrainMesh(field);
    // For the ground at its usual scale, 1 (at another, the collider builds its own tree).
    MeshCollider::prepareGridShape(field.columns, field.rows, field.heights, field.cellSize, groundCorner(field),
                                   {1, 1, 1});
}

void towerColliders(GameObject& tower) {
    auto box = [&](Vec3 centre, Vec3 size) {
        auto* b = tower.addComponent<BoxCollider>();
        b->setSize(size);
        b->setCenter(centre);
    };
    box({0, 4.11f, 0}, {4.2f, 8.23f, 4.2f});
    box({0, 10.7f, 0}, {4.8f, 0.2f, 4.8f});
}

GameObject* prop(GameObject& parent, std::string_view name, Vec3 pos, float yaw, Vec3 scale, Color tint) {
    GameObject* g = game::buildProp(parent.engine(), &parent, name);
    if (!g) return nullptr;
    g->setTag("scene");
    g->transform().setPosition(pos);
    g->transform().setRotation(Quat::euler(0, yaw, 0));
    g->transform().setLocalScale(scale);
    if (auto* r = g->getComponent<MeshRenderer>()) r->setSharedMaterial(tinted(r->sharedMaterial(), tint));
    if (name == "tower") {
        towerColliders(*g);
    } else if (name == "bridge") {  // solid where it is walked and driven on: the deck
        auto* deck = g->addComponent<BoxCollider>();
        deck->setSize({8.f, 0.85f, 40.f});
        deck->setCenter({0, 5.6f, 0});
    } else if (auto* f = g->getComponent<MeshFilter>(); f && f->mesh) {
        solidBox(*g, f->mesh->bounds(), name.rfind("tree", 0) == 0);
    }
    return g;
}

GameObject* block(GameObject& parent, Vec3 base, Vec3 size, float yaw, Color color) {
    static const std::shared_ptr<Mesh> cube = MeshKit::box();
    GameObject* g = parent.engine().createObject("Block", &parent);
    g->setTag("scene");
    g->transform().setPosition(base + Vec3{0, size.y * 0.5f, 0});
    g->transform().setRotation(Quat::euler(0, yaw, 0));
    g->transform().setLocalScale(size);
    g->addComponent<MeshFilter>(cube);
    g->addComponent<MeshRenderer>(tinted(game::propMaterial("warehouse"), color));
    g->addComponent<BoxCollider>()->setSize({1, 1, 1});
    return g;
}

RoadVerge roadVerge(Vec3 centre, float yaw, float length, float width, float top, const GroundHeight& ground) {
    // No steeper than 1 in 3, at least this wide, and tucked a little under the ground at its
    // foot so no sliver of sky shows between the two where the ground curves.
    constexpr float kRun = 3.f, kMinWidth = 0.8f, kTuck = 0.04f, kStep = 2.f;
    const Quat turn = Quat::euler(0, yaw, 0);
    auto groundAt = [&](Vec2 local) {
        const Vec3 w = centre + turn * Vec3{local.x, 0, local.y};
        return ground(w.x, w.z) - centre.y;
    };
    // Around the strip's edge (its corners swept in a quarter circle each): the point on the
    // edge and the way out from it.
    const float hw = width * 0.5f, hl = length * 0.5f;
    std::vector<std::pair<Vec2, Vec2>> ring;
    std::vector<size_t> sideStart;
    auto side = [&](Vec2 from, Vec2 to, Vec2 out) {
        sideStart.push_back(ring.size());
        const float len = (to - from).length();
        const int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
        for (int i = 0; i < n; ++i) ring.push_back({from + (to - from) * (static_cast<float>(i) / n), out});
        constexpr int kArc = 3;  // then the corner at `to`, from `out` to the next side's way out
        const Vec2 next{out.y, -out.x};
        for (int i = 0; i < kArc; ++i) {
            const float a = 1.5707964f * static_cast<float>(i) / kArc;
            ring.push_back({to, out * std::cos(a) + next * std::sin(a)});
        }
    };
    side({-hw, -hl}, {-hw, hl}, {-1, 0});
    side({-hw, hl}, {hw, hl}, {0, 1});
    side({hw, hl}, {hw, -hl}, {1, 0});
    side({hw, -hl}, {-hw, -hl}, {0, -1});

    RoadVerge verge;
    verge.mesh = std::make_shared<Mesh>();
    Mesh* m = verge.mesh.get();
    for (const auto& [edge, out] : ring) {
        float w = kMinWidth;
        float foot = groundAt(edge + out * w);
        for (int i = 0; i < 3 && (top - foot) * kRun > w; ++i) {  // wider where the ground is lower
            w = (top - foot) * kRun;
            foot = groundAt(edge + out * w);
        }
        const Vec2 far = edge + out * w;
        m->positions.push_back({edge.x, top, edge.y});
        m->positions.push_back({far.x, std::min(foot - kTuck, top), far.y});
        // The dusty outer band of the asphalt's own texture.
        m->uvs.push_back({0.01f, (edge.y + hl) / length});
        m->uvs.push_back({0.01f, (far.y + hl) / length});
    }
    const auto n = static_cast<uint32_t>(ring.size());
    auto facingUp = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 &p = m->positions[a], &q = m->positions[b], &r = m->positions[c];
        if (cross(q - p, r - p).y < 0) std::swap(b, c);
        m->indices.insert(m->indices.end(), {a, b, c});
    };
    for (uint32_t i = 0; i < n; ++i) {
        if (std::find(sideStart.begin(), sideStart.end(), i) != sideStart.end())
            verge.sideTriangles.push_back(m->indices.size() / 3);
        const uint32_t a = 2 * i, b = a + 1, c = 2 * ((i + 1) % n), d = c + 1;
        if (ring[i].first != ring[(i + 1) % n].first) facingUp(a, b, c);  // none on a corner's point
        facingUp(b, d, c);
    }
    m->recalculateNormals();
    m->name = "road_verge";
    m->markChanged();
    verge.sideTriangles.push_back(m->indices.size() / 3);
    return verge;
}

GameObject* road(GameObject& parent, Vec3 centre, float yaw, float length, float width, const GroundHeight& ground) {
    GameObject* g = parent.engine().createObject("Road", &parent);
    g->setTag("scene");
    std::shared_ptr<Mesh> mesh = game::roadMesh(width, length);
    g->addComponent<MeshFilter>(mesh);
    g->addComponent<MeshRenderer>(game::roadMaterial())->castShadows = false;
    g->transform().setPosition(centre);
    g->transform().setRotation(Quat::euler(0, yaw, 0));
    // The strip is flat and the ground under it is not: solid from its drawn surface down, so
    // a body that falls on the asphalt lies on it instead of on the ground hidden below it,
    // and a bullet stops there. Thick enough that nothing falling passes through it.
    constexpr float kSlab = 0.6f;
    const float top = mesh->bounds().max.y;
    auto* slab = g->addComponent<BoxCollider>();
    slab->setSize({width, kSlab, length});
    slab->setCenter({0, top - kSlab * 0.5f, 0});
    // The verge around it: drawn by a child, solid on the road itself (what stands on it stands
    // on the road), one collider a side so each spans only its own strip of ground.
    if (ground) {
        const RoadVerge verge = roadVerge(centre, yaw, length, width, top, ground);
        GameObject* v = parent.engine().createObject("Verge", g);
        v->setTag("scene");
        v->addComponent<MeshFilter>(verge.mesh);
        v->addComponent<MeshRenderer>(game::roadMaterial())->castShadows = false;
        const Mesh& m = *verge.mesh;
        for (size_t k = 0; k + 1 < verge.sideTriangles.size(); ++k) {
            std::vector<Vec3> points;
            std::vector<uint32_t> indices;
            std::map<uint32_t, uint32_t> own;  // the mesh's vertex -> this side's
            for (size_t i = verge.sideTriangles[k] * 3; i < verge.sideTriangles[k + 1] * 3; ++i) {
                auto [at, added] = own.try_emplace(m.indices[i], static_cast<uint32_t>(points.size()));
                if (added) points.push_back(m.positions[m.indices[i]]);
                indices.push_back(at->second);
            }
            g->addComponent<MeshCollider>(std::move(points), std::move(indices));
        }
    }
    return g;
}

void atmosphere(float fogStart, float fogEnd, Color fog, Color zenith, Color horizon) {
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    RenderSettings& s = renderer->settings();
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = fogStart;
    s.fogEndDistance = fogEnd;
    s.fogColor = fog;
    s.skyZenith = zenith;
    s.skyHorizon = horizon;
}

}  // namespace mk::scenery
