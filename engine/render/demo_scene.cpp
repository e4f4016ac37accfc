#include "engine/render/demo_scene.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace mk {

namespace {

GameObject* meshObject(Engine& e, const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 pos,
                       GameObject* parent = nullptr) {
    GameObject* g = e.createObject(name, parent);
    g->transform().setLocalPosition(pos);
    g->addComponent<MeshFilter>(std::move(mesh));
    g->addComponent<MeshRenderer>(Material::create(color));
    return g;
}

// Gentle hills that stay flat around the village in the middle.
float groundHeight(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    float hills = 6.f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 3.f * std::sin(x * 0.11f + z * 0.07f) +
                  10.f * std::max(0.f, (z - 60.f) / 80.f);
    float t = std::clamp((r - 35.f) / 40.f, 0.f, 1.f);
    return hills * t * t;
}

std::shared_ptr<Mesh> building(Vec3 size, Color wall, Color roof, uint32_t seed) {
    auto box = MeshKit::box();
    std::vector<MeshPart> parts;
    parts.push_back({box, Mat4::trs({0, size.y * 0.5f, 0}, {}, size), wall});
    // A pyramid roof: a four-sided cone turned to line up with the walls.
    auto pyramid = MeshKit::cone(0.5f, 1.f, 4);
    parts.push_back({pyramid, Mat4::trs({0, size.y, 0}, Quat::euler(0, 45, 0), {size.x * 1.5f, size.y * 0.35f, size.z * 1.5f}), roof});
    // Windows: dark insets on the front (-Z) and the sides.
    const Color glass{0.16f, 0.19f, 0.24f, 1};
    int floors = std::max(1, static_cast<int>(size.y / 3.f));
    for (int f = 0; f < floors; ++f) {
        float y = 1.6f + static_cast<float>(f) * 3.f;
        for (int i = -1; i <= 1; i += 2) {
            float x = static_cast<float>(i) * size.x * 0.25f;
            parts.push_back({box, Mat4::trs({x, y, -size.z * 0.5f - 0.02f}, {}, {size.x * 0.2f, 1.2f, 0.1f}), glass});
            parts.push_back({box, Mat4::trs({-size.x * 0.5f - 0.02f, y, x * size.z / size.x}, {}, {0.1f, 1.2f, size.z * 0.2f}), glass});
        }
    }
    if (seed % 2 == 0)  // a door
        parts.push_back({box, Mat4::trs({0, 1.1f, -size.z * 0.5f - 0.02f}, {}, {1.2f, 2.2f, 0.1f}), Color{0.30f, 0.20f, 0.12f, 1}});
    return MeshKit::merge(parts);
}

}  // namespace

RenderDemo buildRenderDemo(Engine& e) {
    RenderDemo demo;
    RenderSettings& s = Renderer::of(e).settings();
    s.skyZenith = {0.25f, 0.47f, 0.80f, 1};
    s.skyHorizon = {0.74f, 0.82f, 0.90f, 1};
    s.skyGround = {0.42f, 0.40f, 0.34f, 1};
    s.ambientLight = {0.36f, 0.40f, 0.48f, 1};
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogColor = {0.72f, 0.79f, 0.87f, 1};
    s.fogStartDistance = 40.f;
    s.fogEndDistance = 260.f;
    s.shadowDistance = 90.f;

    // Camera: a marksman's view over the village toward the hills.
    GameObject* camObj = e.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({-4, 7, -24});
    camObj->transform().lookAt(Vec3{2, 2.5f, 10});
    demo.camera = camObj->addComponent<Camera>();
    demo.camera->farClipPlane = 600.f;
    demo.camera->cullingMask &= ~(1u << kGunLayer);

    // The sun: high behind the viewer's right shoulder, so fronts are lit and shadows fall to the
    // left of and behind the buildings.
    GameObject* sunObj = e.createObject("Sun");
    Vec3 sunDir = Vec3{-0.55f, -0.7f, 0.45f}.normalized();
    sunObj->transform().setRotation(Quat::lookRotation(sunDir));
    demo.sun = sunObj->addComponent<Light>();
    demo.sun->color = {1.0f, 0.95f, 0.85f, 1};
    demo.sun->intensity = 1.05f;
    demo.sun->shadowStrength = 0.75f;

    // Terrain: 200 m square with the village at its centre.
    HeightField field;
    field.columns = field.rows = 101;
    field.cellSize = 4.f;
    for (int z = 0; z < field.rows; ++z)
        for (int x = 0; x < field.columns; ++x)
            field.heights.push_back(groundHeight(static_cast<float>(x) * 4.f - 200.f, static_cast<float>(z) * 4.f - 200.f));
    auto terrainMesh = MeshKit::terrain(field, [](float h, Vec3 n) {
        Color grass{0.36f, 0.52f, 0.22f, 1}, dry{0.58f, 0.55f, 0.33f, 1}, rock{0.50f, 0.47f, 0.43f, 1};
        Color c = lerp(grass, dry, std::clamp(h / 12.f, 0.f, 1.f));
        return lerp(c, rock, std::clamp((0.9f - n.y) * 5.f, 0.f, 1.f));
    });
    meshObject(e, "Terrain", terrainMesh, Color::white(), {-200, 0, -200});

    // The village: a few houses and a tower.
    struct House {
        Vec3 pos, size;
        Color wall, roof;
    };
    const House houses[] = {
        {{-14, 0, 6}, {7, 6, 6}, {0.80f, 0.74f, 0.62f, 1}, {0.55f, 0.22f, 0.16f, 1}},
        {{-2, 0, 14}, {6, 9, 6}, {0.70f, 0.70f, 0.68f, 1}, {0.30f, 0.32f, 0.36f, 1}},
        {{10, 0, 8}, {8, 5, 7}, {0.86f, 0.80f, 0.68f, 1}, {0.50f, 0.26f, 0.18f, 1}},
        {{22, 0, 20}, {5, 14, 5}, {0.62f, 0.58f, 0.54f, 1}, {0.28f, 0.28f, 0.30f, 1}},
        {{-26, 0, 24}, {9, 6, 8}, {0.76f, 0.70f, 0.60f, 1}, {0.45f, 0.20f, 0.15f, 1}},
    };
    uint32_t seed = 0;
    for (const House& h : houses)
        meshObject(e, "Building", building(h.size, h.wall, h.roof, seed++), Color::white(), h.pos);

    // Ground points for the tests: the house at (10, 0, 8) shades the ground at its left side (the
    // sun shines from +X, -Z); ground in front of it is in full sun.
    demo.shadowedGround = {5, 0, 7};
    demo.litGround = {3, 0, 1};

    // A soldier: a capsule body, a head, a helmet, and a rifle across the chest.
    GameObject* figure = e.createObject("Figure");
    figure->transform().setPosition({1.5f, 0, -6});
    figure->transform().setRotation(Quat::euler(0, -150, 0));
    {
        std::vector<MeshPart> parts;
        Color olive{0.33f, 0.38f, 0.22f, 1}, skin{0.86f, 0.68f, 0.55f, 1}, dark{0.16f, 0.16f, 0.15f, 1};
        parts.push_back({MeshKit::capsule(0.32f, 1.45f), Mat4::trs({0, 0.75f, 0}, {}, {1, 1, 0.8f}), olive});
        parts.push_back({MeshKit::sphere(0.16f), Mat4::translation({0, 1.62f, 0}), skin});
        parts.push_back({MeshKit::sphere(0.19f, 16, 8), Mat4::trs({0, 1.68f, 0}, {}, {1, 0.6f, 1}), Color{0.26f, 0.30f, 0.18f, 1}});
        parts.push_back({MeshKit::box(), Mat4::trs({0.05f, 1.1f, 0.3f}, Quat::euler(0, 0, 60), {0.08f, 1.0f, 0.08f}), dark});
        meshObject(e, "Body", MeshKit::merge(parts), Color::white(), {}, figure);
    }
    demo.figure = {1.5f, 1.2f, -6};

    // A lamp over a door, a spot light pointing down at the ground.
    GameObject* lamp = e.createObject("Lamp");
    lamp->transform().setPosition({-2, 3.2f, 10.2f});
    lamp->transform().setRotation(Quat::lookRotation({0, -1, -0.4f}));
    Light* spot = lamp->addComponent<Light>();
    spot->type = LightType::Spot;
    spot->color = {1.0f, 0.75f, 0.4f, 1};
    spot->intensity = 1.3f;
    spot->range = 9.f;
    spot->spotAngle = 70.f;

    // Smoke from the chimney of the house on the left.
    GameObject* chimney = meshObject(e, "Chimney", MeshKit::box({0.8f, 2.f, 0.8f}), Color{0.45f, 0.32f, 0.26f, 1},
                                     {-12, 7.2f, 7});
    GameObject* smoke = e.createObject("Smoke", chimney);
    smoke->transform().setLocalPosition({0, 1.1f, 0});
    smoke->transform().setLocalRotation(Quat::euler(-90, 0, 0));  // emit upward
    auto* ps = smoke->addComponent<ParticleSystem>();
    ps->rateOverTime = 14;
    ps->startLifetimeMin = 3;
    ps->startLifetimeMax = 4.5f;
    ps->startSpeedMin = 0.8f;
    ps->startSpeedMax = 1.4f;
    ps->startSizeMin = 0.7f;
    ps->startSizeMax = 1.1f;
    ps->coneAngle = 12;
    ps->simulationSpace = SimulationSpace::World;
    ps->sizeOverLife.keys = {{0, 1}, {1, 3.5f}};
    ps->colorOverLife.keys = {{0, Color{0.85f, 0.85f, 0.85f, 0.7f}}, {1, Color{0.7f, 0.7f, 0.72f, 0}}};
    ps->randomSeed = 7;
    ps->emit(20);
    for (int i = 0; i < 60; ++i) ps->simulate(1.f / 20);  // already smoking when the scene opens

    // A debug trace: a bullet's path from the figure toward the tower.
    GameObject* trace = e.createObject("Trace");
    auto* line = trace->addComponent<LineRenderer>();
    line->setPositions({{1.5f, 1.4f, -6}, {22, 9, 18}});
    line->startWidth = line->endWidth = 0.06f;
    line->startColor = {1, 0.9f, 0.3f, 0.9f};
    line->endColor = {1, 0.4f, 0.1f, 0.2f};

    // The gun model, drawn last over everything by its own camera (clears depth only).
    GameObject* gunCamObj = e.createObject("Gun Camera", camObj);
    demo.gunCamera = gunCamObj->addComponent<Camera>();
    demo.gunCamera->depth = 1;
    demo.gunCamera->clearFlags = CameraClearFlags::Depth;
    demo.gunCamera->cullingMask = 1u << kGunLayer;
    demo.gunCamera->nearClipPlane = 0.05f;
    demo.gunCamera->fieldOfView = 50.f;
    {
        std::vector<MeshPart> parts;
        Color metal{0.20f, 0.21f, 0.22f, 1}, wood{0.42f, 0.27f, 0.15f, 1};
        auto cyl = MeshKit::cylinder(0.5f, 1.f, 12);
        parts.push_back({MeshKit::box(), Mat4::trs({0, 0, 0}, {}, {0.09f, 0.12f, 0.55f}), metal});
        parts.push_back({cyl, Mat4::trs({0, 0.02f, 0.55f}, Quat::euler(90, 0, 0), {0.035f, 0.6f, 0.035f}), metal});
        parts.push_back({cyl, Mat4::trs({0, 0.11f, 0.05f}, Quat::euler(90, 0, 0), {0.06f, 0.32f, 0.06f}), metal});
        parts.push_back({MeshKit::box(), Mat4::trs({0, -0.04f, -0.42f}, Quat::euler(-8, 0, 0), {0.08f, 0.16f, 0.36f}), wood});
        GameObject* gun = meshObject(e, "Gun", MeshKit::merge(parts), Color::white(), kGunPosition, gunCamObj);
        gun->transform().setLocalRotation(Quat::euler(2, -6, 0));
        gun->setLayer(kGunLayer);
        gun->getComponent<MeshRenderer>()->castShadows = false;
    }
    return demo;
}

}  // namespace mk
