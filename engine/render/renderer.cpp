#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace mk {

class GlDevice {};

namespace {
// Flushes the frame's 2D draws after every UI system and presents.
class RenderPresent : public EngineSystem {
public:
    explicit RenderPresent(Renderer& r) : r_(r) {}
    int order() const override { return kRenderOrderPresent; }
    void render(Engine& e) override { r_.present(e); }

private:
    Renderer& r_;
};
}  // namespace

Renderer::Renderer(Platform& platform) : platform_(platform) {}
Renderer::~Renderer() = default;

Renderer& Renderer::install(Engine& engine, Platform& platform) {
    auto* r = static_cast<Renderer*>(engine.addSystem(std::make_unique<Renderer>(platform)));
    engine.addSystem(std::make_unique<RenderPresent>(*r));
    return *r;
}

Renderer& Renderer::of(Engine& engine) {
    if (Renderer* r = engine.system<Renderer>()) return *r;
    return install(engine, Platform::of(engine));
}

Renderer* Renderer::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Renderer>() : nullptr;
}

void Renderer::beginFrame(Engine&) {
    ui_.clear();
    ui_.setScreenSize(platform_.input().screenWidth(), platform_.input().screenHeight());
}

void Renderer::render(Engine&) {}
void Renderer::sceneChanged(Engine&) {}
void Renderer::present(Engine&) {}
bool Renderer::writeScreenshot(const std::filesystem::path&) { return false; }
std::vector<uint8_t> Renderer::readPixels(int& w, int& h) {
    w = h = 0;
    return {};
}
void Renderer::renderCamera(Engine&, Camera&) {}

}  // namespace mk
