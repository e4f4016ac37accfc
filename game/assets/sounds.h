#pragma once
/// The game's synthesised sounds: mono 44.1 kHz float clips, made in code at start-up.
///
/// One-shots: "rifle_shot" (the sniper's crack, boom and valley echo), "assault_shot",
/// "bolt_open", "bolt_close", "bolt" (the whole cycle), "reload", "click" (UI button),
/// "typing" (one key of the briefing typewriter), "impact_flesh", "impact_metal",
/// "impact_ground", "explosion", "rocket_launch", "empty_click", "coin".
/// Loops (the end joins the start without a click): "engine_loop" (a diesel idle),
/// "music_loop" (a tense menu theme, 8 bars).

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace mk::game {

/// Every sound name.
const std::vector<std::string>& soundNames();
/// Synthesises one sound (deterministic: the same name always gives the same samples);
/// nullptr for an unknown name. Not cached: registerAssets keeps the clips.
AudioClipPtr synthesizeSound(std::string_view name);

}  // namespace mk::game
