#pragma once
/// Registration of the engine's component types for data. The app calls
/// registerEngineComponents() once at start-up, before any scene loads; game code then registers
/// its own types the same way (type_builder.h). Each module's registrations are in
/// engine/data/register_<module>.cpp.

namespace mk {

/// Registers every engine module's components. Safe to call twice.
void registerEngineComponents();

void registerPhysicsComponents();
void registerAnimComponents();
void registerAudioComponents();
void registerTweenComponents();
void registerRenderComponents();
void registerUiComponents();

}  // namespace mk
