#include "game/combat/enemies/enemy_base.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/data/type_builder.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/enemies/scenery.h"
#include "engine/render/renderer.h"
#include "game/assets/prop_models.h"
#include "game/assets/terrain_gen.h"
#include "game/combat/enemies/scenery.h"

namespace mk {

namespace {

game::TerrainDesc terrainOf(const EnemyBase& b) {
    game::TerrainDesc d;
    d.cellSize = 4.f;
    d.samples = static_cast<int>(std::lround(b.extent / d.cellSize)) + 1;
    if (d.samples < 2) d.samples = 2;
    d.hillHeight = b.hillHeight;
    d.seed = static_cast<uint32_t>(b.seed);
    return d;
}

// Keeps the line of sight from the player's post (south hill) to the base clear of trees.
bool inSightLine(float x, float z) { return z < 0.f && std::fabs(x) < 25.f + (-z) * 0.25f; }

GameObject* propObject(GameObject& parent, const std::string& prop, Vec3 pos, float yaw) {
    GameObject* g = game::buildProp(parent.engine(), &parent, prop);
    if (!g) return nullptr;
    g->setTag("scene");
    g->transform().setPosition(pos);
    g->transform().setRotation(Quat::euler(0, yaw, 0));
    if (prop == "tower") {
        scenery::towerColliders(*g);
        return g;
    }
    // Solid to bullets and to walking soldiers: a box around the mesh (trees only by the trunk).
    if (auto* f = g->getComponent<MeshFilter>(); f && f->mesh) {
        const MeshBounds& mb = f->mesh->bounds();
        Vec3 size = mb.max - mb.min;
        Vec3 centre = (mb.max + mb.min) * 0.5f;
        if (prop.rfind("tree", 0) == 0) {
            size = {0.6f, size.y * 0.6f, 0.6f};
            centre = {0, size.y * 0.5f, 0};
        }
        auto* box = g->addComponent<BoxCollider>();
        box->setSize(size);
        box->setCenter(centre);
    }
    return g;
}

}  // namespace

const std::vector<EnemyBase::Placement>& EnemyBase::baseLayout() {
    // The base: a walled yard north of the road crossing, two watch towers at its corners,
    // a warehouse and barracks, cover along the yard, an artillery park at the north end.
    static const std::vector<Placement> layout = {
        {"warehouse", {-28, 0, 30}, 0},     {"house_large", {26, 0, 34}, 90},
        {"house_small", {-30, 0, 2}, 0},    {"house_small", {30, 0, 6}, 180},
        {"tower", {-42, 0, -12}, 0},        {"tower", {42, 0, -10}, 0},
        {"tower", {0, 0, 58}, 0},           {"ruin", {-50, 0, 52}, 30},
        {"sandbags", {-8, 0, -4}, 0},       {"sandbags", {8, 0, -4}, 0},
        {"sandbags", {-14, 0, 46}, 90},     {"sandbags", {14, 0, 46}, 90},
        {"crate_wood", {-12, 0, 14}, 10},   {"crate_wood", {-13.4f, 0, 15.6f}, 35},
        {"crate_ammo", {-10.5f, 0, 16}, 0}, {"crate_ammo", {12, 0, 20}, 15},
        {"crate_wood", {13.5f, 0, 21.5f}, 50}, {"barrel_oil", {16, 0, 18}, 0},
        {"barrel_oil", {16.8f, 0, 19.1f}, 0}, {"barrier", {-4, 0, -22}, 0},
        {"barrier", {4, 0, -22}, 0},        {"crate_wood", {-20, 0, 40}, 0},
        {"rock_large", {-62, 0, -30}, 0},   {"rock_large", {58, 0, 44}, 70},
        {"bush", {-20, 0, -30}, 0},         {"bush", {22, 0, -34}, 0},
        // The player's post: a tower on the south hill (placed on the ground by awake).
        {"post", {0, 0, -135}, 0},
    };
    return layout;
}

float EnemyBase::groundHeight(float x, float z) const {
    const Vec3 o = transform().position();
    if (field_.columns >= 2) return o.y + game::fieldHeightAt(field_, x - o.x, z - o.z);
    return o.y + game::terrainHeightAt(terrainOf(*this), x - o.x, z - o.z);
}

void EnemyBase::awake() {
    if (built_) return;
    built_ = true;
    GameObject& self = gameObject();
    Engine& e = self.engine();
    const game::TerrainDesc desc = terrainOf(*this);
    field_ = game::terrainHeights(desc);
    const HeightField& field = field_;

    // The ground: drawn centred on the origin, solid as a triangle mesh split as it is drawn.
    scenery::buildGround(self, field);
    const float half = (field.columns - 1) * field.cellSize * 0.5f;

    // The road: north-south through the valley and on over the saddle, laid on the ground a
    // few centimetres up, and solid where it is drawn: a body that falls on the asphalt lies
    // on it, and a bullet stops there.
    GameObject* road = e.createObject("Road", &self);
    road->setTag("scene");
    std::shared_ptr<Mesh> roadMesh = game::groundRoadMesh(field, 8.f, 150.f, kRoadLift);
    road->addComponent<MeshFilter>(roadMesh);
    road->addComponent<MeshRenderer>(game::roadMaterial())->castShadows = false;
    road->setActive(false);  // the collider joins the world with its triangles set
    road->addComponent<MeshCollider>()->setMesh(roadMesh->positions, roadMesh->indices);
    road->setActive(true);

    GameObject* props = e.createObject("Props", &self);
    for (const Placement& p : baseLayout())
        propObject(*props, p.prop, {p.position.x, groundHeight(p.position.x, p.position.z), p.position.z},
                   p.yaw);

    // Trees and rocks on the hills, seeded, never in the valley nor across the post's view.
    Random rng(static_cast<uint64_t>(seed) * 7919u + 17u);
    const char* kinds[] = {"tree_pine", "tree_pine", "tree_oak", "tree_dead", "rock_small", "bush"};
    for (int i = 0, placed = 0; i < trees * 4 && placed < trees; ++i) {
        const float x = rng.range(-half * 0.92f, half * 0.92f), z = rng.range(-half * 0.92f, half * 0.92f);
        const float r = std::sqrt(x * x + z * z);
        if (r < desc.valleyRadius + 15.f || inSightLine(x, z)) continue;
        const char* kind = kinds[rng.range(0, 6)];
        propObject(*props, kind, {x, groundHeight(x, z) - 0.1f, z}, rng.range(0.f, 360.f));
        ++placed;
    }

    // The sky and the haze that hides the far hills (the renderer is absent in some tests).
    Renderer* renderer = Renderer::current();
    if (atmosphere && renderer) {
        RenderSettings& s = renderer->settings();
        s.fog = true;
        s.fogMode = FogMode::Linear;
        s.fogStartDistance = fogStart;
        s.fogEndDistance = fogEnd;
        s.fogColor = Color{0.74f, 0.79f, 0.84f, 1};
        s.skyZenith = Color{0.25f, 0.47f, 0.80f, 1};
        s.skyHorizon = Color{0.76f, 0.82f, 0.88f, 1};
    }
}

void registerEnemyBase() {
    registerType<EnemyBase>("EnemyBase")
        // The ground's heights, mesh and collider tree are made ahead, on the scene loader's
        // thread; awake then finds them ready.
        .prepareAhead([](const EnemyBase& b) { scenery::prepareGround(game::terrainHeights(terrainOf(b))); })
        .field("seed", &EnemyBase::seed)
        .field("extent", &EnemyBase::extent)
        .field("hillHeight", &EnemyBase::hillHeight)
        .field("trees", &EnemyBase::trees)
        .field("atmosphere", &EnemyBase::atmosphere)
        .field("fogStart", &EnemyBase::fogStart)
        .field("fogEnd", &EnemyBase::fogEnd);
}

}  // namespace mk
