// Parking an object's phases: a pooled object waiting runs no update, and once handed out again
// it runs after what is already there, where a new object would join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace mk;

namespace {

struct Ticker : Component {
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back(gameObject().name()); }
    void fixedUpdate() override { log->push_back(gameObject().name() + "/fixed"); }
    std::string_view typeName() const override { return "Ticker"; }
};

TEST(ParkPhases, AParkedTreeRunsNothingAndComesBackAfterWhatIsThere) {
    Engine engine;
    std::vector<std::string> log;
    auto make = [&](const char* name, GameObject* parent) {
        GameObject* g = engine.createObject(name, parent);
        g->addComponent<Ticker>()->log = &log;
        return g;
    };
    GameObject* pooled = make("P", nullptr);
    make("Pc", pooled);  // a child goes with it
    make("A", nullptr);
    const float dt = engine.time().fixedDeltaTime;
    engine.frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"P/fixed", "Pc/fixed", "A/fixed", "P", "Pc", "A"}));

    engine.parkPhases(*pooled, true);
    engine.parkPhases(*pooled, true);  // twice changes nothing
    make("B", nullptr);
    log.clear();
    engine.frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"A/fixed", "B/fixed", "A", "B"}));
    EXPECT_TRUE(pooled->getComponent<Ticker>()->isActiveAndEnabled()) << "parked, not switched off";

    engine.parkPhases(*pooled, false);
    log.clear();
    engine.frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"A/fixed", "B/fixed", "P/fixed", "Pc/fixed", "A", "B", "P", "Pc"}));
    // Switched off and on while parked, a component joins as any component does.
    engine.parkPhases(*pooled, true);
    pooled->setActive(false);
    pooled->setActive(true);
    log.clear();
    engine.frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"A/fixed", "B/fixed", "P/fixed", "Pc/fixed", "A", "B", "P", "Pc"}));
}

}  // namespace
