#pragma once
/// Keeps its object facing a target: every frame its forward axis turns to point at `Target`.
/// Scene data places it on labels, turrets and heads that follow the player. Main thread.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace mk {

class lookat : public Component {
public:
    std::string_view typeName() const override { return "lookat"; }
    Ref<Transform> Target;  ///< what to face (scene data); nothing happens while empty
    void update() override;
};

}  // namespace mk
