#pragma once
/// The UI system: routes touches to the canvases' controls, draws the canvases and runs the
/// immediate-mode GUI passes. One per engine; `UiSystem::of(engine)` installs it (a Canvas does
/// so when it wakes; the app installs it at start-up so onGUI runs even without a canvas).
///
/// Frame:
///  - beginFrame (after the platform filled Input): each touch (the left mouse button is touch
///    0) is routed. A touch that begins goes to the topmost element that takes input — the
///    raycast-target graphic under it drawn last, skipping subtrees of canvas groups with
///    blocksRaycasts off — and from it to the nearest enabled Selectable on that object or a
///    parent (the press stops at a non-interactable one, which does nothing). Moving fingers
///    drag that control; a release over the same control clicks it; a cancelled touch never
///    clicks. A touch that began and ended within one frame is a press and a release; a touch
///    first seen already stationary (its begin fell between two frames) is pressed then, and
///    one that disappears without an end phase is released where it was last seen.
///  - render (order kRenderOrderUi, after the 3D cameras): root canvases by sortingOrder (ties:
///    the order they were enabled), each tree depth first; then the GUI passes (see Gui).
/// Main thread only.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/render/rect.h"
#include "engine/ui/gui.h"

namespace mk {

class Canvas;
class Graphic;
class Selectable;
class Renderer2D;
struct GroupState;

/// Why an element can or cannot be clicked at its centre (for the console and tests).
struct ClickCheck {
    enum class Reason : uint8_t {
        Ok,
        Inactive,          ///< the object or a parent is inactive
        NotOnCanvas,       ///< no Canvas above it
        ZeroSize,          ///< its rectangle is empty
        OffScreen,         ///< its centre lies outside the screen
        NotInteractable,   ///< reached, but the control (or a canvas group) is not interactable
        NotRaycastTarget,  ///< nothing of it takes touches
        BlockedByGroup,    ///< a canvas group above has blocksRaycasts off
        Covered,           ///< another element on top takes the touch
    };
    bool ok = false;
    Reason reason = Reason::NotOnCanvas;
    std::string why;       ///< one readable line
    Vec2 point;            ///< the element's centre, screen pixels (bottom-left origin)
    Ref<GameObject> coveredBy;
};

class UiSystem : public EngineSystem {
public:
    /// The engine's UI system, installed on first use.
    static UiSystem& of(Engine& engine);
    /// The current engine's UI system, or nullptr.
    static UiSystem* current();

    int order() const override;
    void beginFrame(Engine& engine) override;
    void render(Engine& engine) override;
    void sceneChanged(Engine& engine) override;

    // --- queries (any time) ---
    struct Hit {
        Graphic* graphic = nullptr;    ///< topmost raycast target under the point
        Selectable* handler = nullptr; ///< the control it belongs to (may be non-interactable)
    };
    /// What a touch at point (screen pixels, bottom-left origin) would reach.
    Hit raycast(Vec2 screenPoint) const;
    /// The object of the topmost element at point, or nullptr.
    GameObject* elementAt(Vec2 screenPoint) const;
    /// Whether a touch at element's centre reaches it (or the control it is part of).
    ClickCheck canClick(const GameObject& element) const;
    /// True while finger id is held on a UI element (it went down on one).
    bool touchOnUi(int fingerId) const;

    // --- the GUI pass ---
    /// Passes per frame, at least 1 (see Gui).
    void setGuiPassesPerFrame(int n) { guiPasses_ = n < 1 ? 1 : n; }
    int guiPassesPerFrame() const { return guiPasses_; }
    /// Labels drawn in this frame's Repaint pass (kept until the next frame's passes).
    const std::vector<GuiLabelRecord>& guiLabels() const { return guiLabels_; }
    /// Textures (or solid rectangles) drawn by Gui::drawTexture this frame: count.
    int guiTextureCount() const { return guiTextures_; }

    /// Draws the canvases into out now (render does this each frame; public for tests).
    void drawCanvases(Renderer2D& out);
    /// Root canvases in draw order.
    std::vector<Canvas*> canvasesInOrder() const;

    // --- used by Canvas and Gui ---
    void canvasEnabled(Canvas& c, bool on);
    struct GuiState {
        bool inPass = false;
        GuiEventType type = GuiEventType::Repaint;
        Color color = Color::white();
        const GuiSkin* skin = nullptr;
        Renderer2D* out = nullptr;  ///< nullptr headless: record only
        int screenW = 1280, screenH = 720;
    };
    GuiState& gui() { return gui_; }
    void recordLabel(GuiLabelRecord r) {
        if (guiLabels_.capacity() < 64) guiLabels_.reserve(64);  // a frame's labels never grow it
        guiLabels_.push_back(std::move(r));
    }
    void countTexture() { ++guiTextures_; }

private:
    struct Pointer {
        int fingerId = 0;
        Ref<Selectable> handler;
        bool onUi = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool seen = false;
    };
    void press(int id, Vec2 pos);
    void release(Pointer& p, Vec2 pos, bool click);
    void drag(Pointer& p, Vec2 pos, bool moved);
    Pointer* findPointer(int id);
    void runGuiPasses(Engine& engine);

    struct Entry {
        Ref<Canvas> canvas;
        uint64_t seq;
    };
    std::vector<Entry> canvases_;
    struct Ordered {
        Canvas* canvas;
        int sortingOrder;
        uint64_t seq;
    };
    /// Root canvases in draw order into out (cleared first).
    void orderCanvases(std::vector<Ordered>& out) const;
    // Kept between frames so drawing and touch routing allocate nothing once warm; raycasts
    // have their own, as a control's refresh during drawing may ask what a point reaches.
    mutable std::vector<Ordered> drawOrder_, rayOrder_;
    std::vector<Touch> touches_;  // this frame's touches: handlers may change the input's
    std::vector<int> finished_;
    uint64_t nextSeq_ = 0;
    std::vector<Pointer> pointers_;
    int guiPasses_ = 1;
    GuiState gui_;
    std::vector<GuiLabelRecord> guiLabels_;
    int guiTextures_ = 0;
};

}  // namespace mk
