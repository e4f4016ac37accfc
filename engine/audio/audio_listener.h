#pragma once
/// Where the player's ears are: put one on the active camera's object. The listener follows
/// its object's transform. With several live listeners the most recently enabled one hears
/// (the bullet camera enables its own while it films and the scope's again after); with none,
/// sounds are placed around the origin.

#include "engine/core/component.h"

namespace mk {

class AudioListener : public Component {
public:
    std::string_view typeName() const override { return "AudioListener"; }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace mk
