// Loading scenes and templates from data: values, templates with overrides, references,
// bindings, and the two-phase build.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "tests/engine/data/test_components.h"

namespace mk::test {
namespace {

// Checks that valid scene text becomes the right live objects. The load helper works in two steps:
// readSceneText turns text into a description, and addSceneObjects builds the objects from it.
// Tests then look objects up by path and compare fields, references and method bindings. One good
// template, Soldier, is shared by the tests on overrides, instances and runtime creation.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any text is read, because fields, enum names, methods and meshes are
        // looked up by name.
        registerTestComponents();
        lib = &TemplateLibrary::of(engine);
        lib->setContentDir(MK_BINARY_DIR "/no-content-here");
        // The two targets test both directions of a relative path: the root points down to its
        // Head, and the Head uses "." to point back at the root.
        lib->addSource("Soldier", R"({
            "name": "Soldier", "tag": "Enemy",
            "components": {"Health": {"hp": 50, "target": "Body/Head"}},
            "children": [{"name": "Body", "children": [
                {"name": "Head", "components": {"Health": {"hp": 10, "target": "."}}}]}]
        })");
    }
    // Reads and builds; fails the test with the loader's message when it does not load.
    void load(const std::string& text) {
        auto r = readSceneText(*lib, text, "test.json");
        // A failed ASSERT leaves only this helper, not the test that called it. It also keeps the
        // next step from using a description that is not there.
        ASSERT_TRUE(r.ok()) << r.error;
        std::string error;
        ASSERT_TRUE(addSceneObjects(engine, *r.desc, error)) << error;
    }
    Engine engine;
    // Belongs to engine, so it is valid as long as the fixture is; set in SetUp.
    TemplateLibrary* lib = nullptr;
};

TEST_F(LoaderTest, ObjectsTransformsAndEveryValueKind) {
    load(R"({"objects": [
        {"name": "A", "tag": "Player", "layer": 8, "active": false,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": {"Health": {"hp": 7, "armor": 0.5, "boss": true, "label": "x",
             "team": "Green", "size": [3, 4], "offset": [1, 0, -1], "tint": "#ff000080",
             "facing": [0, 180, 0], "waves": [1, 2, 3], "mesh": "Tank", "enabled": false}},
         "children": [{"name": "Child", "components": {"Health": {"team": 1}}}]}
    ]})");
    // A is inactive, and lookup by path still has to find it.
    GameObject* a = engine.findByPath("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 8);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FLOAT_EQ(a->transform().localPosition().z, 3.f);
    // The angle is given in degrees and read back through a conversion, so it is compared with a
    // tolerance and not exactly.
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90.f, 1e-3);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 2.f);
    auto* h = a->getComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->hp, 7);
    EXPECT_FLOAT_EQ(h->armor, 0.5f);
    EXPECT_TRUE(h->boss);
    EXPECT_EQ(h->label, "x");
    EXPECT_EQ(h->team, Team::Green);
    EXPECT_EQ(h->size, Vec2(3, 4));
    EXPECT_EQ(h->offset, Vec3(1, 0, -1));
    // The last two hex digits of "#ff000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    // The green pair is 00, which gives exactly 0.
    EXPECT_NEAR(h->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(h->tint.g, 0.f);
    EXPECT_NEAR(h->facing.eulerAngles().y, 180.f, 1e-3);
    EXPECT_EQ(h->waves, (std::vector<int>{1, 2, 3}));
    // The handle must be set before the next line follows it. The scene gives only the name
    // "Tank"; the triangle count belongs to the mesh registered under it.
    ASSERT_TRUE(h->mesh);
    EXPECT_EQ(h->mesh->triangles, 5000);
    // "enabled" is written among the component's own fields but sets the state that every
    // component has.
    EXPECT_FALSE(h->enabled());
    // The child gives its team as the number 1. With Red, Blue, Green counted from 0, that is
    // Blue.
    EXPECT_EQ(a->find("Child")->getComponent<Health>()->team, Team::Blue);
}

TEST_F(LoaderTest, ReadingASceneReportsItsProgressRootByRoot) {
    // A loading screen shows this: 0 once the text is parsed, then each root's share.
    std::vector<float> heard;
    // Four roots give steps of 1/4. The template counts as one root, however many objects it
    // contains.
    auto r = readSceneText(*lib, R"({"objects": [{"name": "A"}, {"template": "Soldier"}, {"name": "C"}, {"name": "D"}]})",
                           "progress.json", [&heard](float p) { heard.push_back(p); });
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<float> expected = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    // The loop below indexes expected by heard's length, so the sizes must agree first.
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_FLOAT_EQ(heard[i], expected[i]) << i;
    // A file that fails part-way stops reporting where it failed.
    heard.clear();
    EXPECT_FALSE(readSceneText(*lib, R"({"objects": [{"name": "A"}, {"template": "Nope"}]})", "bad.json",
                               [&heard](float p) { heard.push_back(p); }).ok());
    // The first of two roots gives 0.5, then the unknown template stops the read and 1 is never
    // reported. Comparing exactly is fine, because 0 and 0.5 have exact float values.
    EXPECT_EQ(heard, (std::vector<float>{0.f, 0.5f}));
}

TEST_F(LoaderTest, TemplatesWithOverridesAndRelativeReferences) {
    // S1 changes only what sits on the instance itself. S2 also reaches inside: the key "." means
    // the template's root and "Body/Head" a descendant.
    load(R"({"objects": [
        {"template": "Soldier", "name": "S1", "transform": {"position": [5, 0, 0]}},
        {"template": "Soldier", "name": "S2", "active": false,
         "overrides": {".": {"Health": {"hp": 75}}, "Body/Head": {"active": false, "Health": {"armor": 2}}}}
    ]})");
    GameObject* s1 = engine.findByPath("S1");
    GameObject* s2 = engine.findByPath("S2");
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->tag(), "Enemy");
    // S1 has no parent, so its world position equals the position written in the scene.
    EXPECT_EQ(s1->transform().position().x, 5.f);
    EXPECT_EQ(s1->getComponent<Health>()->hp, 50);
    // Only S2 changes; S1 keeping 50 shows that an override does not write into the shared
    // template.
    EXPECT_EQ(s2->getComponent<Health>()->hp, 75);
    GameObject* head2 = s2->find("Body/Head");
    EXPECT_FALSE(head2->activeSelf());
    EXPECT_FLOAT_EQ(head2->getComponent<Health>()->armor, 2.f);
    EXPECT_EQ(head2->getComponent<Health>()->hp, 10);  // the template's value stays
    // Relative paths inside a template point into the same instance.
    EXPECT_EQ(s1->getComponent<Health>()->target.get(), s1->find("Body/Head"));
    // S2 must point at its own Head, not at S1's, and the Head being inactive must not prevent
    // that.
    EXPECT_EQ(s2->getComponent<Health>()->target.get(), head2);
    // "." is the root of the tree the value is written in: the instance, not the Head.
    EXPECT_EQ(s1->find("Body/Head")->getComponent<Health>()->target.get(), s1);
    // Creation steps ran after the references were set.
    EXPECT_TRUE(s1->getComponent<Health>()->targetSetAtAwake);
}

TEST_F(LoaderTest, ReferencesInAnyDirectionAndToComponentsAndTransforms) {
    // First refers to Last, which comes later in the file, so references can only be resolved once
    // all the objects exist.
    load(R"({"objects": [
        {"name": "First", "components": {"Links": {
            "aim": "Last/Pivot", "buddy": "Last", "points": ["Last", "Last/Pivot", "First"], "far": null}}},
        {"name": "Last", "components": {"BossHealth": {"rage": 3, "hp": 5}},
         "children": [{"name": "Pivot"}]}
    ]})");
    auto* links = engine.findByPath("First")->getComponent<Links>();
    GameObject* last = engine.findByPath("Last");
    // The path names an object, but the field wants a transform, so the object's transform is what
    // gets stored.
    EXPECT_EQ(links->aim.get(), &last->find("Pivot")->transform());
    // A Ref<Health> accepts a registered subtype; inherited fields are set through the base.
    EXPECT_EQ(links->buddy.get(), last->getComponent<BossHealth>());
    EXPECT_EQ(last->getComponent<BossHealth>()->hp, 5);
    ASSERT_EQ(links->points.size(), 3u);
    // An object may refer to itself, and the list keeps the order of the file.
    EXPECT_EQ(links->points[2].get(), engine.findByPath("First"));
    // An explicit null is accepted and leaves the reference empty, without an error.
    EXPECT_FALSE(links->far);
}

TEST_F(LoaderTest, AbsolutePathsReachObjectsThatSurviveLoads) {
    // It has to exist before the load, because a path with a leading slash is looked up in the
    // live engine while the build runs.
    GameObject* gm = engine.createObject("GameManager");
    engine.dontDestroyOnLoad(gm);
    load(R"({"objects": [{"name": "A", "components": {"Links": {"far": "/GameManager"}}}]})");
    EXPECT_EQ(engine.findByPath("A")->getComponent<Links>()->far.get(), gm);
}

TEST_F(LoaderTest, BindingsCallMethodsWithTheirConstantArgument) {
    load(R"({"objects": [
        {"name": "Menu", "components": {"LevelSelection": {}}},
        {"name": "Button5", "components": {"Clicker": {"onClick": [
            {"target": "Menu", "component": "LevelSelection", "method": "OnLevelButton", "arg": 5}]}}},
        {"name": "Back", "components": {"Clicker": {"onClick": [
            {"target": "Menu", "component": "LevelSelection", "method": "OnBackButton"}]}}}
    ]})");
    auto* sel = engine.findByPath("Menu")->getComponent<LevelSelection>();
    // click runs the binding read from the scene, which passes the constant 5 to OnLevelButton.
    engine.findByPath("Button5")->getComponent<Clicker>()->click();
    EXPECT_EQ(sel->chosen, 5);
    engine.findByPath("Back")->getComponent<Clicker>()->click();
    // The value was 5 after the first click, so -1 can only come from OnBackButton, which is bound
    // without an argument.
    EXPECT_EQ(sel->chosen, -1);
    // Messages by name use the same registry.
    engine.findByPath("Menu")->sendMessage("OnLevelButton", Value(12));
    EXPECT_EQ(sel->chosen, 12);
}

TEST_F(LoaderTest, RuntimeInstantiationUsesTheCachedTemplate) {
    engine.frame(0.016f);
    GameObject* parent = engine.createObject("Spawner");
    // Spawner has not been moved, so the position check below holds whether the position is taken
    // as world or local.
    GameObject* a = Templates::instantiate(engine, "Soldier", {1, 2, 3}, Quat::euler(0, 90, 0), parent);
    GameObject* b = Templates::instantiate(engine, "Soldier", parent);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(distance(a->transform().position(), Vec3(1, 2, 3)) < 1e-4f, true);
    // Each instance must target its own Head; equal pointers would mean the two share a reference.
    EXPECT_NE(a->getComponent<Health>()->target.get(), b->getComponent<Health>()->target.get());
    EXPECT_TRUE(a->activeInHierarchy());
    // References must be in place before Awake for objects made at runtime too, not only for those
    // in a scene.
    EXPECT_TRUE(a->getComponent<Health>()->targetSetAtAwake);
    std::string error;
    // Two requests give the same pointer, so the template is read once and shared. Code that holds
    // it must not treat it as a private copy.
    EXPECT_EQ(lib->get("Soldier", error).get(), lib->get("Soldier", error).get());
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(Templates::instantiate(engine, "Nobody"), nullptr);
}

TEST_F(LoaderTest, TemplateFieldsAndTemplatesThatNameThemselves) {
    // Shares its last name part with the fixture's Soldier. An hp of 1 instead of 50 proves that
    // the folder is part of the name.
    lib->addSource("ragdolls/Soldier", R"({"components": {"Health": {"hp": 1}}})");
    load(R"({"objects": [{"template": "ragdolls/Soldier", "name": "R"}]})");
    EXPECT_EQ(engine.findByPath("R")->getComponent<Health>()->hp, 1);
    // A drop field only names a template and does not expand it, so naming itself is allowed,
    // while a child made from its own template would never end.
    lib->addSource("Spawner", R"({"components": {"Health": {"drop": "Spawner"}}})");
    load(R"({"objects": [{"template": "Spawner"}, {"name": "B", "components": {"Health": {"drop": "Soldier"}}}]})");
    // Neither the scene nor the template gives a name, so the object is found under the template's
    // name.
    EXPECT_EQ(engine.findByPath("Spawner")->getComponent<Health>()->drop.name, "Spawner");
    EXPECT_EQ(engine.findByPath("B")->getComponent<Health>()->drop.name, "Soldier");
}

}  // namespace
}  // namespace mk::test
