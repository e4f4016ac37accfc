/*
 * Routes touches to controls and draws the canvases. One depth-first walk of a canvas tree serves
 * both drawing and hit testing, so what is drawn on top is also what a touch finds first.
 * beginFrame turns the platform's touches into press, drag and release calls on Selectables, with
 * a Pointer kept per finger until it lifts. render refreshes the controls, draws the active root
 * canvases by sortingOrder and then runs the GUI passes. Handlers can change the scene or the
 * pointer list, so the input code works on copies and checks its references again.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace mk {

namespace {

// Depth-first walk of one canvas tree in draw order. visit(graphic, screenRect, groups) is
// called for every live graphic; with refresh, controls update their look first.
template <class F>
void walk(GameObject& g, const UiFrame& frame, GroupState gs, float k, bool refresh, F& visit) {
    // An inactive object ends the walk for its whole subtree.
    if (!g.activeInHierarchy()) return;
    GroupState own = gs;
    bool groupHere = false;
    g.forEachComponent<CanvasGroup>([&](CanvasGroup* cg) {
        if (!cg->enabled()) return;
        // Only the first enabled group of an object may drop the inherited state, so a second one
        // cannot undo the first. Under a parent alpha of 0.5, a group with alpha 0.8 gives 0.4, or
        // 0.8 when it ignores parents.
        if (!groupHere && cg->ignoreParentGroups) own = GroupState{};
        groupHere = true;
        own.alpha *= clamp01(cg->alpha);
        own.interactable = own.interactable && cg->interactable;
        own.blocksRaycasts = own.blocksRaycasts && cg->blocksRaycasts;
    });
    // Must come before the children's frames are computed below: a slider moves its handle's
    // anchors in refresh, and the handle should be placed by them in this same walk.
    if (refresh)
        g.forEachComponent<Selectable>([](Selectable* s) {
            if (s->isActiveAndEnabled()) s->refresh();
        });
    const Rect c = frame.canvasRect();
    const Rect screen{c.x * k, c.y * k, c.width * k, c.height * k};
    g.forEachComponent<Graphic>([&](Graphic* gr) {
        if (gr->isActiveAndEnabled()) visit(*gr, screen, own);
    });
    for (int i = 0; i < g.childCount(); ++i) {
        GameObject& ch = *g.child(i);
        // Children come after their parent's own graphics, and so are drawn over them. They
        // inherit own, not gs, so this object's groups apply to them.
        walk(ch, RectTransform::childFrame(frame, ch), own, k, refresh, visit);
    }
}

template <class F>
void walkCanvas(Canvas& canvas, bool refresh, F&& visit) {
    UiFrame f;
    f.canvas = &canvas;
    const Vec2 size = canvas.size();
    // The root rectangle is in canvas units; walk multiplies by the scale factor to get pixels.
    f.layout = {0, 0, size.x, size.y};
    walk(canvas.gameObject(), f, groupStateOf(canvas.gameObject()), canvas.scaleFactor(), refresh, visit);
}

// Finds the nearest active control, starting at g itself and going up. Whether it is interactable
// is not asked, so a disabled button still takes the touch instead of passing it to a control
// above it in the tree.
Selectable* handlerOf(GameObject* g) {
    for (; g; g = g->parent()) {
        Selectable* found = nullptr;
        g->forEachComponent<Selectable>([&](Selectable* s) {
            if (!found && s->isActiveAndEnabled()) found = s;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::of(Engine& engine) {
    return *engine.systemOr<UiSystem>([] { return std::make_unique<UiSystem>(); });
}

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<UiSystem>() : nullptr;
}

int UiSystem::order() const { return kRenderOrderUi; }

void UiSystem::canvasEnabled(Canvas& c, bool on) {
    // Drops dead entries as well as this canvas, so enabling twice leaves one entry. The new seq
    // puts a canvas shown again on top of others with the same sortingOrder.
    std::erase_if(canvases_, [&](const Entry& e) { return !e.canvas || e.canvas.get() == &c; });
    if (!on) return;
    canvases_.push_back({Ref<Canvas>(&c), nextSeq_++});
    // The orderings have room for every canvas enabled so far, so one shown again later (an
    // overlay kept hidden) grows neither.
    if (drawOrder_.capacity() < canvases_.size()) drawOrder_.reserve(canvases_.capacity());
    if (rayOrder_.capacity() < canvases_.size()) rayOrder_.reserve(canvases_.capacity());
}

void UiSystem::orderCanvases(std::vector<Ordered>& out) const {
    out.clear();
    for (const auto& e : canvases_)
        if (Canvas* c = e.canvas.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back({c, c->sortingOrder, e.seq});
    // Keys are unique (seq), so this is the stable order by sortingOrder without a buffer.
    std::sort(out.begin(), out.end(), [](const Ordered& a, const Ordered& b) {
        // For example, (order 0, seq 3), (0, 1) and (-1, 5) sort to seq 5, 1, 3.
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.seq < b.seq;
    });
}

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
    std::vector<Ordered> es;
    orderCanvases(es);
    std::vector<Canvas*> out;
    for (const Ordered& e : es) out.push_back(e.canvas);
    return out;
}

// --- queries ----------------------------------------------------------------------------------

UiSystem::Hit UiSystem::raycast(Vec2 p) const {
    Hit hit;
    // A buffer apart from drawOrder_, so a raycast made while the canvases are drawn does not
    // disturb the list being walked.
    orderCanvases(rayOrder_);
    for (const Ordered& o : rayOrder_)
        walkCanvas(*o.canvas, false, [&](Graphic& g, const Rect& r, const GroupState& gs) {
            // Later draws are on top, so the last match wins.
            if (g.raycastTarget && gs.blocksRaycasts && r.contains(p)) hit.graphic = &g;
        });
    // The handler stays null when no control lies above the top graphic. A plain panel therefore
    // still blocks the controls under it.
    if (hit.graphic) hit.handler = handlerOf(&hit.graphic->gameObject());
    return hit;
}

GameObject* UiSystem::elementAt(Vec2 p) const {
    Hit h = raycast(p);
    return h.graphic ? &h.graphic->gameObject() : nullptr;
}

bool UiSystem::touchOnUi(int fingerId) const {
    // onUi is fixed at the press, so a finger that slides off or onto the UI keeps its first
    // answer.
    for (const auto& p : pointers_)
        if (p.fingerId == fingerId) return p.onUi;
    return false;
}

ClickCheck UiSystem::canClick(const GameObject& element) const {
    ClickCheck r;
    // Fills the shared result, so a point set before the failure is still returned with it.
    auto fail = [&](ClickCheck::Reason why, std::string text) {
        r.ok = false;
        r.reason = why;
        r.why = std::move(text);
        return r;
    };
    std::string name(1, '\'');  // built piecewise: GCC 12 warns falsely on "'" + std::string
    name += element.path();
    name += '\'';
    if (!element.activeInHierarchy()) {
        const GameObject* off = &element;
        // The climb goes on to the root, so the topmost inactive object is the one reported.
        for (const GameObject* g = &element; g; g = g->parent())
            if (!g->activeSelf()) off = g;
        return fail(ClickCheck::Reason::Inactive,
                    name + " is inactive" + (off != &element ? " ('" + off->path() + "' is inactive)" : ""));
    }
    const UiFrame f = RectTransform::frameOf(element);
    if (!f.canvas) return fail(ClickCheck::Reason::NotOnCanvas, name + " is not under a Canvas");
    const float k = f.canvas->scaleFactor();
    const Rect c = f.canvasRect();
    const Rect screen{c.x * k, c.y * k, c.width * k, c.height * k};
    r.point = screen.center();
    if (screen.empty()) return fail(ClickCheck::Reason::ZeroSize, name + " has an empty rectangle");
    const Vec2 ss = f.canvas->screenSize();
    if (!Rect(0, 0, ss.x, ss.y).contains(r.point))
        return fail(ClickCheck::Reason::OffScreen, name + " has its centre off the screen");

    Selectable* own = handlerOf(const_cast<GameObject*>(&element));
    const Hit hit = raycast(r.point);
    // The last case accepts a graphic outside the element when both lead to the same control: a
    // button's label that is no raycast target counts as reached through the button's background.
    const bool reached = hit.graphic && (&hit.graphic->gameObject() == &element ||
                                         hit.graphic->gameObject().isDescendantOf(element) ||
                                         (own && hit.handler == own));
    if (reached) {
        if (hit.handler && !hit.handler->isInteractable()) {
            std::string why = "'" + hit.handler->gameObject().path() + "' is not interactable";
            // With the control's own flag on, the nearest enabled group that is not interactable
            // is named instead.
            if (hit.handler->interactable) {
                bool named = false;
                for (const GameObject* g = &hit.handler->gameObject(); g && !named; g = g->parent())
                    for (auto* cg : g->getComponents<CanvasGroup>())
                        if (!named && cg->enabled() && !cg->interactable) {
                            why += " (canvas group on '" + g->path() + "')";
                            named = true;
                        }
            }
            return fail(ClickCheck::Reason::NotInteractable, why);
        }
        r.ok = true;
        r.reason = ClickCheck::Reason::Ok;
        r.why = name + " takes a click at its centre";
        return r;
    }
    // Not reached: find out whether anything of the element could take the touch at all.
    bool anyTarget = false, blockedByGroup = false;
    std::vector<Graphic*> gs = element.getComponentsInChildren<Graphic>(false);
    for (Graphic* g : gs) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
        anyTarget = true;
        if (!groupStateOf(g->gameObject()).blocksRaycasts) blockedByGroup = true;
    }
    // A graphic that did take the touch is reported first, as covering; the group is blamed only
    // when nothing was hit.
    if (blockedByGroup && !hit.graphic) {
        std::string who;
        for (const GameObject* g = &element; g && who.empty(); g = g->parent())
            for (auto* cg : g->getComponents<CanvasGroup>())
                if (cg->enabled() && !cg->blocksRaycasts) who = g->path();
        return fail(ClickCheck::Reason::BlockedByGroup,
                    name + " ignores touches: canvas group on '" + who + "' has blocksRaycasts off");
    }
    if (hit.graphic) {
        r.coveredBy = &hit.graphic->gameObject();
        return fail(ClickCheck::Reason::Covered,
                    name + " is covered by '" + hit.graphic->gameObject().path() + "'");
    }
    if (!anyTarget) return fail(ClickCheck::Reason::NotRaycastTarget, name + " has no raycast target graphic");
    // Here the element has a raycast target, but it does not lie under the tested point.
    return fail(ClickCheck::Reason::NotRaycastTarget, name + " has no raycast target under its centre");
}

// --- input --------------------------------------------------------------------------------------

UiSystem::Pointer* UiSystem::findPointer(int id) {
    for (auto& p : pointers_)
        if (p.fingerId == id) return &p;
    return nullptr;
}

void UiSystem::press(int id, Vec2 pos) {
    const Hit hit = raycast(pos);
    Pointer np;
    np.fingerId = id;
    np.handler = hit.handler;
    np.onUi = hit.graphic != nullptr;
    np.pressPosition = pos;
    np.lastPosition = pos;
    np.seen = true;
    // Stored before any handler runs, so touchOnUi already knows this finger inside onPointerDown.
    // A press that hits nothing is stored too, with onUi false.
    pointers_.push_back(np);
    if (Selectable* h = hit.handler) {
        // The pressed state is set on a control that is not interactable as well; only the event
        // is held back.
        h->setPointerState(true, true);
        if (h->isInteractable()) h->onPointerDown({id, pos, pos});
    }
}

void UiSystem::release(Pointer& p, Vec2 pos, bool click) {
    // Copy what is needed first: the handlers below may press, destroy or rebuild anything.
    const Ref<Selectable> handler = p.handler;
    const PointerEvent ev{p.fingerId, pos, p.pressPosition};
    p.handler.reset();
    Selectable* h = handler.get();
    if (!h) return;
    // Cleared before the checks, so a control disabled during the press does not stay pressed.
    h->setPointerState(false, false);
    if (!h->isInteractable()) return;
    h->onPointerUp(ev);
    // The reference is tested again because onPointerUp may have destroyed the control.
    if (!click || !handler) return;
    // A click needs the finger to lift over the control it went down on; sliding off first cancels
    // it. The raycast is made afresh, after onPointerUp may have moved things.
    if (raycast(pos).handler == h && h->isActiveAndEnabled() && h->isInteractable()) h->onPointerClick(ev);
}

void UiSystem::drag(Pointer& p, Vec2 pos, bool moved) {
    Selectable* h = p.handler.get();
    if (!h) return;
    const PointerEvent ev{p.fingerId, pos, p.pressPosition};
    // The control keeps the finger wherever it goes; the second flag says whether the finger is
    // over it now. A stationary touch updates this too, as the UI may move under the finger.
    h->setPointerState(true, raycast(pos).handler == h);
    if (moved && h->isInteractable()) h->onDrag(ev);
}

void UiSystem::beginFrame(Engine& engine) {
    // A copy (into a kept buffer): the handlers below may touch the input's list.
    touches_ = Platform::of(engine).input().touches();
    for (auto& p : pointers_) p.seen = false;
    std::vector<int>& finished = finished_;
    finished.clear();
    for (const Touch& t : touches_) {
        const int id = t.fingerId;
        switch (t.phase) {
            case TouchPhase::Began:
                // The id is in use again while its old press is still stored: that press ends
                // without a click, and its entry goes before the new one is added, so an id has
                // one entry.
                if (Pointer* p = findPointer(id)) release(*p, t.position, false);
                std::erase_if(pointers_, [id](const Pointer& q) { return q.fingerId == id; });
                press(id, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                Pointer* p = findPointer(id);
                // A finger we never saw begin (its press was written between two frames, so
                // the platform's frame start already made it stationary) is pressed now.
                if (!p) {
                    press(id, t.position);
                    break;
                }
                p->seen = true;
                p->lastPosition = t.position;
                drag(*p, t.position, t.phase == TouchPhase::Moved);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                const bool click = t.phase == TouchPhase::Ended;
                // Down and up within one frame: press first so the click is not lost.
                if (!findPointer(id) && click) press(id, t.position);
                if (Pointer* p = findPointer(id)) {
                    p->seen = true;
                    if (p->handler) {
                        // A handler may add a pointer and move the vector's storage, so release
                        // gets a copy.
                        Pointer copy = *p;
                        release(copy, t.position, click);
                    }
                }
                // The entry is erased only after both loops, so touchOnUi still answers for this
                // finger in the handlers run meanwhile.
                finished.push_back(id);
                break;
            }
        }
    }
    // A finger that vanished without an end phase ended between two frames (the platform's
    // frame start drops ended touches): it is released where it was last seen. A lost focus
    // or a cancel shows up as a Canceled phase and never gets here.
    for (size_t i = 0; i < pointers_.size(); ++i)
        if (!pointers_[i].seen) {
            // Indexed and copied for the same reason: the vector may grow during release.
            Pointer copy = pointers_[i];
            finished.push_back(copy.fingerId);
            release(copy, copy.lastPosition, true);
        }
    std::erase_if(pointers_, [&](const Pointer& p) {
        return std::find(finished.begin(), finished.end(), p.fingerId) != finished.end();
    });
}

void UiSystem::sceneChanged(Engine&) {
    // Open presses are dropped without onPointerUp or a click. Canvases that are still alive stay
    // registered.
    pointers_.clear();
    std::erase_if(canvases_, [](const Entry& e) { return !e.canvas; });
}

// --- drawing ------------------------------------------------------------------------------------

void UiSystem::drawCanvases(Renderer2D& out) {
    orderCanvases(drawOrder_);
    for (const Ordered& o : drawOrder_) {
        Canvas* c = o.canvas;
        UiDrawContext ctx{out, c->scaleFactor()};
        walkCanvas(*c, true, [&](Graphic& g, const Rect& r, const GroupState& gs) {
            Color tint = g.stateTint();
            // The alphas multiply: a group at 0.5 and a shown alpha of 0 give 0, and the draw is
            // skipped. raycast does not look at alpha, so a faded graphic can still catch touches.
            tint.a *= gs.alpha * g.shownAlpha();
            if (tint.a > 0.f) g.draw(ctx, r, tint);
        });
    }
}

void UiSystem::render(Engine& engine) {
    Renderer* r = engine.system<Renderer>();
    // A missing renderer is treated as headless.
    const bool draw = r && !r->headless();
    if (draw) {
        drawCanvases(r->ui());
    } else {
        // Headless: nothing is drawn, but controls still bring their handles and looks up to
        // date so what the game and the console read matches a drawn frame.
        orderCanvases(drawOrder_);
        for (const Ordered& o : drawOrder_)
            walkCanvas(*o.canvas, true, [](Graphic&, const Rect&, const GroupState&) {});
    }
    runGuiPasses(engine);
}

void UiSystem::runGuiPasses(Engine& engine) {
    // Cleared once per frame, not per pass.
    guiLabels_.clear();
    guiTextures_ = 0;
    Renderer* r = engine.system<Renderer>();
    const Input& in = Platform::of(engine).input();
    for (int i = 0; i < guiPasses_; ++i) {
        // Each pass starts from a fresh state, so nothing in gui_ carries over from the pass
        // before.
        gui_ = GuiState{};
        gui_.inPass = true;
        // The last pass is the Repaint: with two passes the order is Layout, Repaint, and with one
        // there is only Repaint.
        gui_.type = i + 1 < guiPasses_ ? GuiEventType::Layout : GuiEventType::Repaint;
        // Null when headless; the passes still run then.
        gui_.out = r && !r->headless() ? &r->ui() : nullptr;
        gui_.screenW = in.screenWidth();
        gui_.screenH = in.screenHeight();
        engine.runGuiPass();
        gui_.inPass = false;
    }
}

}  // namespace mk
