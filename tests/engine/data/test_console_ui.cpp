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

TEST(ConsoleUiTest, ClickAButtonInADataSceneAndReadTheTextItChanged) {
    namespace fs = std::filesystem;
    registerEngineComponents();
    fs::path dir = fs::path(MK_BINARY_DIR) / "console-ui-content";
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Menu.json") << kMenuScene;

    Engine engine;
    engine.addSystem(std::make_unique<HeadlessPlatform>(1280, 720));
    TemplateLibrary::of(engine).setContentDir(dir);
    addDataScene(engine, "Menu");
    engine.scenes().loadNow(0);
    ASSERT_NE(engine.findByPath("Canvas/Play"), nullptr) << "the scene did not load";

    std::vector<nlohmann::json> out;
    Console console(engine, [&](const std::string& s) { out.push_back(nlohmann::json::parse(s)); });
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
    for (int i = 0; i < 100 && console.betweenFrames(); ++i) engine.frame(1.f / 60.f);
    ASSERT_EQ(out.size(), 10u);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u}) EXPECT_EQ(out[i]["ok"], true) << out[i].dump();
    EXPECT_EQ(out[5]["ok"], false);
    EXPECT_NE(out[5]["reason"].get<std::string>().find("Canvas/Locked"), std::string::npos) << out[5].dump();
    EXPECT_EQ(out[6]["ok"], false);
    EXPECT_EQ(console.exitStatus(), 1);
}

}  // namespace
}  // namespace mk::test
