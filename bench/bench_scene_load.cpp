// Loading the largest scene: a generated mission scene of 36 levels (soldiers and vehicles from
// templates with overrides, cover props, waypoints, references between them), read, checked and
// built the way a scene load does it. Prints milliseconds and objects per millisecond for the
// read+check phase (the worker thread's part), the build (the main thread's part) and both.
// Aim: the whole load under 100 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/components.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/data/type_builder.h"

namespace {

using namespace mk;
namespace fs = std::filesystem;

// Stand-ins for the game's own mission components, registered the way game code does it.
struct Level : Component {
    float LevelTime = 120;
    // The generated levels set both to the soldier count plus one, because the tank is counted as
    // an enemy too.
    int RemainingEnemies = 0, TotalEnemies = 0;
    Ref<Transform> spawn;
    std::vector<Ref<GameObject>> enemies;
};
struct DamageManager : Component {
    int hp = 100;
    TemplateRef ragdoll;
    // The cast drops the fraction before subtracting: 1.9 takes 1 point and 0.9 takes none.
    // Nothing stops hp at zero.
    void ApplyDamage(float d) { hp -= static_cast<int>(d); }
};
struct EnemyAI : Component {
    float speed = 3;
    Ref<Transform> target;
    // The Soldier template leaves this and target unset; each placed soldier fills them through
    // its overrides, with W1 and W4 of its own level.
    std::vector<Ref<Transform>> waypoints;
    Ref<DamageManager> damage;
};
struct HitZone : Component {
    float multiplier = 1;
    Ref<DamageManager> owner;
};

// Must run before the scene is read. The strings are the keys used in the JSON written below, so a
// renamed field has to change in both places.
void registerMissionTypes() {
    registerType<Level>("Level")
        .field("LevelTime", &Level::LevelTime)
        .field("RemainingEnemies", &Level::RemainingEnemies)
        .field("TotalEnemies", &Level::TotalEnemies)
        .field("spawn", &Level::spawn)
        .field("enemies", &Level::enemies);
    registerType<DamageManager>("DamageManager")
        .field("hp", &DamageManager::hp)
        .field("ragdoll", &DamageManager::ragdoll)
        .method("ApplyDamage", &DamageManager::ApplyDamage);
    registerType<EnemyAI>("EnemyAI")
        .field("speed", &EnemyAI::speed)
        .field("target", &EnemyAI::target)
        .field("waypoints", &EnemyAI::waypoints)
        .field("damage", &EnemyAI::damage);
    registerType<HitZone>("HitZone").field("multiplier", &HitZone::multiplier).field("owner", &HitZone::owner);
}

// Creates the folder first, since the templates and scenes folders are gone after main clears the
// directory. The stream is a temporary, so it is flushed and closed when its statement ends,
// before anything reads the file.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Builds the skeleton from the inside out: kids is the finished JSON of the child bones, separated
// by commas, and an empty string leaves the children key out. Without hit, mult is ignored.
std::string bone(const std::string& name, const std::string& kids, bool hit, float mult) {
    std::string s = R"({"name": ")" + name + R"(", "transform": {"position": [0, 0.25, 0]})";
    if (hit)
        s += R"(, "components": {"BoxCollider": {"size": [0.2, 0.25, 0.2]}, "HitZone": {"multiplier": )" +
             std::to_string(mult) + R"(, "owner": "."}})";
    if (!kids.empty()) s += R"(, "children": [)" + kids + "]";
    return s + "}";
}

// A soldier comes to 15 objects: the root, its bones and the rifle. Ten of the bones carry a hit
// zone; the hips and the two hands have none.
void writeTemplates(const fs::path& dir) {
    // A humanoid: 13 bones, hit zones on head, body and limbs.
    std::string arms = bone("LeftArm", bone("LeftForearm", bone("LeftHand", "", false, 1), true, 0.5f), true, 0.5f) +
                       "," + bone("RightArm", bone("RightForearm", bone("RightHand", "", false, 1), true, 0.5f), true, 0.5f);
    std::string legs = bone("LeftLeg", bone("LeftShin", "", true, 0.6f), true, 0.7f) + "," +
                       bone("RightLeg", bone("RightShin", "", true, 0.6f), true, 0.7f);
    // Head hangs under Spine, and Spine under Hips, which gives the path Hips/Spine/Head that
    // every placed soldier overrides. Moving or renaming one of these bones means changing that
    // path in level() as well.
    std::string spine = bone("Spine", bone("Head", "", true, 3.f) + "," + arms, true, 1.f);
    write(dir / "templates/Soldier.json", R"({"tag": "Enemy", "layer": 9,
      "components": {"CapsuleCollider": {"height": 1.8, "radius": 0.3, "center": [0, 0.9, 0]},
                     "Rigidbody": {"isKinematic": true},
                     "DamageManager": {"hp": 100, "ragdoll": "Ragdoll"},
                     "EnemyAI": {"speed": 3.5, "damage": "."}},
      "children": [{"name": "Hips", "transform": {"position": [0, 0.9, 0]}, "children": [)" +
                                              spine + "," + legs + R"(]},
                   {"name": "Rifle", "transform": {"position": [0.2, 1.3, 0.3]}}]})");
    // No level places this one; it exists because the Soldier's DamageManager names it.
    write(dir / "templates/Ragdoll.json", R"({"components": {"Rigidbody": {"mass": 70}}})");
    write(dir / "templates/Tank.json", R"({"tag": "Enemy",
      "components": {"BoxCollider": {"size": [3.4, 2.2, 6.5]}, "Rigidbody": {"mass": 40000, "isKinematic": true},
                     "DamageManager": {"hp": 1000}},
      "children": [{"name": "Turret", "transform": {"position": [0, 2, 0]},
                    "children": [{"name": "Barrel", "transform": {"position": [0, 0, 2.5]}}]},
                   {"name": "Tracks"}]})");
}

// Returns one level as JSON text. Names and references carry the level number, so each level's
// soldiers point at waypoints of their own level.
std::string level(int n) {
    const std::string L = "Level " + std::to_string(n);
    std::string enemies, waypoints, props, refs;
    // The comma goes before each entry except the first, as JSON allows none at the end. Soldiers
    // refer to W1 and W4, so fewer than five waypoints would leave a reference without its object.
    for (int w = 0; w < 6; ++w)
        waypoints += (w ? "," : "") + std::string(R"({"name": "W)") + std::to_string(w) +
                     R"(", "transform": {"position": [)" + std::to_string(w * 7) + R"(, 0, 60]}})";
    // Between 8 and 12 soldiers: level 1 has 9, level 4 has 12 and level 5 is back to 8.
    const int soldiers = 8 + n % 5;
    for (int s = 0; s < soldiers; ++s) {
        std::string name = "Soldier " + std::to_string(s);
        // Each soldier is a template reference with changes at two depths: "." addresses its root,
        // and the bone path raises the head multiplier from 3 to 4. The hp runs 80, 90, 100, 110
        // and then repeats.
        enemies += (s ? "," : "") + std::string(R"({"template": "Soldier", "name": ")") + name +
                   R"(", "transform": {"position": [)" + std::to_string(s * 3 - 12) + R"(, 0, )" +
                   std::to_string(40 + s * 2) + R"(], "rotation": [0, 180, 0]},
          "overrides": {".": {"DamageManager": {"hp": )" + std::to_string(80 + 10 * (s % 4)) + R"(},
                              "EnemyAI": {"target": "/Player", "waypoints": ["/)" + L + R"(/Waypoints/W1", "/)" + L +
                   R"(/Waypoints/W4"]}},
                        "Hips/Spine/Head": {"HitZone": {"multiplier": 4}}}})";
        // Grows in step with enemies, so the Level's reference list names exactly the objects
        // placed under Enemies.
        refs += (s ? "," : "") + std::string("\"") + L + "/Enemies/" + name + "\"";
    }
    // The leading comma is unconditional because at least eight soldiers come before it.
    enemies += R"(,{"template": "Tank", "name": "Tank", "transform": {"position": [0, 0, 90]}})";
    refs += ",\"" + L + "/Enemies/Tank\"";
    // Crates fill a grid of six columns and four rows. Crate 7 is column 1, row 1: x = 4 - 10 =
    // -6, z = 30 + 8 = 38, turned 119 % 90 = 29 degrees.
    for (int p = 0; p < 24; ++p)
        props += (p ? "," : "") + std::string(R"({"name": "Crate )") + std::to_string(p) +
                 R"(", "tag": "scene", "transform": {"position": [)" + std::to_string((p % 6) * 4 - 10) + R"(, 0.5, )" +
                 std::to_string(30 + (p / 6) * 8) + R"(], "rotation": [0, )" + std::to_string(p * 17 % 90) +
                 R"(, 0]}, "components": {"BoxCollider": {"size": [1, 1, 1]}}})";
    return R"({"name": ")" + L + R"(", "active": false,
      "components": {"Level": {"LevelTime": )" + std::to_string(90 + n * 5) + R"(, "TotalEnemies": )" +
           std::to_string(soldiers + 1) + R"(, "RemainingEnemies": )" + std::to_string(soldiers + 1) +
           R"(, "spawn": ")" + L + R"(/PlayerSpawningPoint", "enemies": [)" + refs + R"(]}},
      "children": [{"name": "PlayerSpawningPoint", "transform": {"position": [0, 12, -20]}},
                   {"name": "Enemies", "children": [)" + enemies + R"(]},
                   {"name": "Waypoints", "children": [)" + waypoints + R"(]},
                   {"name": "Cover", "children": [)" + props + R"(]}]})";
}

fs::path writeMission(const fs::path& dir) {
    std::string objects = R"({"name": "Player", "tag": "Player"},
        {"name": "Main Camera", "tag": "MainCamera", "components": {"Camera": {"fieldOfView": 60}}},
        {"name": "Sun", "components": {"Light": {"type": "Directional"}}})";
    // The Player object written above is what every soldier's "/Player" target refers to. With all
    // 36 levels and the templates expanded, the JSON describes 6,792 objects, 359 of them
    // soldiers' roots.
    for (int n = 1; n <= 36; ++n) objects += "," + level(n);
    fs::path file = dir / "scenes/BenchMission.json";
    write(file, R"({"name": "BenchMission", "objects": [)" + objects + "]}");
    return file;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
    registerEngineComponents();
    registerMissionTypes();
    fs::path dir = fs::temp_directory_path() / "marksman-bench-scene-load";
    // Clears what an earlier run left, including one that returned early on an error; a missing
    // directory is no error here.
    fs::remove_all(dir);
    writeTemplates(dir);
    fs::path file = writeMission(dir);
    std::printf("scene file: %s (%.1f KiB)\n", file.c_str(), fs::file_size(file) / 1024.0);

    std::vector<double> reads, builds, totals;
    size_t objects = 0;
    // Each run has its own engine, so objects do not pile up. Its construction falls before t0 and
    // its destruction after t2, outside the timings.
    for (int run = 0; run < 7; ++run) {
        Engine engine;
        auto& lib = TemplateLibrary::of(engine);
        lib.setContentDir(dir);  // a fresh cache each run: templates are read as part of the load
        auto t0 = std::chrono::steady_clock::now();
        auto r = readSceneFile(lib, file);
        auto t1 = std::chrono::steady_clock::now();
        if (!r.ok()) {
            std::fprintf(stderr, "the bench scene did not read: %s\n", r.error.c_str());
            return 1;
        }
        std::string error;
        if (!addSceneObjects(engine, *r.desc, error)) {  // build + creation steps
            std::fprintf(stderr, "the bench scene did not build: %s\n", error.c_str());
            return 1;
        }
        auto t2 = std::chrono::steady_clock::now();
        objects = engine.objectCount();
        reads.push_back(ms(t1 - t0));
        builds.push_back(ms(t2 - t1));
        totals.push_back(ms(t2 - t0));
    }
    // Takes the vector by value, so sorting leaves the caller's order alone. It needs at least one
    // value; with seven runs it returns the fourth smallest.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The medians are taken separately, so read and build need not add up to total. Reads of 1, 2,
    // 9 with builds of 5, 1, 1 give medians 2 and 1, but totals of 6, 3, 10 have median 6.
    const double read = median(reads), build = median(builds), total = median(totals);
    std::printf("36-level mission: %zu objects\n", objects);
    std::printf("  read + check : %7.2f ms  (%7.1f objects/ms)\n", read, objects / read);
    std::printf("  build        : %7.2f ms  (%7.1f objects/ms)\n", build, objects / build);
    std::printf("  whole load   : %7.2f ms  (%7.1f objects/ms)   aim < 100 ms\n", total, objects / total);
    fs::remove_all(dir);
    return 0;
}
