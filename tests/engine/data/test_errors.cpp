// Bad data: every class of fault names the file, the JSON path inside it and what was expected,
// and the load leaves nothing behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "tests/engine/data/test_components.h"

namespace mk::test {
namespace {

// Feeds faulty data to the loader at three stages and checks both the message and what the engine
// still holds afterwards. The first test only reads text, the second reads sound text whose build
// then fails, and the third loads scene files by name while another scene is active. All share a
// fixture that fills the engine's template library with one good template, some faulty ones and a
// set that multiplies.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Health, Links, Clicker and the other test components must be known first. Otherwise the
        // cases would stop at an unknown component type instead of the fault they are about.
        registerTestComponents();
        lib = &TemplateLibrary::of(engine);
        // Points at a folder meant not to exist, so the templates come from the sources added
        // below and not from files.
        lib->setContentDir(MK_BINARY_DIR "/no-content-here");
        // Body has no components on purpose: one override case needs an object that exists but has
        // no Health, another a near miss of its name.
        lib->addSource("Soldier", R"({"components": {"Health": {}}, "children": [{"name": "Body"}]})");
        // The wrong value is reported when a scene uses the template, and the message then carries
        // the template's own file name and path, templates/Broken.json: /components/Health/hp.
        lib->addSource("Broken", R"({"components": {"Health": {"hp": "lots"}}})");
        lib->addSource("Loop", R"({"children": [{"template": "Loop"}]})");
        // Each holds ten of the one before: Fan6 would be a million objects.
        lib->addSource("Fan0", "{}");
        // Starts at 1 because Fan0, a single empty object, is the base. Fan1 makes 1 + 10 = 11
        // objects, Fan2 makes 1 + 10 * 11 = 111, and Fan6 would reach 1,111,111.
        for (int i = 1; i <= 6; ++i) {
            std::string ten;
            // The separator goes before every entry but the first, which keeps the array valid
            // JSON. With i = 1 the entries name Fan0.
            for (int k = 0; k < 10; ++k) ten += std::string(k ? ", " : "") + "{\"template\": \"Fan" + std::to_string(i - 1) + "\"}";
            lib->addSource("Fan" + std::to_string(i), "{\"children\": [" + ten + "]}");
        }
    }
    // GoogleTest builds a new fixture object for each test, so every test starts with an engine of
    // its own.
    Engine engine;
    // Not owned: it points at the library belonging to engine and is null until SetUp runs.
    TemplateLibrary* lib = nullptr;
};

// The pointers refer to string literals, so the cases can be copied freely. The expected text is
// searched for inside the message and need not be all of it.
struct BadCase {
    const char* what;
    const char* text;
    const char* expected;  // a part of the message: file, JSON path and reason
};

// Adding a kind of fault takes one more row. Expect the most specific part of the message, so that
// another fault in the same text cannot satisfy the check.
TEST_F(ErrorTest, EachFaultIsReportedWithFilePathAndExpectation) {
    // Paths count from 0, so in waves [1, true] the bad element is /waves/1. In the out-of-range
    // case the name "1e999" is a string and must be left alone; the fault is -1e309 on the second
    // line, beyond the largest double of about 1.8e308.
    const BadCase cases[] = {
        {"malformed JSON", R"({"objects": [ {"name": "A",, } ]})", "bad.json: malformed JSON: "},
        {"not a scene", R"([1, 2])", "bad.json: /: expected a scene object"},
        {"unknown top key", R"({"objects": [], "objcts": 1})", "bad.json: /objcts: unknown key \"objcts\""},
        {"unknown object key", R"({"objects": [{"compnents": {}}]})",
         "/objects/0/compnents: unknown key \"compnents\" (did you mean components?)"},
        {"unknown type", R"({"objects": [{"components": {"Helth": {}}}]})",
         "bad.json: /objects/0/components/Helth: unknown component type \"Helth\" (did you mean Health?)"},
        {"unknown field", R"({"objects": [{"components": {"Health": {"hpp": 3}}}]})",
         "/objects/0/components/Health/hpp: no field \"hpp\" on Health (did you mean hp?)"},
        {"wrong kind", R"({"objects": [{"components": {"Health": {"hp": "ten"}}}]})",
         "/objects/0/components/Health/hp: expected an integer, got the string \"ten\""},
        {"wrong vector size", R"({"objects": [{"transform": {"position": [1, 2]}}]})",
         "/objects/0/transform/position: expected an array of 3 numbers, got an array of 2"},
        {"non-integral int", R"({"objects": [{"components": {"Health": {"hp": 2.5}}}]})",
         "hp: expected an integer, got the number 2.5"},
        {"list element", R"({"objects": [{"components": {"Health": {"waves": [1, true]}}}]})",
         "/objects/0/components/Health/waves/1: expected an integer, got true"},
        {"unknown enum name", R"({"objects": [{"components": {"Health": {"team": "Bleu"}}}]})",
         "/team: no value \"Bleu\" in Team (did you mean Blue?)"},
        {"unknown enum number", R"({"objects": [{"components": {"Health": {"team": 3}}}]})",
         "/team: expected a name or number of Team (Red, Blue, Green), got the integer 3"},
        {"bad colour", R"({"objects": [{"components": {"Health": {"tint": "#12"}}}]})", "/tint: expected a colour"},
        {"slash in a name", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name: an object name cannot contain '/'"},
        {"layer range", R"({"objects": [{"layer": 40}]})", "/objects/0/layer: expected a layer 0..31"},
        {"unknown method", R"({"objects": [{"name": "M", "components": {"LevelSelection": {}}},
            {"components": {"Clicker": {"onClick": [
                {"target": "M", "component": "LevelSelection", "method": "OnLevelButon", "arg": 5}]}}}]})",
         "bad.json: /objects/1/components/Clicker/onClick/0/method: no method \"OnLevelButon\" on "
         "LevelSelection (did you mean OnLevelButton?)"},
        {"missing argument", R"({"objects": [{"name": "M", "components": {"LevelSelection": {}}},
            {"components": {"Clicker": {"onClick": [
                {"target": "M", "component": "LevelSelection", "method": "OnLevelButton"}]}}}]})",
         "/onClick/0: OnLevelButton takes an argument"},
        {"unexpected argument", R"({"objects": [{"name": "M", "components": {"LevelSelection": {}}},
            {"components": {"Clicker": {"onClick": [
                {"target": "M", "component": "LevelSelection", "method": "OnBackButton", "arg": 1}]}}}]})",
         "/onClick/0/arg: OnBackButton takes no argument"},
        {"unknown reference", R"({"objects": [{"name": "A", "components": {"Health": {"target": "A/Nope"}}}]})",
         "bad.json: /objects/0/components/Health/target: no object at \"A/Nope\""},
        {"reference without the component", R"({"objects": [{"name": "A", "components": {"Links": {"buddy": "A"}}}]})",
         "/objects/0/components/Links/buddy: object \"A\" has no Health"},
        {"binding target lacks the component", R"({"objects": [{"name": "M"},
            {"components": {"Clicker": {"onClick": [
                {"target": "M", "component": "LevelSelection", "method": "OnBackButton"}]}}}]})",
         "/onClick/0/target: object \"M\" has no LevelSelection"},
        {"unknown template", R"({"objects": [{"template": "Soldjer"}]})",
         "/objects/0/template: cannot use template \"Soldjer\": no template named \"Soldjer\""},
        {"fault inside a template", R"({"objects": [{"template": "Broken"}]})",
         "cannot use template \"Broken\": templates/Broken.json: /components/Health/hp: expected an integer"},
        {"template containing itself", R"({"objects": [{"template": "Loop"}]})", "contains itself"},
        {"override path", R"({"objects": [{"template": "Soldier", "overrides": {"Boddy": {}}}]})",
         "/objects/0/overrides/Boddy: template \"Soldier\" has no object at \"Boddy\""},
        {"override component", R"({"objects": [{"template": "Soldier", "overrides": {"Body": {"Health": {}}}}]})",
         "/objects/0/overrides/Body/Health: object \"Body\" of template \"Soldier\" has no Health"},
        {"unknown template field", R"({"objects": [{"components": {"Health": {"drop": "Nothing"}}}]})",
         "/drop: cannot use template \"Nothing\""},
        {"unknown asset", R"({"objects": [{"components": {"Health": {"mesh": "Rifel"}}}]})",
         "/objects/0/components/Health/mesh: no mesh named \"Rifel\" (did you mean Rifle?)"},
        {"bad template name", R"({"objects": [{"template": "../etc/passwd"}]})", "is not a template name"},
        {"template name climbing out", R"({"objects": [{"template": "ragdolls/../../x"}]})", "is not a template name"},
        {"number out of range", "{\"objects\": [{\"name\": \"1e999\",\n \"transform\": {\"position\": [1, -1e309, 0]}}]}",
         "bad.json: line 2: the number -1e309 is out of range"},
        {"templates multiplying", R"({"objects": [{"template": "Fan6"}]})",
         "objects, the most one file may make (templates inside templates multiply)"},
        {"deep nesting", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "nested deeper than 256 levels"},
    };
    for (const BadCase& c : cases) {
        // Adds the case's name to any failure in this pass, since all rows share the same check
        // lines.
        SCOPED_TRACE(c.what);
        // The last argument is only a label for messages; the text is passed in directly and no
        // bad.json is read.
        auto r = readSceneText(*lib, c.text, "bad.json");
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after
        // it.
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << "message: " << r.error;
        // A message must stay on one line even when the faulty text itself has several, as the
        // out-of-range case does.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
    // Reading only produces a description, so after all the rows the engine must still have no
    // objects, including for faults found deep inside a tree.
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(ErrorTest, AFailedBuildLeavesNothingBehind) {
    // An absolute path can only be checked against the live scene, when the build runs.
    auto r = readSceneText(*lib, R"({"objects": [
        {"name": "A", "children": [{"name": "B"}]},
        {"name": "C", "components": {"Links": {"far": "/GameManager"}}}]})", "late.json");
    // Reading has to succeed here, or the test would not reach the build. It also guards the use
    // of r.desc below.
    ASSERT_TRUE(r.ok()) << r.error;
    std::string error;
    EXPECT_FALSE(addSceneObjects(engine, *r.desc, error));
    // The build is not given the file name, so the description must carry it along with the JSON
    // path. C is the second root, hence /objects/1.
    EXPECT_NE(error.find("late.json: /objects/1/components/Links/far: no object at \"/GameManager\""),
              std::string::npos) << error;
    // A comes before C and has no fault of its own, so finding it would mean the build stopped
    // halfway and kept its first part.
    EXPECT_EQ(engine.findByPath("A"), nullptr);
    // The root count also covers C, whose reference was the one that failed.
    EXPECT_EQ(engine.activeScene().rootCount(), 0u);
}

TEST_F(ErrorTest, ABadSceneFileKeepsTheCurrentScene) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(MK_BINARY_DIR) / "data-tests-content";
    fs::create_directories(dir / "scenes");
    // Each stream is closed at the end of its statement, so both files are complete before any
    // load.
    std::ofstream(dir / "scenes" / "Good.json") << R"({"objects": [{"name": "Keeper"}]})";
    std::ofstream(dir / "scenes" / "Bad.json") << R"({"objects": [{"name": "X", "components": {"Nope": {}}}]})";
    // Replaces the folder set in SetUp, since this test needs real files.
    lib->setContentDir(dir);
    addDataScene(engine, "Good");
    addDataScene(engine, "Bad");
    // No file is written for this one. Adding it is accepted, and the fault appears only when it
    // is loaded.
    addDataScene(engine, "Missing");
    engine.scenes().loadNow(0);
    // Keeper marks the Good scene. If it were missing already, the later checks that it survives
    // would mean nothing.
    ASSERT_NE(engine.findByPath("Keeper"), nullptr);
    // Empties the log so that the message looked for below can only come from the loads that
    // follow.
    Log::clear();
    engine.scenes().loadScene("Bad");
    // The load is requested above and given a frame to be carried out before the results are
    // checked.
    engine.frame(0.016f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Good");
    EXPECT_NE(engine.findByPath("Keeper"), nullptr);
    EXPECT_TRUE(Log::contains("scenes/Bad.json: /objects/0/components/Nope: unknown component type"));
    auto op = engine.scenes().loadSceneAsync("Missing");
    // Waits at most 500 passes of 2 ms, so about a second or more, and leaves as soon as the load
    // has failed. Frames keep running meanwhile, as they would in a game.
    for (int i = 0; i < 500 && !op->failed(); ++i) {  // the worker thread needs a moment
        engine.frame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop can also end by running out of passes, so the failure has to be confirmed here.
    EXPECT_TRUE(op->failed());
    EXPECT_NE(engine.findByPath("Keeper"), nullptr);
    EXPECT_TRUE(Log::contains("cannot read"));
}

}  // namespace
}  // namespace mk::test
