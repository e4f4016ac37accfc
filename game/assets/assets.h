#pragma once
/// The game's asset kit: every procedural mesh, material, texture, UI sprite, sound and
/// animation clip, registered in the data module's AssetRegistry so scene and template files
/// name them. Called once at start-up by the app (after the build list's scenes are added);
/// calling it again re-registers the same objects (cheap: the parts are cached).
///
/// Names by kind (each kind has its own namespace in the registry):
///   mesh         "soldier/<Bone>" (woodland look; see kSoldierBones), "Sniper1/Body" ..
///                "Assault5/Magazine" (Body, Bolt, Magazine of each gun), "RocketLauncher/Body",
///                "Rocket", "tank/hull", "tank/turret", "tank/barrel", "car/body", "car/wheel",
///                the props of propNames() ("house_small", "tree_pine", "crate_wood" ...),
///                "terrain" (the default mission ground), "road"
///   material     "soldier", "gun", "tank", "car", "terrain", "road", "concrete", "wood",
///                "foliage", "bark", "rock", "metal", "sandbags", "sprite" (unlit, transparent)
///   texture      "camo_woodland", "camo_desert", "camo_urban", "metal", "metal_rust", "wood",
///                "concrete", "foliage", "bark", "rock", "fabric", "road", "terrain_detail",
///                and every sprite's texture under the sprite's name
///   sprite       "button", "panel", "lock", "star", "star_empty", "coin", "health", "scope",
///                "crosshair", "hand", "hand_tap", "tile", "toggle_on", "toggle_off", "vignette",
///                "shade_left", and the
///                white glyphs "icon_gear", "icon_back", "icon_sound", "icon_music", "icon_play",
///                "icon_grid", "icon_rate", "icon_chevrons" (button, panel and tile carry borders for Sliced)
///   audio clip   the names of soundNames() ("rifle_shot", "bolt", "explosion", "music_loop" ...)
///   animation    "soldier/Idle", "soldier/Walk", "soldier/Run", "soldier/ShootStraight",
///                "sniper/Idle|Shoot|Reload|Bolt", "assault/Idle|Shoot|Reload|Bolt"
///
/// It also adds the scenes "AssetShowcase" (the soldier, a rifle, the tank, the car, houses,
/// trees and props on the terrain) and "AssetShowcaseGuns" (the ten rifles and the UI sprites)
/// at the end of the build list, for looking at the kit (`marksman --scene AssetShowcase`).

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace mk::game {

/// Registers the kit, waiting for it to be made when it is not yet.
void registerAssets(Engine& engine);

/// Starts making the kit's slow parts (textures, sprites, sounds, the terrain) on worker
/// threads, once per process; returns at once. registerAssets waits for what is still running.
void startAssetKit();
/// How many threads make the kit (0, the default: one per core, at most eight). Set before
/// the kit starts; later calls change nothing for this process.
void setAssetMakerThreads(unsigned count);
/// True once the kit's slow parts are made (any thread).
bool assetKitMade();
/// Waits until the makers started by startAssetKit are done (nothing when none started). A
/// program that may end before it registers the kit calls this first, so no maker outlives
/// the process's statics.
void waitForAssetKit();
/// Starts the kit once the engine's first frame is presented and registers it at the first
/// frame after it is made, on the main thread, without ever waiting: the splash shows
/// meanwhile and loads the menu once this is done (the engine gets a StartupWork system).
void registerAssetsBehindSplash(Engine& engine);

/// What registerAssets did last (for the start-up log line, tests and the benchmark).
struct AssetKitReport {
    int meshes = 0, materials = 0, textures = 0, sprites = 0, clips = 0, animations = 0;
    double milliseconds = 0;
};
const AssetKitReport& lastAssetReport();

/// Builds the showcase scenes into the engine's current scene (the scene builders call these).
void buildAssetShowcase(Engine& engine);
void buildGunShowcase(Engine& engine);

}  // namespace mk::game
