#pragma once
/// The on-screen score counter of a mission scene, drawn in the immediate-mode GUI pass in the
/// units of the canvas it sits under (scaled with the HUD): "SCORE n" and (where ShowBest)
/// "BEST n M." in the top-left corner, and for 3 s of real time after each kill a
/// centred pop-up with the shot's distance and the points it paid. Kills report to it through
/// DamageManager::reportScore; without one in the scene scoring does nothing. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/ui/gui.h"

namespace mk {

class ScoreManager : public Component {
public:
    std::string_view typeName() const override { return "ScoreManager"; }

    // --- fields ---
    std::shared_ptr<GuiSkin> skin;  ///< labels' skin (font); default skin when empty
    int32_t Score = 0;              ///< points so far
    float BestDistance = 0.f;       ///< longest kill shot (metres)
    float lastestDistance = 0.f;    ///< distance of the last kill shot (metres)
    float timeTemp = 0.f;           ///< real time the pop-up was shown (seconds)
    bool showdistance = false;      ///< the pop-up is up
    int32_t scorePlus = 0;          ///< points of the last kill
    /// A plate drawn behind the labels so their black reads on any view (scene data; fully
    /// transparent, as by default, draws none).
    Color Plate{0, 0, 0, 0};
    Color Ink = Color::black();     ///< the score's and the pop-up's text
    Color Accent = Color::black();  ///< the best distance's text
    /// Draws the "BEST n M." line (the longest kill shot) under the score. Off where the
    /// distance of a shot is not what the mode is about (Assault's close waves); the plate
    /// then holds the score alone.
    bool ShowBest = true;

    /// Seconds of real time the pop-up stays.
    static constexpr float kPopupSeconds = 3.f;

    /// The multiplier of a shot distance: 1 up to 500, 2 up to 1000, 5 up to 1500, 10 beyond.
    static int32_t distanceMultiplier(float distance);
    /// Pays (distance × 0.1 truncated + 1) × score × multiplier and shows the pop-up.
    void AddScore(int32_t score, float distance);

    /// The live score counter of the engine (the first switched on of those live), or nullptr:
    /// a kill finds it without walking the scene.
    static ScoreManager* of(Engine& engine);

    void onEnable() override;
    void onDisable() override;
    /// Hides the pop-up 3 s after it was shown.
    void update() override;
    void onGUI() override;
    /// Screen pixels per canvas unit of the nearest canvas above (1 without one).
    float guiScale() const;
};

}  // namespace mk
