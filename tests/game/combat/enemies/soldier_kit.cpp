/*
 * Forwards both test helpers to the game's own soldier model functions, keeping no state here.
 */
#include "tests/game/combat/enemies/soldier_kit.h"

#include "game/assets/soldier_model.h"

namespace mk::test {

GameObject* buildTestSoldier(Engine& engine) { return game::buildSoldierModel(engine, nullptr); }
ClipPtr testSoldierClip(std::string_view name) { return game::soldierClip(name); }

}  // namespace mk::test
