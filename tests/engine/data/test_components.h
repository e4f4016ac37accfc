/*
 * Gives the data tests a few small components, an enum and an asset kind, and registers their
 * names, fields and methods so that JSON text can refer to them. A test calls
 * registerTestComponents() before it loads such text. Clicker shows the path furthest: loaded
 * calls land in its list, and click() passes them by method name to the global MethodRegistry,
 * which reaches methods such as OnLevelButton.
 */
#pragma once
// Components the data tests load from inline files. Registered once per test binary.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/methods.h"
#include "engine/data/type_builder.h"

namespace mk::test {

// Green jumps to 5, so a value is not a position in the list. The pairs given to registerEnum
// repeat these numbers and must change with them.
enum class Team { Red = 0, Blue = 1, Green = 5 };

/// An asset kind for the tests (the asset kit registers meshes, clips... the same way).
struct TestMesh {
    int triangles = 0;
};

struct Health : Component {
    int hp = 100;
    float armor = 0;
    bool boss = false;
    std::string label;
    Team team = Team::Red;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Quat facing;
    std::vector<int> waves;
    TemplateRef drop;
    std::shared_ptr<TestMesh> mesh;
    // Refs as seen when awake ran: they must already be set.
    bool targetSetAtAwake = false;
    Ref<GameObject> target;
    void awake() override { targetSetAtAwake = static_cast<bool>(target); }
    // The damage is cut toward zero before it is subtracted: 7.9 takes 7 from hp and 0.9 takes
    // nothing. There is no floor, so hp can go below zero.
    void ApplyDamage(float d) { hp -= static_cast<int>(d); }
    void Heal() { hp = 100; }
    std::string_view typeName() const override { return "Health"; }
};

// Without its own typeName() it would report the inherited "Health".
struct BossHealth : Health {
    float rage = 0;
    std::string_view typeName() const override { return "BossHealth"; }
};

struct Links : Component {
    Ref<Transform> aim;
    Ref<Health> buddy;
    std::vector<Ref<GameObject>> points;
    Ref<GameObject> far;
};

/// Stands in for a button: persistent calls, invoked by click().
struct Clicker : Component {
    struct Call {
        Ref<Component> target;
        std::string method;
        Value arg;
    };
    std::vector<Call> onClick;
    void click() {
        // A call whose target is empty is skipped, and the ones after it still run.
        for (auto& c : onClick)
            if (Component* t = c.target.get()) MethodRegistry::global().invoke(*t, c.method, c.arg);
    }
};

struct LevelSelection : Component {
    int chosen = 0;
    std::string label;
    void OnLevelButton(int n) { chosen = n; }
    void OnBackButton() { chosen = -1; }
};

inline void registerTestComponents() {
    // The function is inline, so the whole binary shares this one flag however many files include
    // the header.
    static bool done = false;
    if (done) return;
    done = true;
    AssetRegistry::global().setKindName<TestMesh>("mesh");
    AssetRegistry::global().add("Rifle", std::make_shared<TestMesh>(TestMesh{1200}));
    AssetRegistry::global().add("Tank", std::make_shared<TestMesh>(TestMesh{5000}));
    registerEnum<Team>("Team", {{"Red", 0}, {"Blue", 1}, {"Green", 5}});
    registerType<Health>("Health")
        .field("hp", &Health::hp)
        .field("armor", &Health::armor)
        .field("boss", &Health::boss)
        .field("label", &Health::label)
        .field("team", &Health::team)
        .field("size", &Health::size)
        .field("offset", &Health::offset)
        .field("tint", &Health::tint)
        .field("facing", &Health::facing)
        .field("waves", &Health::waves)
        .field("drop", &Health::drop)
        .field("mesh", &Health::mesh)
        .field("target", &Health::target)
        .method("ApplyDamage", &Health::ApplyDamage)
        .method("Heal", &Health::Heal);
    registerType<BossHealth>("BossHealth").base<Health>().field("rage", &BossHealth::rage);
    registerType<Links>("Links")
        .field("aim", &Links::aim)
        .field("buddy", &Links::buddy)
        .field("points", &Links::points)
        .field("far", &Links::far);
    // The calls are not a plain field: the first function empties the list, the second appends one
    // call whose target is already a component.
    registerType<Clicker>("Clicker").calls(
        "onClick", [](Clicker& c) { c.onClick.clear(); },
        [](Clicker& c, Component& target, const std::string& m, const Value& arg) {
            c.onClick.push_back({Ref<Component>(&target), m, arg});
        });
    registerType<LevelSelection>("LevelSelection")
        .field("chosen", &LevelSelection::chosen)
        .field("label", &LevelSelection::label)
        .method("OnLevelButton", &LevelSelection::OnLevelButton)
        .method("OnBackButton", &LevelSelection::OnBackButton);
}

}  // namespace mk::test
