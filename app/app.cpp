#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "app/console_app.h"
#include "app/startup_trace.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/assets/asset_cache.h"
#include "game/assets/assets.h"
#include "game/core/options.h"
#include "game/game.h"
#include "game/autoplay/autoplay.h"
#include "game/mission/direct_start.h"

namespace mk::app {

namespace {

// Exit status for a game that cannot start: no platform (no display, no GL 3.3, a broken
// shader, no font) or content that cannot load (a scene file missing or broken).
constexpr int kExitCannotStart = 3;

// Content that cannot load ends the run: its one line is out already (the scene manager's log
// line, or line when given); a player at a window also gets it in a message box.
int stopForContent(Engine& engine, bool interactive, const std::string& line = {}) {
    if (!line.empty()) std::fprintf(stderr, "marksman: %s\n", line.c_str());
    const std::string& why = line.empty() ? engine.scenes().lastFailure() : line;
    if (interactive) Platform::of(engine).showError("Marksman cannot start", "The game's data could not be loaded:\n\n" + why);
    engine.prefs().flush();
    return kExitCannotStart;
}

// The renderer's demo comes after the game's own scenes, so build indices 0..3 stay the game's.
void registerDemoScene(Engine& engine) {
    engine.scenes().addScene("Demo", [](Engine& e, Scene&, const std::shared_ptr<void>&) {
        buildDemoScene(e);
        return true;
    });
}

void openPreferences(Engine& engine, const Options& o) {
    std::filesystem::path dir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    // open() logs one clear line and keeps progress in memory when the place is not writable.
    engine.prefs().open(dir / kPreferencesFileName);
    // The player's options sit apart from the progress: beside it when a place was given.
    const std::filesystem::path optionsDir = o.dataDir.empty() ? defaultOptionsDir() : dir;
    PlayerOptions::of(engine).open(optionsDir / kOptionsFileName);
}

// Adds the platform, the renderer, the UI and the audio. Returns false (after printing one
// line) when the window or GL cannot be had.
bool startPlatform(Engine& engine, const Options& o) {
    Platform* platform = nullptr;
    if (o.headless) {
        platform = static_cast<Platform*>(engine.addSystem(std::make_unique<HeadlessPlatform>(o.width, o.height)));
    } else {
        WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fullscreen = o.fullscreen;
        w.onDisplay = [] { startupTrace("display"); };
        std::string error;
        std::unique_ptr<SdlPlatform> sdl = SdlPlatform::create(w, error);
        if (!sdl) {
            std::fprintf(stderr, "marksman: %s (use --headless to run without a window)\n", error.c_str());
            return false;
        }
        platform = static_cast<Platform*>(engine.addSystem(std::move(sdl)));
    }
    startupTrace("window");
    // The sound device opens on a thread of its own while the renderer starts (OpenAL takes
    // milliseconds to find one). Not sooner: beside the window's making it slows that more (both
    // load libraries), and a start with no display prints its one line and no sound library
    // complaints. A headless run has no sound card to talk to: the silent backend keeps the
    // same state.
    std::future<std::unique_ptr<AudioBackend>> sound;
    if (!platform->headless() && !AudioSystem::forceSilent()) sound = std::async(std::launch::async, makeOpenAlBackend);
    Renderer& renderer = Renderer::install(engine, *platform);
    if (!renderer.ok()) {
        std::fprintf(stderr, "marksman: %s\n", renderer.error().c_str());
        return false;
    }
    startupTrace("renderer");
    // Every text of the game needs the font: without it there is nothing to play. The font
    // loader has already said which file is missing (one line on stderr through the log).
    if (!Font::requireDefault()) return false;
    UiSystem::of(engine);
    std::unique_ptr<AudioBackend> device = sound.valid() ? sound.get() : nullptr;
    if (!device && sound.valid()) Log::info("Audio: no sound device could be opened; sounds play silently");
    engine.addSystem(std::make_unique<AudioSystem>(device ? std::move(device) : makeSilentBackend()));
    startupTrace("audio");
    return true;
}

}  // namespace

RenderDemo buildDemoScene(Engine& engine) {
    RenderDemo demo = buildRenderDemo(engine);

    // The UI over it: a title, a zoom slider and a button, laid out for 1280x720 and scaled.
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();

    GameObject* title = engine.createObject("Title", canvas);
    title->addComponent<RectTransform>()->pin({0, 1}, {700, 60}, {24, -16});
    Text* text = title->addComponent<Text>();
    text->text = "MARKSMAN  renderer demo";
    text->fontSize = 36;
    text->fontStyle = Text::FontStyle::Bold;
    text->alignment = TextAnchor::MiddleLeft;

    GameObject* zoom = engine.createObject("Zoom", canvas);
    zoom->addComponent<RectTransform>()->pin({0, 0}, {360, 36}, {40, 40});
    Slider* slider = zoom->addComponent<Slider>();
    Text* label = slider->makeSliderHierarchy();
    slider->minValue = 1;
    slider->maxValue = 8;
    slider->wholeNumbers = true;
    slider->setValue(2);
    label->text = "2x";
    if (RectTransform* handle = slider->handleRect.get()) handle->setSizeDelta({40, 0});  // room for "8x"
    label->fontSize = 16;
    slider->onValueChanged.addListener([label](float v) { label->text = std::to_string(static_cast<int>(v)) + "x"; });

    GameObject* fire = engine.createObject("Fire", canvas);
    fire->addComponent<RectTransform>()->pin({1, 1}, {200, 70}, {-30, -24});
    Image* plate = fire->addComponent<Image>();
    plate->color = Color{0.75f, 0.18f, 0.12f, 0.9f};
    Button* button = fire->addComponent<Button>();
    button->targetGraphic = plate;
    GameObject* fireText = engine.createObject("Text", fire);
    fireText->addComponent<RectTransform>()->stretch();
    Text* ft = fireText->addComponent<Text>();
    ft->text = "FIRE";
    ft->fontSize = 30;
    ft->fontStyle = Text::FontStyle::Bold;
    ft->alignment = TextAnchor::MiddleCenter;
    return demo;
}

namespace {

// A run that nobody watches (a script, a bounded or autoplayed run) gets no message box.
bool interactiveRun(const Options& o) {
    return !o.headless && o.script.empty() && o.frames < 0 && o.quitAfter < 0 && !o.autoplay;
}

}  // namespace

int start(Engine& engine, Options& o, const std::filesystem::path& assetCacheDir) {
    if (o.autoplay && o.scene.empty() && o.mode != "assault") {
        // The built-in marksman plays a mission: the first Sniper one unless told otherwise.
        o.scene = "GameSniper";
        if (o.mode.empty()) o.mode = "sniper";
        if (o.level <= 0) o.level = 1;
    }
    if (o.seed) engine.random().seed(*o.seed);
    // While the window opens the fonts are read on a thread of their own. (The asset kit starts
    // later: its makers would slow the window and the first frame down.)
    startupTrace("start");
    Font::preloadDefaults();
    // Every kind of component the scenes name is registered on a thread of its own meanwhile.
    std::future<void> registered = std::async(std::launch::async, [] {
        registerEngineComponents();
        game::registerAll();
    });
    game::setAssetCacheDir(assetCacheDir);
    // Linked shader programs are kept beside the made assets: the splash's first frame then
    // loads its 2D program instead of building it.
    setProgramCacheDir(assetCacheDir.empty() ? assetCacheDir : assetCacheDir / "programs");
    if (!startPlatform(engine, o)) return kExitCannotStart;
    const bool interactive = interactiveRun(o);
    openPreferences(engine, o);
    startupTrace("preferences");
    const std::string contentDir = o.contentDir.empty() ? MK_DEFAULT_CONTENT_DIR : o.contentDir;
    if (std::error_code ec; !std::filesystem::is_directory(contentDir, ec))
        return stopForContent(engine, interactive, "the content directory '" + contentDir + "' does not exist");
    // A windowed start at the splash registers the asset kit behind it; a headless run waits
    // for it here, so its frames stay repeatable.
    registered.get();
    game::setUpGame(engine, contentDir, /*assetsBehindSplash=*/o.scene.empty() && !o.headless);
    registerDemoScene(engine);
    startupTrace("game set up");

    int first = 0;
    if (!o.scene.empty()) {
        first = engine.scenes().buildIndexOf(o.scene);
        if (first < 0) {
            std::fprintf(stderr, "marksman: no scene named '%s'\n", o.scene.c_str());
            return 2;
        }
    }
    std::string why;
    if (!game::prepareDirectStart(engine, {o.scene, o.mode, o.level, o.gun}, why)) {
        std::fprintf(stderr, "marksman: %s\n", why.c_str());
        return 2;
    }
    // Headless, loads end by frame count (half a second of the 60 Hz clock), not by the worker's
    // wall-clock time, so a seeded run is the same frame for frame.
    if (o.headless) engine.scenes().setLoadFrames(30);
    engine.scenes().loadNow(first);
    startupTrace("first scene loaded");
    if (engine.scenes().loadFailures() > 0) return stopForContent(engine, interactive);
    if (!game::checkDirectStartLevel(engine, {o.scene, o.mode, o.level, o.gun}, why)) {
        std::fprintf(stderr, "marksman: %s\n", why.c_str());
        return 2;
    }
    return kGoOn;
}

int run(const Options& options) {
    Options o = options;
    Engine engine;
    struct KitJoin {
        ~KitJoin() { game::waitForAssetKit(); }  // every way out of the run, an early one too
    } kitJoin;
    if (const int status = start(engine, o, game::defaultAssetCacheDir()); status != kGoOn) return status;
    const bool interactive = interactiveRun(o);
    // Plays through the real input path and prints one JSON line with the result at the end.
    if (o.autoplay) Autoplay::start(engine, {});

    std::unique_ptr<Console> console;
    if (!o.script.empty()) {
        if (!Platform::of(engine).headless()) addWindowCommands();
        std::string error;
        console = openScriptConsole(engine, o.script, error);
        if (!console) {
            std::fprintf(stderr, "marksman: %s\n", error.c_str());
            return 2;
        }
    }

    Platform& platform = Platform::of(engine);
    Renderer& renderer = Renderer::of(engine);
    const bool headless = platform.headless();
    if (!o.screenshot.empty() && headless)
        std::fprintf(stderr, "marksman: --screenshot needs a window; no screenshot in a headless run\n");
    const bool wantShot = !o.screenshot.empty() && !headless;

    using Clock = std::chrono::steady_clock;
    const float step = 1.f / 60.f;
    long long frames = 0;
    double elapsed = 0;  // headless: simulated seconds; window: real seconds
    auto last = Clock::now();
    const auto start = last;
    bool shotTaken = false;
    while (!engine.quitRequested()) {
        if (o.frames >= 0 && frames >= o.frames) break;
        if (o.quitAfter >= 0 && elapsed >= o.quitAfter) break;
        // Script commands run between frames; the run ends after quit or the last command.
        // Headless, frames run only for commands: waiting for the next line of standard input
        // sleeps instead of spinning through frames.
        if (console && !console->betweenFrames(headless)) break;
        float delta = step * engine.time().clockRate;
        if (!headless) {
            auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // The last frame of a bounded run is the one the screenshot shows.
        bool lastFrame = (o.frames >= 0 && frames + 1 >= o.frames) ||
                         (headless && o.quitAfter >= 0 && elapsed + delta >= o.quitAfter);
        if (wantShot && lastFrame) {
            renderer.requestScreenshot(o.screenshot);
            shotTaken = true;
        }
        auto frameStart = Clock::now();
        engine.frame(delta);
        if (++frames == 1) startupTrace("first frame");
        // The 3D programs compile after the first frame (see Renderer): a broken one ends the run.
        if (!renderer.ok()) {
            std::fprintf(stderr, "marksman: %s\n", renderer.error().c_str());
            return kExitCannotStart;
        }
        // A scene the game moves to (the menu after the splash, a mission) that cannot load.
        if (engine.scenes().loadFailures() > 0) return stopForContent(engine, interactive);
        if (headless) {
            elapsed += delta;
            // Without a limit the headless loop keeps a real-time pace instead of spinning; the
            // built-in marksman plays as fast as the machine allows.
            if (o.frames < 0 && o.quitAfter < 0 && !console && !o.autoplay)
                std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(step));
        } else {
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            if (int fps = platform.targetFrameRate(); fps > 0)
                std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
        }
    }
    if (wantShot && !shotTaken) {
        // The run ended without warning (window closed, quit-after, the game quit): draw one
        // more frame for the picture.
        renderer.requestScreenshot(o.screenshot);
        engine.frame(0.f);
    }
    engine.prefs().flush();
    PlayerOptions::of(engine).flush();
    if (wantShot && renderer.screenshotFailures() > 0) return 1;
    return console ? console->exitStatus() : 0;
}

}  // namespace mk::app
