#pragma once
/// Writes the first-run defaults and runs the one-time update step of the preference store.
///
/// Sits in the menu scene; its single step runs at its first run after the scene loads, so in
/// practice once per start of the app. Every start puts "GamePlayHealth" back to 3.

#include "engine/core/component.h"

namespace mk {

class Preferences;

class InitPreferences : public Component {
public:
    std::string_view typeName() const override { return "InitPreferences"; }
    void start() override;

    /// The whole start-up step on a store: health reset, first-run block, update block.
    static void run(Preferences& store);
};

}  // namespace mk
