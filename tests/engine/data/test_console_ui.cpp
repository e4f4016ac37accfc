// A console script that clicks a button in a data scene and checks the text the click changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/data/components.h"
#include "engine/data/console.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/platform/platform.h"

namespace mk::test {
namespace {

// Runs console scripts against a UI scene loaded from JSON and checks the JSON replies. Each test
// writes and loads its scene through loadOnlyScene, queues its lines, marks the end of input, then
// alternates betweenFrames with engine frames until the console has finished. The replies collect
// in out, one for each script line in order, so out[i] answers line i counted from 0. Adding or
// removing a script line therefore shifts the indexes that the checks below it use.
const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "components": {"RectTransform": {}, "Canvas": {"scaleMode": "ConstantPixelSize"}},
   "children": [
    {"name": "Title", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [300, 50], "anchoredPosition": [10, 600]},
        "Text": {"text": "Menu", "fontSize": 24}}},
    {"name": "Play", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [200, 80], "anchoredPosition": [100, 100]},
        "Image": {"color": [0.2, 0.6, 0.2]},
        "Button": {"onClick": [{"target": "Canvas/Title", "component": "Text", "method": "setText", "arg": "Clicked"}]}},
     "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "PLAY"}}}]},
    {"name": "Locked", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [200, 80], "anchoredPosition": [400, 100]},
        "Image": {}, "Button": {"interactable": false}}},
    {"name": "Hidden", "active": false, "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
    {"name": "Zoom", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 20], "anchoredPosition": [600, 300]},
        "Slider": {"minValue": 1, "maxValue": 8, "onValueChanged": [
            {"target": "Canvas/Title", "component": "Text", "method": "setText"}]}}}
   ]}
]})";

// Writes scene as the only scene of a content folder of its own and loads it headless.
void loadOnlyScene(Engine& engine, const char* folder, const char* scene) {
    namespace fs = std::filesystem;
    // Component types are registered before the load, because the scene text refers to them by
    // names such as Canvas and Button.
    registerEngineComponents();
    // Each test passes its own folder name, so both can write a scenes/Menu.json without
    // overwriting the other's.
    fs::path dir = fs::path(MK_BINARY_DIR) / folder;
    fs::create_directories(dir / "scenes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene is read.
    std::ofstream(dir / "scenes" / "Menu.json") << scene;
    engine.addSystem(std::make_unique<HeadlessPlatform>(1280, 720));
    // The content folder has to be set before the load below, which looks for the scene file in
    // it.
    TemplateLibrary::of(engine).setContentDir(dir);
    // The name selects scenes/Menu.json and is also what the script line "expect scene == Menu"
    // compares with.
    addDataScene(engine, "Menu");
    // Index 0 is the scene just added, the only one. The load is done when this returns, so
    // callers can look up objects without running a frame first.
    engine.scenes().loadNow(0);
}

TEST(ConsoleUiTest, ClickAButtonInADataSceneAndReadTheTextItChanged) {
    Engine engine;
    loadOnlyScene(engine, "console-ui-content", kMenuScene);
    // loadOnlyScene returns nothing, so a failed load shows up here. Stopping now avoids a row of
    // misleading console failures.
    ASSERT_NE(engine.findByPath("Canvas/Play"), nullptr) << "the scene did not load";

    std::vector<nlohmann::json> out;
    // Each reply is parsed as it arrives, and parse throws on text that is not JSON, so a
    // malformed reply fails the test too. The lambda holds a reference to out, which is declared
    // first and so outlives the console.
    Console console(engine, [&](const std::string& s) { out.push_back(nlohmann::json::parse(s)); });
    // Play has no Text of its own, so "PLAY" is read from its Label child. Clicking it runs the
    // binding that sets Title to "Clicked". The slider's binding has no arg, so the new value is
    // passed instead and Title becomes "4". Locked is not interactable and Hidden is inactive, so
    // those two clicks must be refused.
    console.pushLines({
        "frames 1",
        "expect text Canvas/Title == Menu",
        "expect text Canvas/Play == PLAY",
        "click Canvas/Play",
        "expect text Canvas/Title == Clicked",
        "click Canvas/Locked",
        "click Canvas/Hidden",
        "slider Canvas/Zoom 4",
        "expect text Canvas/Title == 4",
        "expect scene == Menu",
    });
    console.endOfInput();
    // The console gets its turn before each frame, and false from betweenFrames ends the loop. The
    // limit of 100 frames keeps a script that never finishes from hanging the test; the reply
    // count below then fails.
    for (int i = 0; i < 100 && console.betweenFrames(); ++i) engine.frame(1.f / 60.f);
    // This must stop the test on a mismatch, since the checks below index out directly up to 9.
    ASSERT_EQ(out.size(), 10u);
    // Indexes 5 and 6 are left out because they are the refused clicks. Replies 7 to 9 being ok
    // also shows that a failed line does not stop the script.
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u}) EXPECT_EQ(out[i]["ok"], true) << out[i].dump();
    EXPECT_EQ(out[5]["ok"], false);
    EXPECT_NE(out[5]["reason"].get<std::string>().find("Canvas/Locked"), std::string::npos) << out[5].dump();
    EXPECT_EQ(out[6]["ok"], false);
    // Two lines failed and the status is still 1, so it tells that something failed, not how many.
    EXPECT_EQ(console.exitStatus(), 1);
}

// A tester's view: buttons lists what can be pressed now, press finds one by its label.
const char* kPressScene = R"({"objects": [
  {"name": "Canvas", "components": {"RectTransform": {}, "Canvas": {"scaleMode": "ConstantPixelSize"}},
   "children": [
    {"name": "Title", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [300, 50], "anchoredPosition": [10, 600]}, "Text": {"text": "Menu"}}},
    {"name": "Play", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [200, 80], "anchoredPosition": [100, 100]},
        "Image": {}, "Button": {"onClick": [{"target": "Canvas/Title", "component": "Text", "method": "setText", "arg": "Played"}]}},
     "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {"raycastTarget": false}}},
                  {"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "  Play  Now "}}}]},
    {"name": "Shop", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [200, 80], "anchoredPosition": [400, 100]},
        "Image": {}, "Button": {"interactable": false}},
     "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "SHOP"}}}]},
    {"name": "Panel", "active": false, "components": {"RectTransform": {}},
     "children": [{"name": "Shop", "components": {"RectTransform": {}, "Image": {}, "Button": {}},
                   "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "Shop"}}}]}]},
    {"name": "Back1", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [100, 50], "anchoredPosition": [700, 100]},
        "Image": {}, "Button": {}},
     "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "Back"}}}]},
    {"name": "Back2", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [100, 50], "anchoredPosition": [900, 100]},
        "Image": {}, "Toggle": {}},
     "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "BACK"}}}]},
    {"name": "Faded", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "sizeDelta": [100, 50], "anchoredPosition": [900, 400]},
        "CanvasGroup": {"alpha": 0}, "Image": {}, "Button": {}},
     "children": [{"name": "Label", "components": {"RectTransform": {}, "Text": {"text": "Ghost"}}}]}
   ]}
]})";

// The scene has six pressable controls, but only Play, Back1 and Back2 can be used. The others are
// one locked, one under an inactive panel and one under a CanvasGroup with alpha 0, so each way of
// being unavailable gets its own reason.
TEST(ConsoleUiTest, ButtonsListsWhatCanBePressedAndPressFindsOneByItsLabel) {
    Engine engine;
    loadOnlyScene(engine, "console-press-content", kPressScene);
    ASSERT_NE(engine.findByPath("Canvas/Play"), nullptr) << "the scene did not load";

    std::vector<nlohmann::json> out;
    Console console(engine, [&](const std::string& s) { out.push_back(nlohmann::json::parse(s)); });
    // "Back2" in the last line can only match a name or path, because that control's label reads
    // "BACK".
    console.pushLines({
        "frames 1",
        "buttons",
        "press \"PLAY now\"",  // case and spacing do not matter
        "expect text Canvas/Title == Played",
        "press shop",            // the only Shop buttons are locked or on a closed panel
        "press back",            // two visible buttons say Back
        "press ghost",
        "press Settings",
        "expect buttons contains Back2",
    });
    console.endOfInput();
    for (int i = 0; i < 100 && console.betweenFrames(); ++i) engine.frame(1.f / 60.f);
    ASSERT_EQ(out.size(), 9u);
    const nlohmann::json listed = out[1]["value"];
    // A const JSON array does not check its index, so the size must be confirmed before listed[0]
    // to listed[2] are read.
    ASSERT_EQ(listed.size(), 3u) << listed.dump();
    EXPECT_EQ(listed[0]["path"], "Canvas/Play");
    // The label is listed exactly as written, with its extra spaces, although press ignores them
    // when matching.
    EXPECT_EQ(listed[0]["text"], "  Play  Now ");
    EXPECT_EQ(listed[1]["path"], "Canvas/Back1");
    // Back2 has a Toggle and no Button, so this shows that toggles are listed as well.
    EXPECT_EQ(listed[2]["path"], "Canvas/Back2");
    EXPECT_EQ(out[2]["ok"], true) << out[2].dump();
    // The reply gives the path of the button, not of the Label child whose text matched.
    EXPECT_EQ(out[2]["value"]["path"], "Canvas/Play");
    EXPECT_EQ(out[3]["ok"], true) << out[3].dump();

    // A reply without a reason gives an empty string here, so the find checks fail with a message
    // instead of an exception.
    auto reason = [&](size_t i) { return out[i].value("reason", std::string()); };
    EXPECT_EQ(out[4]["ok"], false);
    // Two controls match "shop", and the reason has to account for both: the locked one here, the
    // one on the closed panel in the next check.
    EXPECT_NE(reason(4).find("'Canvas/Shop' is not interactable"), std::string::npos) << reason(4);
    EXPECT_NE(reason(4).find("Canvas/Panel"), std::string::npos) << "the closed panel is named: " << reason(4);
    EXPECT_EQ(out[5]["ok"], false);
    EXPECT_NE(reason(5).find("2 visible buttons"), std::string::npos) << reason(5);
    // Matches are named in scene order, Back1 before Back2. Giving the paths lets a script choose
    // one, since the label alone cannot.
    EXPECT_NE(reason(5).find("Canvas/Back1, Canvas/Back2"), std::string::npos) << reason(5);
    EXPECT_EQ(out[6]["ok"], false);
    EXPECT_NE(reason(6).find("faded out"), std::string::npos) << reason(6);
    EXPECT_EQ(out[7]["ok"], false);
    // With no match at all, the reason offers the labels that can be pressed. SHOP and Ghost are
    // missing from it, as they are from the buttons list.
    EXPECT_NE(reason(7).find("visible: \"  Play  Now \", \"Back\", \"BACK\""), std::string::npos) << reason(7);
    EXPECT_EQ(out[8]["ok"], true) << out[8].dump();
}

}  // namespace
}  // namespace mk::test
