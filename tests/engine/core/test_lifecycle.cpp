// The lifecycle every later system relies on: creation, activation, first run, per-frame order,
// deactivation and deferred destruction, including objects made and destroyed mid-frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/methods.h"

using namespace mk;

namespace {

std::vector<std::string>* g_trace = nullptr;
void note(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void awake() override { note(id + ".awake"); }
    void onEnable() override { note(id + ".enable"); }
    void start() override { note(id + ".start"); }
    void update() override { note(id + ".update"); }
    void lateUpdate() override { note(id + ".late"); }
    void fixedUpdate() override { note(id + ".fixed"); }
    void onDisable() override { note(id + ".disable"); }
    void onDestroy() override { note(id + ".destroy"); }
};

// Spawns a child probe from its first update and destroys it again in the next update.
struct Spawner : Component {
    Ref<GameObject> made;
    int frames = 0;
    void update() override {
        ++frames;
        if (frames == 1) {
            note("spawned");
            made = GameObject::create("child");
            made->addComponent<Probe>("c");
        } else if (frames == 2) {
            engine().destroy(made.get());
            note("destroy asked");
        }
    }
    Engine& engine() { return gameObject().engine(); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    void frame() { engine.frame(1.f / 60.f); }
    std::vector<std::string> take() { return std::exchange(trace, {}); }
    Engine engine;
    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(Lifecycle, CreationRunsAwakeAndEnableAtOnceAndStartBeforeFirstUpdate) {
    engine.time().fixedDeltaTime = 1.f;  // no physics step in these frames
    GameObject* g = GameObject::create("a");
    g->addComponent<Probe>("a");
    EXPECT_EQ(take(), (Trace{"a.awake", "a.enable"}));
    frame();
    EXPECT_EQ(take(), (Trace{"a.start", "a.update", "a.late"}));
    frame();
    EXPECT_EQ(take(), (Trace{"a.update", "a.late"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    engine.time().fixedDeltaTime = 1.f;
    GameObject* g = GameObject::create("a");
    g->setActive(false);
    auto* p = g->addComponent<Probe>("a");
    frame();
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(p->isActiveAndEnabled());
    g->setActive(true);
    EXPECT_EQ(take(), (Trace{"a.awake", "a.enable"}));
    g->setActive(false);
    g->setActive(true);
    EXPECT_EQ(take(), (Trace{"a.disable", "a.enable"}));
    frame();
    EXPECT_EQ(take(), (Trace{"a.start", "a.update", "a.late"}));
}

// Adds a probe to its object and a child with another from its creation step, as a model
// builder dresses its object.
struct Dresser : Component {
    void awake() override {
        note("d.awake");
        gameObject().addComponent<Probe>("added");
        GameObject::create("bone", &gameObject())->addComponent<Probe>("bone");
    }
};

TEST_F(Lifecycle, AwakeAheadBuildsAnInactiveObjectNowAndItsActivationOnlySwitchesItOn) {
    engine.time().fixedDeltaTime = 1.f;
    GameObject* g = GameObject::create("a");
    g->setActive(false);
    g->addComponent<Probe>("a");
    g->addComponent<Dresser>();
    GameObject* off = GameObject::create("off", g);
    off->setActive(false);
    off->addComponent<Probe>("off");
    GameObject::create("kid", g)->addComponent<Probe>("kid");
    g->awakeAhead();
    // What the activation would wake, in its order, and no more: the switched-off child waits.
    EXPECT_EQ(take(), (Trace{"a.awake", "d.awake", "added.awake", "kid.awake", "bone.awake"}));
    EXPECT_FALSE(g->activeInHierarchy());
    frame();
    EXPECT_TRUE(take().empty()) << "nothing is live before the activation";
    g->awakeAhead();
    EXPECT_TRUE(take().empty()) << "awake runs once";
    g->setActive(true);
    EXPECT_EQ(take(), (Trace{"a.enable", "added.enable", "kid.enable", "bone.enable"}));
    frame();
    EXPECT_EQ(take(), (Trace{"a.start", "added.start", "kid.start", "bone.start", "a.update", "added.update",
                             "kid.update", "bone.update", "a.late", "added.late", "kid.late", "bone.late"}));
    off->setActive(true);
    EXPECT_EQ(take(), (Trace{"off.awake", "off.enable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsAwakeButNoStartUntilEnabled) {
    engine.time().fixedDeltaTime = 1.f;
    GameObject* g = GameObject::create("a");
    auto* p = g->addComponent<Probe>("a");
    p->setEnabled(false);
    take();
    frame();
    EXPECT_TRUE(take().empty());
    p->setEnabled(true);
    frame();
    EXPECT_EQ(take(), (Trace{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child", parent);
    child->addComponent<Probe>("c");
    take();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(take(), (Trace{"c.disable"}));
    child->setActive(false);
    parent->setActive(true);
    EXPECT_TRUE(take().empty());  // the child is still inactive itself
    child->setActive(true);
    EXPECT_EQ(take(), (Trace{"c.enable"}));
}

TEST_F(Lifecycle, ObjectsCreatedAndDestroyedMidFrame) {
    engine.time().fixedDeltaTime = 1.f;
    GameObject::create("spawner")->addComponent<Spawner>();
    frame();  // spawner starts and spawns: the child wakes at once, runs from the next frame
    EXPECT_EQ(take(), (Trace{"spawned", "c.awake", "c.enable"}));
    frame();  // the child's first run comes before its first update; then destruction is asked
    auto t = take();
    EXPECT_EQ(t, (Trace{"c.start", "destroy asked", "c.update", "c.late", "c.disable", "c.destroy"}));
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, DestructionIsDeferredAndEmptiesEveryRef) {
    GameObject* g = GameObject::create("a");
    GameObject* child = GameObject::create("b", g);
    Ref<GameObject> ref(g);
    Ref<Transform> tref(&child->transform());
    Ref<Probe> cref(child->addComponent<Probe>("b"));
    engine.destroy(g);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(cref.get(), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

// A pooled object starting a new life ends the Refs of its old one, as destruction would, and
// lives on: Refs taken afterwards work, its components' Refs are its components' own business,
// and destruction still empties everything.
TEST_F(Lifecycle, EndingAnObjectsRefsEmptiesOnlyTheOnesTakenBefore) {
    GameObject* g = GameObject::create("a");
    Ref<GameObject> before(g);
    Ref<Transform> transformBefore(&g->transform());
    Ref<Probe> component(g->addComponent<Probe>("p"));
    const Ref<GameObject> copied = before;
    g->endRefs();
    EXPECT_FALSE(before);
    EXPECT_EQ(before.get(), nullptr);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(transformBefore) << "the transform shares its object's life";
    EXPECT_FALSE(Ref<Object>(before)) << "nor does a conversion bring it back";
    EXPECT_TRUE(component);
    EXPECT_TRUE(g->alive());
    Ref<GameObject> after(g);
    EXPECT_EQ(after.get(), g);
    EXPECT_TRUE(after == g);
    EXPECT_FALSE(before == after);
    frame();
    EXPECT_TRUE(after) << "nothing was destroyed";
    EXPECT_EQ(engine.objectCount(), 1u);
    engine.destroy(g);
    frame();
    EXPECT_FALSE(after);
    EXPECT_FALSE(component);
}

TEST_F(Lifecycle, DestroyAfterDelayCountsGameTime) {
    GameObject* g = GameObject::create("a");
    Ref<GameObject> ref(g);
    engine.destroy(g, 1.0f);
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_TRUE(ref);
    engine.setTimeScale(0.f);
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_TRUE(ref) << "game time stands still at time scale 0";
    engine.setTimeScale(1.f);
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* g = GameObject::create("a");
    auto* p = g->addComponent<Probe>("a");
    Ref<Probe> ref(p);
    take();
    engine.destroy(p);
    EXPECT_EQ(g->getComponent<Probe>(), nullptr) << "a component queued for destruction is not found";
    frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(g->alive());
    auto t = take();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "a.disable");
    EXPECT_EQ(t.back(), "a.destroy");
}

TEST_F(Lifecycle, QuietComponentsLeaveThePerFrameLists) {
    struct Quiet : Component {};
    struct Counter : Component {
        int n = 0;
        void update() override { ++n; }
    };
    for (int i = 0; i < 1000; ++i) GameObject::create("q")->addComponent<Quiet>();
    auto* c = GameObject::create("c")->addComponent<Counter>();
    for (int i = 0; i < 5; ++i) {
        frame();
        engine.runGuiPass();  // as the renderer does each frame
    }
    EXPECT_EQ(c->n, 5);
    // A thousand quiet objects cost nothing per frame: only the counter is in a list.
    EXPECT_EQ(engine.phaseSize(Phase::Update), 1u);
    for (Phase p : {Phase::LateUpdate, Phase::FixedUpdate, Phase::Gui})
        EXPECT_EQ(engine.phaseSize(p), 0u) << "phase " << static_cast<int>(p);
}

// Destruction runs the reverse of creation: children before their parent, the last child
// first, and an object's components last to first.
TEST_F(Lifecycle, DestructionRunsChildrenFirstInReverseOrder) {
    GameObject* root = GameObject::create("root");
    root->addComponent<Probe>("root1");
    root->addComponent<Probe>("root2");
    GameObject* a = GameObject::create("a", root);
    a->addComponent<Probe>("a");
    GameObject::create("a1", a)->addComponent<Probe>("a1");
    GameObject::create("b", root)->addComponent<Probe>("b");
    frame();
    take();
    engine.destroy(root);
    frame();
    Trace destroyed;
    for (const std::string& t : take())
        if (t.size() > 8 && t.compare(t.size() - 8, 8, ".destroy") == 0) destroyed.push_back(t);
    EXPECT_EQ(destroyed, (Trace{"b.destroy", "a1.destroy", "a.destroy", "root2.destroy", "root1.destroy"}));
}

// A component made between frames has its first run before the first physics step of the next
// frame, so its first step is not skipped.
TEST_F(Lifecycle, AFirstRunComesBeforeTheFirstPhysicsStep) {
    engine.time().fixedDeltaTime = 1.f / 60.f;
    GameObject::create("a")->addComponent<Probe>("a");
    take();
    engine.frame(1.f / 60.f);  // exactly one step
    EXPECT_EQ(take(), (Trace{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    struct Stepper : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto* s = GameObject::create("s")->addComponent<Stepper>();
    engine.time().fixedDeltaTime = 0.02f;
    for (int i = 0; i < 60; ++i) engine.frame(1.f / 60.f);
    EXPECT_NEAR(s->steps, 50, 1);
    engine.setTimeScale(0.f);
    int before = s->steps;
    for (int i = 0; i < 60; ++i) engine.frame(1.f / 60.f);
    EXPECT_EQ(s->steps, before);
    engine.setTimeScale(1.f);
    engine.time().fixedDeltaTime = 0.01f;  // changeable at run time
    before = s->steps;
    for (int i = 0; i < 60; ++i) engine.frame(1.f / 60.f);
    EXPECT_NEAR(s->steps - before, 100, 1);
}

// Slow motion shortens the step with the time scale (as the bullet camera does). Set in the
// middle of a frame (from a step, or before the steps), the game time still waiting passes at
// the new speed: the frame runs about as many steps as it would have, not a burst of tiny ones.
TEST_F(Lifecycle, SlowMotionSetMidFrameDoesNotBurstSteps) {
    struct SlowDown : Component {
        int steps = 0, at = -1;
        void fixedUpdate() override {
            if (++steps != at) return;
            gameObject().engine().setTimeScale(0.02f);
            gameObject().engine().time().fixedDeltaTime = 0.02f * 0.02f;
        }
    };
    for (int when : {1, 0}) {  // in the frame's first step; before the frame's steps
        SCOPED_TRACE(when);
        Engine e;
        auto* s = e.createObject("s")->addComponent<SlowDown>();
        e.time().fixedDeltaTime = 0.02f;
        e.frame(1.f / 60.f);
        e.frame(0.03f);  // 0.0467 s waiting: two steps and a part of one
        s->at = when ? s->steps + 1 : -1;
        if (!when) {
            e.setTimeScale(0.02f);
            e.time().fixedDeltaTime = 0.02f * 0.02f;
        }
        const int before = s->steps;
        e.frame(1.f / 60.f);
        EXPECT_LE(s->steps - before, 3) << "at most the steps the frame had waiting";
        // From then on the slow frames step as often as normal ones did.
        const int slow = s->steps;
        for (int i = 0; i < 60; ++i) e.frame(1.f / 60.f);
        EXPECT_NEAR(s->steps - slow, 50, 2);
    }
}

TEST_F(Lifecycle, FrameDeltaIsClampedAndScaled) {
    engine.setTimeScale(0.5f);
    engine.frame(5.f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), engine.time().maximumDeltaTime);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), engine.time().maximumDeltaTime * 0.5f);
    EXPECT_EQ(engine.time().frameCount, 1);
}

TEST_F(Lifecycle, CreationBatchDefersWakingUntilTheTreeIsComplete) {
    struct SeesChild : Component {
        bool sawChild = false;
        void awake() override { sawChild = gameObject().findChild("kid") != nullptr; }
    };
    SeesChild* s;
    {
        Engine::CreationBatch batch(engine);
        GameObject* g = GameObject::create("root");
        s = g->addComponent<SeesChild>();
        GameObject::create("kid", g)->addComponent<Probe>("kid");
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_TRUE(s->sawChild);
    EXPECT_EQ(take(), (Trace{"kid.awake", "kid.enable"}));
}

TEST_F(Lifecycle, InstantiateCopiesTheTree) {
    struct Hp : Component {
        int hp = 10;
    };
    GameObject* src = GameObject::create("soldier");
    src->setTag("Enemy");
    src->setLayer(8);
    src->addComponent<Hp>()->hp = 42;
    GameObject* head = GameObject::create("head", src);
    head->transform().setLocalPosition({0, 1.7f, 0});
    head->setActive(false);
    GameObject* copy = engine.instantiate(*src, Vec3{5, 0, 0}, Quat::identity());
    ASSERT_NE(copy, src);
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->getComponent<Hp>()->hp, 42);
    GameObject* h = copy->findChild("head");
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->activeSelf());
    EXPECT_NEAR(h->transform().position().x, 5.f, 1e-5f);
    EXPECT_NEAR(h->transform().position().y, 1.7f, 1e-5f);
}

TEST_F(Lifecycle, FindByTagNameAndPath) {
    GameObject* a = GameObject::create("Canvas");
    GameObject* hud = GameObject::create("Hud", a);
    GameObject* t = GameObject::create("Text", hud);
    GameObject* e1 = GameObject::create("e1");
    GameObject* e2 = GameObject::create("e2");
    e1->setTag("Enemy");
    e2->setTag("Enemy");
    EXPECT_EQ(engine.findWithTag("Enemy"), e1);
    EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 2u);
    e1->setActive(false);
    EXPECT_EQ(engine.findWithTag("Enemy"), e2);
    EXPECT_EQ(engine.findByPath("Canvas/Hud/Text"), t);
    EXPECT_EQ(a->find("Hud/Text"), t);
    EXPECT_EQ(hud->child(0), t);
    EXPECT_EQ(engine.find("Text"), t);
    EXPECT_EQ(t->path(), "Canvas/Hud/Text");
    hud->setActive(false);
    EXPECT_EQ(engine.find("Canvas/Hud/Text"), nullptr);
    EXPECT_EQ(engine.findByPath("Canvas/Hud/Text"), t) << "paths reach inactive objects";
}

struct Receiver : Component {
    int calls = 0;
    float last = 0;
    void Hit() { ++calls; }
    void ApplyDamage(float d) { last = d; ++calls; }
};

TEST_F(Lifecycle, MessagesByNameUpwardAndUnhandled) {
    MethodRegistry::global().add<Receiver>("Hit", &Receiver::Hit);
    MethodRegistry::global().add<Receiver>("ApplyDamage", &Receiver::ApplyDamage);
    GameObject* body = GameObject::create("body");
    GameObject* arm = GameObject::create("arm", body);
    auto* r = body->addComponent<Receiver>();
    EXPECT_FALSE(arm->sendMessage("ApplyDamage", 5.f));
    EXPECT_TRUE(arm->sendMessageUpwards("ApplyDamage", 5.f));
    EXPECT_FLOAT_EQ(r->last, 5.f);
    EXPECT_TRUE(body->sendMessage("ApplyDamage", 3));  // an int converts to the float argument
    EXPECT_FLOAT_EQ(r->last, 3.f);
    EXPECT_FALSE(body->sendMessage("Nobody"));  // dropped silently
    body->setActive(false);
    EXPECT_FALSE(body->sendMessage("Hit"));
    EXPECT_EQ(r->calls, 2);
}

TEST_F(Lifecycle, ReparentKeepsWorldPlacementOrLocal) {
    GameObject* a = GameObject::create("a");
    a->transform().setPosition({10, 0, 0});
    a->transform().setRotation(Quat::euler(0, 90, 0));
    GameObject* b = GameObject::create("b");
    b->transform().setPosition({10, 0, 5});
    b->setParent(a, true);
    EXPECT_NEAR(distance(b->transform().position(), {10, 0, 5}), 0.f, 1e-4f);
    EXPECT_EQ(b->parent(), a);
    GameObject* c = GameObject::create("c");
    c->transform().setLocalPosition({0, 0, 1});
    c->setParent(a, false);
    EXPECT_NEAR(distance(c->transform().position(), {11, 0, 0}), 0.f, 1e-4f);
    a->setParent(c);  // a loop: refused
    EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
