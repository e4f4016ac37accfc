/*
 * Builds the rifles, the rocket launcher and its rocket from code, along with the clips that
 * animate the rifles. A kind and tier choose a Design, layout() turns it into shared positions,
 * and the part builders read both and add primitives to a PartList that becomes one mesh. Guns
 * point along +z, with +y up and +x to the right. Finished meshes and clips stay in two maps, each
 * behind its own mutex, so later requests get the same objects. The clips find their targets by
 * path, such as "Model/Bolt", so the object names in buildGunModel and the paths in gunClip must
 * change together.
 */
#include "game/assets/gun_models.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/part_list.h"
#include "game/assets/surface_textures.h"

namespace mk::game {

namespace {

// Besides shaping the stock itself, the value steers other parts: buildBody adds a pistol grip or
// a handguard for some stocks, and sight() runs the rail over the handguard for Collapsible.
enum class Stock : uint8_t { Wood, Synthetic, Thumbhole, Skeleton, Collapsible, Heavy };
enum class Mag : uint8_t { Internal, Box, Curved, Straight, BigBox, Drum };
enum class Sight : uint8_t { None, IronPost, CarryHandle, RedDot, Holo, Scope };

// The defaults describe a wooden bolt-action rifle with a scope, and design() overrides only what
// differs. Changing a default therefore changes each tier that does not set the field: stock =
// 0.34 serves sniper tiers 1 to 4.
struct Design {
    // The barrel length leaves out the muzzle brake and the suppressor; layout() adds those.
    float barrel = 0.6f, barrelR = 0.011f;  // length beyond the receiver, radius
    float receiver = 0.22f, receiverH = 0.055f;
    float stock = 0.34f;
    float handguard = 0.28f, handguardR = 0.024f;
    Color furniture{0.42f, 0.25f, 0.12f}, metal{0.13f, 0.13f, 0.14f};
    Stock stockType = Stock::Wood;
    Mag mag = Mag::Internal;
    Sight sight = Sight::Scope;
    // Read only when sight is Scope. Tube length grows in proportion to it, but tube radius only
    // with its square root.
    float scope = 1.f;  // scope size factor
    bool bipod = false, muzzleBrake = false, suppressor = false, rail = false, foregrip = false;
    bool gasTube = false, cheekRest = false, sunshade = false, carryBarrel = false, laser = false;
    // Chooses both the shape of the bolt mesh and its rest position, so the two stay matched.
    bool boltAction = true;
};

// The default cases serve tier 5 and also any value outside 1 to 4, so an unclamped tier would
// give the heaviest gun; the public functions clamp before they come here.
Design design(GunKind kind, int tier) {
    Design d;
    if (kind == GunKind::Sniper) {
        switch (tier) {
            case 1:  // a wooden hunting rifle with a small scope
                d.barrel = 0.56f; d.scope = 0.9f; d.mag = Mag::Internal; break;
            case 2:  // synthetic stock, detachable box magazine, a longer scope
                d.barrel = 0.62f; d.stockType = Stock::Synthetic; d.furniture = {0.17f, 0.17f, 0.16f};
                d.mag = Mag::Box; d.scope = 1.15f; break;
            case 3:  // olive thumbhole stock, bipod, muzzle brake
                d.barrel = 0.66f; d.barrelR = 0.013f; d.stockType = Stock::Thumbhole; d.furniture = {0.27f, 0.31f, 0.20f};
                d.mag = Mag::Box; d.scope = 1.35f; d.bipod = true; d.muzzleBrake = true; break;
            case 4:  // tan chassis rifle: rail, cheek rest, suppressor, sunshade
                d.barrel = 0.62f; d.barrelR = 0.014f; d.stockType = Stock::Skeleton; d.furniture = {0.62f, 0.53f, 0.38f};
                d.mag = Mag::Box; d.scope = 1.55f; d.bipod = true; d.suppressor = true; d.rail = true;
                d.cheekRest = true; d.sunshade = true; d.handguard = 0.36f; d.handguardR = 0.03f; break;
            default:  // anti-materiel rifle: heavy barrel, big brake, huge scope, big magazine
                d.barrel = 0.86f; d.barrelR = 0.018f; d.receiver = 0.32f; d.receiverH = 0.075f; d.stock = 0.38f;
                d.stockType = Stock::Heavy; d.furniture = {0.20f, 0.21f, 0.19f}; d.metal = {0.17f, 0.18f, 0.17f};
                d.mag = Mag::BigBox; d.scope = 1.9f; d.bipod = true; d.muzzleBrake = true; d.rail = true;
                d.cheekRest = true; d.handguard = 0.42f; d.handguardR = 0.036f; break;
        }
    } else {
        // Each assault tier has to set its own sight: the default is Scope, and with a size factor
        // of 0 that would draw a tube of radius 0.004 with turrets of no radius.
        d.boltAction = false;
        d.scope = 0.f;
        switch (tier) {
            case 1:  // a wooden assault rifle: curved magazine, gas tube, post sight
                d.barrel = 0.36f; d.receiver = 0.26f; d.stock = 0.28f; d.mag = Mag::Curved; d.sight = Sight::IronPost;
                d.gasTube = true; d.handguard = 0.2f; break;
            case 2:  // black rifle with a carry handle
                d.barrel = 0.40f; d.receiver = 0.25f; d.stock = 0.30f; d.stockType = Stock::Synthetic;
                d.furniture = {0.12f, 0.12f, 0.12f}; d.mag = Mag::Straight; d.sight = Sight::CarryHandle; d.handguard = 0.26f; break;
            case 3:  // carbine: collapsible stock, rail, red dot
                d.barrel = 0.30f; d.receiver = 0.24f; d.stock = 0.26f; d.stockType = Stock::Collapsible;
                d.furniture = {0.14f, 0.14f, 0.13f}; d.mag = Mag::Straight; d.sight = Sight::RedDot; d.rail = true;
                d.muzzleBrake = true; d.handguard = 0.24f; d.handguardR = 0.027f; break;
            case 4:  // tan tactical rifle: holographic sight, foregrip, laser
                d.barrel = 0.34f; d.receiver = 0.25f; d.stock = 0.28f; d.stockType = Stock::Collapsible;
                d.furniture = {0.60f, 0.51f, 0.36f}; d.mag = Mag::Straight; d.sight = Sight::Holo; d.rail = true;
                d.foregrip = true; d.laser = true; d.suppressor = true; d.handguard = 0.3f; d.handguardR = 0.03f; break;
            default:  // light machine gun: heavy barrel, drum, bipod, optic, carry handle
                d.barrel = 0.48f; d.barrelR = 0.016f; d.receiver = 0.32f; d.receiverH = 0.075f; d.stock = 0.30f;
                d.stockType = Stock::Heavy; d.furniture = {0.16f, 0.17f, 0.15f}; d.mag = Mag::Drum; d.sight = Sight::Scope;
                d.scope = 0.7f; d.bipod = true; d.rail = true; d.carryBarrel = true; d.muzzleBrake = true;
                d.handguard = 0.3f; d.handguardR = 0.034f; break;
        }
    }
    return d;
}

// Layout shared by the parts: the receiver spans z in [recBack, recFront] at height y0.
struct Layout {
    // barrelEnd is the front of the whole gun, including any brake or suppressor, not the end of
    // the bare barrel.
    float y0, recBack, recFront, barrelEnd;
};

// The back of the receiver is fixed at z = -0.08 for each design, so longer receivers grow forward
// only. Sniper tier 1 gives recFront = -0.08 + 0.22 = 0.14 and barrelEnd = 0.14 + 0.56 = 0.70.
Layout layout(const Design& d) {
    Layout l;
    l.y0 = 0.045f;
    l.recBack = -0.08f;
    l.recFront = l.recBack + d.receiver;
    // The 0.16 and 0.07 must equal the lengths buildBody draws for the suppressor and the brake,
    // or the muzzle point would leave the visible end of the gun. Sniper tier 4: 0.14 + 0.62 +
    // 0.16 = 0.92.
    l.barrelEnd = l.recFront + d.barrel + (d.suppressor ? 0.16f : 0.f) + (d.muzzleBrake ? 0.07f : 0.f);
    return l;
}

// Works backwards from the receiver towards -z. All cases but Collapsible also add the fore-end in
// front of the receiver; guns with a collapsible stock get their front from the handguard in
// buildBody.
void stock(PartList& p, const Design& d, const Layout& l) {
    const Color f = d.furniture, dark = d.metal;
    const float z0 = l.recBack, y = l.y0;
    switch (d.stockType) {
        case Stock::Wood:
        case Stock::Synthetic: {
            // Wrist sloping down to a tall butt, with a comb on top and a rubber pad.
            p.box({0, y - 0.02f, z0 - 0.08f}, {0.04f, 0.05f, 0.18f}, f, Quat::euler(8, 0, 0));
            p.box({0, y - 0.035f, z0 - d.stock * 0.62f}, {0.042f, 0.11f, d.stock * 0.55f}, f, Quat::euler(4, 0, 0));
            p.box({0, y - 0.035f, z0 - d.stock - 0.005f}, {0.044f, 0.125f, 0.02f}, Color{0.08f, 0.08f, 0.08f});
            // Fore-end under the barrel (a hunting rifle's wooden fore-stock).
            p.box({0, y - 0.025f, l.recFront + 0.12f}, {0.045f, 0.04f, 0.34f}, f);
            break;
        }
        case Stock::Thumbhole:
        case Stock::Skeleton:
        case Stock::Heavy: {
            // The drop of the lower spine below the comb; the butt plate and the pad take their
            // heights from it too, so the frame stays closed when it changes.
            float h = d.stockType == Stock::Heavy ? 0.13f : 0.11f;
            // Upper comb and lower spine joined at the butt: the hole between them.
            p.box({0, y + 0.0f, z0 - d.stock * 0.5f}, {0.04f, 0.035f, d.stock}, f);
            p.box({0, y - h + 0.01f, z0 - d.stock * 0.62f}, {0.036f, 0.03f, d.stock * 0.7f}, f, Quat::euler(-6, 0, 0));
            p.box({0, y - h * 0.45f, z0 - d.stock + 0.02f}, {0.046f, h + 0.02f, 0.05f}, f);
            p.box({0, y - h * 0.45f, z0 - d.stock - 0.01f}, {0.05f, h + 0.03f, 0.02f}, Color{0.07f, 0.07f, 0.07f});
            // This block fills the corner just behind the receiver. Skeleton leaves it out, so its
            // opening reaches the receiver.
            if (d.stockType != Stock::Skeleton)
                p.box({0, y - 0.055f, z0 - 0.05f}, {0.04f, 0.07f, 0.1f}, f);
            if (d.cheekRest) p.box({0, y + 0.03f, z0 - d.stock * 0.45f}, {0.036f, 0.025f, 0.16f}, dark);
            if (d.stockType == Stock::Heavy) p.rod({0, y - h, z0 - d.stock + 0.05f}, {0, y - h - 0.07f, z0 - d.stock + 0.05f}, 0.008f, dark);  // monopod
            // Fore-end / chassis under the barrel.
            p.box({0, y - 0.02f, l.recFront + d.handguard * 0.5f}, {0.05f, 0.045f, d.handguard}, f);
            break;
        }
        case Stock::Collapsible: {
            // The tube runs 0.2 back from the receiver. With stock = 0.26 the butt covers about
            // 0.14 to 0.26 behind it and hides the tube's end; a stock longer than about 0.32
            // would open a gap between them.
            p.cylinderZ({0, y + 0.005f, z0 - 0.1f}, 0.014f, 0.2f, dark);  // buffer tube
            p.box({0, y - 0.02f, z0 - d.stock + 0.06f}, {0.04f, 0.09f, 0.12f}, f, Quat::euler(6, 0, 0));
            p.box({0, y - 0.025f, z0 - d.stock - 0.003f}, {0.042f, 0.11f, 0.015f}, Color{0.07f, 0.07f, 0.07f});
            break;
        }
    }
}

// Places the magazine in the gun's own space, hanging from the underside of the receiver (y =
// 0.045 - 0.0275 = 0.0175 for the default height). The Magazine object can therefore rest at the
// origin, which the Reload clip relies on.
void magazine(PartList& p, const Design& d, const Layout& l) {
    const Color m = d.mag == Mag::Curved ? Color{0.30f, 0.20f, 0.10f} : d.metal * 1.1f;
    const float z = l.recBack + d.receiver * 0.55f, y = l.y0 - d.receiverH * 0.5f;
    switch (d.mag) {
        // Only the floor plate of an internal magazine shows: it reaches 0.003 into the receiver
        // and 0.027 below it.
        case Mag::Internal: p.box({0, y - 0.012f, z}, {0.036f, 0.03f, 0.08f}, d.metal); break;
        case Mag::Box: p.box({0, y - 0.03f, z}, {0.034f, 0.07f, 0.085f}, m); break;
        case Mag::BigBox: p.box({0, y - 0.06f, z}, {0.05f, 0.13f, 0.12f}, m); break;
        case Mag::Straight:
            p.box({0, y - 0.08f, z}, {0.026f, 0.17f, 0.07f}, m, Quat::euler(-8, 0, 0));
            // The base plate follows the tilt of the body: it lies 0.085 below the body's centre,
            // and 0.085 * tan(8 degrees) is about 0.012, the forward shift used here.
            p.box({0, y - 0.165f, z + 0.012f}, {0.03f, 0.014f, 0.075f}, m * 0.8f, Quat::euler(-8, 0, 0));
            break;
        case Mag::Curved:
            // The banana: three segments turning forward as they go down.
            p.box({0, y - 0.045f, z}, {0.028f, 0.09f, 0.075f}, m, Quat::euler(-10, 0, 0));
            p.box({0, y - 0.125f, z + 0.03f}, {0.028f, 0.08f, 0.072f}, m, Quat::euler(-25, 0, 0));
            p.box({0, y - 0.19f, z + 0.075f}, {0.028f, 0.07f, 0.07f}, m, Quat::euler(-42, 0, 0));
            break;
        case Mag::Drum:
            p.box({0, y - 0.03f, z}, {0.03f, 0.06f, 0.07f}, m);
            p.cylinderX({0, y - 0.11f, z + 0.01f}, 0.085f, 0.07f, m, 24);
            // The hub is narrower than the drum but 0.006 longer, so it stands out 0.003 on each
            // side instead of vanishing inside.
            p.cylinderX({0, y - 0.11f, z + 0.01f}, 0.05f, 0.076f, m * 0.7f, 16);
            break;
    }
}

// Unlike the magazine, the bolt is modelled around its own origin, so turning the Bolt object
// about z swings the handle around the bolt's axis. boltPosition() then puts that origin on the
// gun.
void bolt(PartList& p, const Design& d) {
    const Color steel{0.55f, 0.56f, 0.58f};
    if (d.boltAction) {
        // Bolt body along the receiver with the handle out to the right and a round knob;
        // the part pivots about the bolt's axis (the Bolt object sits on it).
        p.cylinderZ({0, 0, -0.02f}, 0.011f, 0.1f, steel, 12);
        p.rod({0, 0, -0.045f}, {0.06f, -0.025f, -0.05f}, 0.0055f, steel, 8);
        p.sphere({0.064f, -0.028f, -0.05f}, {0.012f, 0.012f, 0.012f}, d.metal * 1.4f, Quat::identity(), 10);
    } else {
        // Charging handle / bolt carrier face seen through the ejection port.
        p.box({0, 0, 0}, {0.012f, 0.016f, 0.06f}, steel);
        p.box({0.015f, 0, -0.02f}, {0.02f, 0.012f, 0.018f}, d.metal * 1.3f);
    }
}

// Heights start from the top face of the receiver. sTop adds the rail's thickness, so that optics
// stand on the rail when there is one.
void sight(PartList& p, const Design& d, const Layout& l) {
    const Color dark = d.metal, glass{0.12f, 0.18f, 0.24f};
    const float top = l.y0 + d.receiverH * 0.5f;
    if (d.rail) {
        // With a collapsible stock the rail continues over the handguard (0.24 + 0.24 = 0.48 for
        // assault tier 3); otherwise it covers the receiver alone.
        float len = d.receiver + (d.stockType == Stock::Collapsible ? d.handguard : 0.f);
        p.box({0, top + 0.006f, l.recBack + len * 0.5f}, {0.024f, 0.012f, len}, dark);
        // Rounding the count down keeps the last rib on the rail: a length of 0.55 gives 27 ribs,
        // the last one centred at 0.53 and ending at 0.534.
        for (int i = 0; i < static_cast<int>(len / 0.02f); ++i)
            p.box({0, top + 0.013f, l.recBack + 0.01f + static_cast<float>(i) * 0.02f}, {0.026f, 0.004f, 0.008f}, dark * 0.8f);
    }
    // The 0.012 must match the height of the rail box above, or sights would float over the rail
    // or sink into it.
    const float sTop = top + (d.rail ? 0.012f : 0.f);
    switch (d.sight) {
        case Sight::None: break;
        case Sight::IronPost:
            p.box({0, top + 0.02f, l.recFront + d.barrel - 0.03f}, {0.006f, 0.04f, 0.006f}, dark);
            p.box({0, top + 0.01f, l.recFront - 0.02f}, {0.03f, 0.012f, 0.04f}, dark);
            break;
        case Sight::CarryHandle:
            p.box({0, sTop + 0.035f, l.recBack + d.receiver * 0.5f}, {0.022f, 0.012f, d.receiver * 0.8f}, dark);
            p.box({0, sTop + 0.018f, l.recBack + 0.03f}, {0.02f, 0.035f, 0.02f}, dark);
            p.box({0, sTop + 0.018f, l.recFront - 0.03f}, {0.02f, 0.035f, 0.02f}, dark);
            p.box({0, top + 0.05f, l.recFront + d.barrel - 0.06f}, {0.012f, 0.08f, 0.02f}, dark, Quat::euler(-10, 0, 0));
            break;
        case Sight::RedDot:
            p.box({0, sTop + 0.012f, l.recBack + 0.08f}, {0.03f, 0.02f, 0.05f}, dark);
            p.cylinderZ({0, sTop + 0.04f, l.recBack + 0.08f}, 0.02f, 0.06f, dark, 16);
            // The tube ends at recBack + 0.11 and this disc fills 0.110 to 0.114, just in front of
            // that end face, where the tube cannot cover it.
            p.cylinderZ({0, sTop + 0.04f, l.recBack + 0.112f}, 0.016f, 0.004f, glass, 16);
            break;
        case Sight::Holo:
            p.box({0, sTop + 0.015f, l.recBack + 0.09f}, {0.045f, 0.03f, 0.09f}, dark);
            p.box({0, sTop + 0.05f, l.recBack + 0.07f}, {0.05f, 0.045f, 0.006f}, dark);
            p.box({0, sTop + 0.05f, l.recBack + 0.115f}, {0.05f, 0.045f, 0.006f}, dark);
            p.box({0, sTop + 0.076f, l.recBack + 0.093f}, {0.05f, 0.006f, 0.05f}, dark);
            p.box({0, sTop + 0.05f, l.recBack + 0.093f}, {0.04f, 0.035f, 0.002f}, Color{0.25f, 0.35f, 0.3f});
            break;
        case Sight::Scope: {
            // Bigger scopes get longer faster than they get thicker: a factor of 0.9 gives a
            // radius of about 0.020 and a length of 0.272, while 1.9 gives about 0.027 and 0.352.
            const float s = d.scope, r = 0.017f * std::sqrt(s) + 0.004f, len = 0.2f + 0.08f * s;
            // The axis rises with the scope's size so that the wide front bell clears the mount:
            // at a factor of 1.9 the axis is 0.054 up and the bell's radius is about 0.043.
            const float y = sTop + 0.035f + 0.01f * s, zc = l.recBack + d.receiver * 0.55f;
            // Rings and bases.
            for (float dz : {-len * 0.25f, len * 0.22f}) {
                // Centred halfway between mount and axis and exactly as tall as that distance, so
                // the base touches both at any scope size.
                p.box({0, (sTop + y) * 0.5f, zc + dz}, {0.018f, y - sTop, 0.02f}, dark);
                p.cylinderZ({0, y, zc + dz}, r + 0.004f, 0.022f, dark * 0.8f, 16);
            }
            p.cylinderZ({0, y, zc}, r, len, dark, 20);
            // Objective bell in front, eyepiece behind, with dark glass in both.
            float ro = r * (1.35f + 0.12f * s);
            p.taper({0, y, zc + len * 0.5f}, {0, y, zc + len * 0.5f + 0.06f}, r, ro, dark, 20);
            p.cylinderZ({0, y, zc + len * 0.5f + 0.08f}, ro, 0.04f, dark, 20);
            // The bell ends at 0.1 ahead of the tube, so this disc sticks out by half its
            // thickness, 0.0015, and stays visible; the factor 0.86 leaves a dark rim around it.
            p.cylinderZ({0, y, zc + len * 0.5f + 0.1f}, ro * 0.86f, 0.003f, glass, 20);
            if (d.sunshade) p.cylinderZ({0, y, zc + len * 0.5f + 0.15f}, ro * 1.02f, 0.1f, dark * 0.9f, 20);
            p.taper({0, y, zc - len * 0.5f}, {0, y, zc - len * 0.5f - 0.05f}, r, r * 1.35f, dark, 16);
            p.cylinderZ({0, y, zc - len * 0.5f - 0.07f}, r * 1.35f, 0.04f, Color{0.06f, 0.06f, 0.06f}, 16);
            // Turrets: elevation on top, windage on the right, parallax on the left.
            p.cylinder({0, y + r + 0.01f, zc}, 0.011f * std::sqrt(s), 0.022f, dark * 1.2f, Quat::identity(), 12);
            p.cylinderX({r + 0.01f, y, zc}, 0.011f * std::sqrt(s), 0.022f, dark * 1.2f, 12);
            // Only the larger scopes have the third turret: sniper tiers 3 to 5, with factors
            // 1.35, 1.55 and 1.9.
            if (s > 1.2f) p.cylinderX({-r - 0.01f, y, zc + 0.02f}, 0.013f * std::sqrt(s), 0.018f, dark * 1.2f, 12);
            break;
        }
    }
}

// Joins everything that does not move on its own into one mesh. The bolt and the magazine are left
// out because the clips move them separately.
std::shared_ptr<Mesh> buildBody(GunKind kind, int tier) {
    const Design d = design(kind, tier);
    const Layout l = layout(d);
    PartList p;
    const Color m = d.metal, f = d.furniture;
    // Receiver with an ejection port on the right and a trigger group below.
    p.box({0, l.y0, (l.recBack + l.recFront) * 0.5f}, {0.05f, d.receiverH, d.receiver}, m);
    // The plate stands 0.003 proud of the receiver's side, which keeps it from being buried in the
    // box. ShellSpawn uses the same 0.45 fraction of the receiver, so move both together.
    p.box({0.026f, l.y0 + 0.008f, l.recBack + d.receiver * 0.45f}, {0.004f, 0.02f, 0.06f}, Color{0.04f, 0.04f, 0.04f});
    p.box({0, l.y0 - d.receiverH * 0.5f - 0.01f, -0.02f}, {0.008f, 0.02f, 0.05f}, m);      // trigger guard
    p.box({0, l.y0 - d.receiverH * 0.5f - 0.008f, -0.01f}, {0.004f, 0.016f, 0.004f}, m * 1.5f);  // trigger
    // Pistol grip (assault rifles and chassis stocks) behind the trigger.
    if (kind == GunKind::Assault || d.stockType == Stock::Skeleton || d.stockType == Stock::Heavy || d.stockType == Stock::Thumbhole)
        p.box({0, l.y0 - 0.07f, -0.06f}, {0.032f, 0.11f, 0.04f}, f * 0.9f, Quat::euler(-18, 0, 0));
    stock(p, d, l);
    // Barrel from the receiver to the muzzle.
    const float bz0 = l.recFront, bz1 = l.recFront + d.barrel;
    // The barrel's axis lies 0.005 above y0. The brake, the suppressor and gunMuzzle() repeat this
    // offset, and must keep doing so to stay in line with the bore.
    p.cylinderZ({0, l.y0 + 0.005f, (bz0 + bz1) * 0.5f}, d.barrelR, d.barrel, m, 16);
    if (kind == GunKind::Assault || d.stockType == Stock::Skeleton || d.stockType == Stock::Heavy) {
        // Handguard around the barrel's root; vented rail ribs when it has a rail.
        p.cylinderZ({0, l.y0, bz0 + d.handguard * 0.5f}, d.handguardR, d.handguard, d.rail ? m * 1.1f : f, d.rail ? 8 : 16);
        // Four ribs spread evenly between 0.04 from either end of the handguard: a length of 0.36
        // puts them at 0.04, 0.133, 0.227 and 0.32.
        if (d.rail)
            for (int i = 0; i < 4; ++i)
                p.box({0, l.y0, bz0 + 0.04f + static_cast<float>(i) * (d.handguard - 0.08f) / 3.f}, {d.handguardR * 2.1f, 0.01f, 0.02f}, Color{0.04f, 0.04f, 0.04f});
    }
    if (kind == GunKind::Sniper && tier >= 2) {
        // A fluted barrel: shallow dark grooves along its first half.
        for (int i = 0; i < 6; ++i) {
            // Steps the groove's offset around the barrel by 60 degrees: i = 0 is on top and i = 3
            // underneath.
            Quat r = Quat::euler(0, 0, 60.f * static_cast<float>(i));
            p.box(Vec3{0, l.y0 + 0.005f, bz0 + d.barrel * 0.3f} + r * Vec3{0, d.barrelR * 0.98f, 0}, r * Vec3{0.003f, 0.002f, d.barrel * 0.45f},
                  m * 0.6f, r);
        }
    }
    if (kind == GunKind::Sniper && tier == 5) {
        // A carry handle over the receiver and a second chamber on the brake.
        p.box({0, l.y0 + d.receiverH * 0.5f + 0.09f, l.recFront + 0.05f}, {0.02f, 0.015f, 0.14f}, m * 1.2f);
        for (float dz : {-0.06f, 0.06f}) p.box({0, l.y0 + d.receiverH * 0.5f + 0.045f, l.recFront + 0.05f + dz}, {0.018f, 0.09f, 0.015f}, m * 1.2f);
    }
    if (kind == GunKind::Assault && tier == 2) {
        // Forward assist, delta ring and the handguard's cooling holes.
        p.cylinderZ({0.03f, l.y0 + 0.012f, l.recBack + 0.17f}, 0.008f, 0.03f, m, 8);
        p.cylinderZ({0, l.y0, bz0 + 0.005f}, d.handguardR * 1.15f, 0.015f, m, 16);
        for (int i = 0; i < 6; ++i)
            for (float side : {-1.f, 1.f})
                p.box({side * d.handguardR * 0.98f, l.y0 + 0.008f, bz0 + 0.05f + static_cast<float>(i) * 0.035f}, {0.004f, 0.008f, 0.02f}, Color{0.03f, 0.03f, 0.03f});
    }
    // The tube ends at bz0 + 0.31, inside the block that joins it to the barrel. These lengths are
    // fixed and suit the 0.36 barrel of the one design that sets gasTube.
    if (d.gasTube) {
        p.cylinderZ({0, l.y0 + 0.03f, bz0 + 0.16f}, 0.008f, 0.3f, m);
        p.box({0, l.y0 + 0.015f, bz0 + 0.31f}, {0.018f, 0.03f, 0.03f}, m);
    }
    if (d.carryBarrel) p.box({0, l.y0 + 0.06f, bz0 + 0.2f}, {0.016f, 0.012f, 0.14f}, m * 1.3f);
    // Marks where the next muzzle device starts. Each one moves it on by its own length, so a
    // design with both would carry the suppressor in front of the brake, which is also how
    // layout() adds them up.
    float z = bz1;
    if (d.muzzleBrake) {
        float r = d.barrelR * 1.9f;
        p.cylinderZ({0, l.y0 + 0.005f, z + 0.035f}, r, 0.07f, m * 1.2f, 12);
        // The slots are 2.6 radii wide against the brake's 2, so their dark ends show on both
        // sides.
        for (float dz : {0.02f, 0.045f}) p.box({0, l.y0 + 0.005f, z + dz}, {r * 2.6f, r * 0.9f, 0.01f}, Color{0.03f, 0.03f, 0.03f});
        z += 0.07f;
    }
    if (d.suppressor) {
        p.cylinderZ({0, l.y0 + 0.005f, z + 0.08f}, d.barrelR * 2.4f, 0.16f, Color{0.10f, 0.10f, 0.10f}, 20);
        z += 0.16f;
    }
    if (d.foregrip) p.cylinder({0, l.y0 - d.handguardR - 0.04f, bz0 + d.handguard * 0.6f}, 0.014f, 0.08f, f, Quat::euler(15, 0, 0), 12);
    if (d.laser) p.box({-d.handguardR - 0.012f, l.y0, bz0 + d.handguard * 0.75f}, {0.02f, 0.022f, 0.06f}, Color{0.12f, 0.12f, 0.1f});
    if (d.bipod) {
        // Folded forward under the barrel's end of the fore-end.
        float bz = bz0 + std::min(d.handguard, d.barrel) * 0.9f;
        p.box({0, l.y0 - 0.035f, bz}, {0.03f, 0.02f, 0.03f}, m);
        for (float x : {-0.014f, 0.014f}) p.rod({x, l.y0 - 0.04f, bz}, {x * 2.f, l.y0 - 0.05f, bz + 0.2f}, 0.005f, m, 8);
    }
    sight(p, d, l);
    // Sling swivels.
    p.box({0, l.y0 - 0.055f, l.recBack - d.stock * 0.8f}, {0.01f, 0.015f, 0.01f}, m);
    return p.build(gunModelName(kind, tier) + "/Body");
}

// Works out the design and layout afresh; both depend only on their arguments, so the magazine
// fits the body built in a separate call.
std::shared_ptr<Mesh> buildMag(GunKind kind, int tier) {
    const Design d = design(kind, tier);
    PartList p;
    magazine(p, d, layout(d));
    return p.build(gunModelName(kind, tier) + "/Magazine");
}

std::shared_ptr<Mesh> buildBolt(GunKind kind, int tier) {
    PartList p;
    bolt(p, design(kind, tier));
    return p.build(gunModelName(kind, tier) + "/Bolt");
}

// Uses only layout values that are the same for each tier, giving (0.018, 0.057, -0.03) for
// bolt-action guns and (0.03, 0.053, 0.03) for the others. gunClip depends on this: if the
// receiver's length came in here, the clips made for tier 1 would pull the bolts of other tiers
// out of place.
Vec3 boltPosition(const Design& d, const Layout& l) {
    return d.boltAction ? Vec3{0.018f, l.y0 + 0.012f, l.recBack + 0.05f} : Vec3{0.03f, l.y0 + 0.008f, l.recBack + 0.11f};
}

// Guards gMeshes, and is held while a mesh is being built.
std::mutex gMutex;
std::map<std::string, std::shared_ptr<Mesh>, std::less<>> gMeshes;

// Building under the lock means that two threads asking for the same key get one mesh, built once.
// It also means that make must not call cached() itself, since std::mutex cannot be locked twice
// by one thread. If make throws, nothing is stored and the next call tries again.
std::shared_ptr<Mesh> cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    std::lock_guard lock(gMutex);
    auto it = gMeshes.find(key);
    if (it != gMeshes.end()) return it->second;
    auto m = make();
    gMeshes.emplace(key, m);
    return m;
}

void addMesh(GameObject* g, std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) {
    g->addComponent<MeshFilter>(std::move(m));
    g->addComponent<MeshRenderer>(std::move(mat));
}

}  // namespace

// Clamps the tier, so 0 gives "Sniper1". The result names the root object and is also the first
// half of the mesh keys.
std::string gunModelName(GunKind kind, int tier) {
    return std::string(kind == GunKind::Sniper ? "Sniper" : "Assault") + std::to_string(std::clamp(tier, 1, kGunTiers));
}

// The tier is clamped before the key is made, so out-of-range tiers share the entry of the nearest
// real one. Part names are case-sensitive; an unknown one returns null and stores nothing.
std::shared_ptr<Mesh> gunPartMesh(GunKind kind, int tier, std::string_view part) {
    tier = std::clamp(tier, 1, kGunTiers);
    std::string key = gunModelName(kind, tier) + "/" + std::string(part);
    if (part == "Body") return cached(key, [&] { return buildBody(kind, tier); });
    if (part == "Bolt") return cached(key, [&] { return buildBolt(kind, tier); });
    if (part == "Magazine") return cached(key, [&] { return buildMag(kind, tier); });
    return nullptr;
}

// The point is in the space of the "Model" object, at the front of any brake or suppressor: (0,
// 0.05, 0.70) for sniper tier 1.
Vec3 gunMuzzle(GunKind kind, int tier) {
    Design d = design(kind, std::clamp(tier, 1, kGunTiers));
    Layout l = layout(d);
    return {0, l.y0 + 0.005f, l.barrelEnd};
}

// One material, made on the first call, serves all the guns, the launcher and the rocket, so a
// change to it shows on all of them.
std::shared_ptr<Material> gunMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::create(Color::white());
        mat->name = "gun";
        mat->setTexture(textures::metal(0.f, 3));
        return mat;
    }();
    return m;
}

// The gun hangs under an extra "Model" object that the clips move, which leaves the root's own
// transform to the caller. Clip paths start below the root, so an animation has to be played
// relative to it.
GameObject* buildGunModel(Engine& engine, GameObject* parent, GunKind kind, int tier) {
    tier = std::clamp(tier, 1, kGunTiers);
    const Design d = design(kind, tier);
    const Layout l = layout(d);
    GameObject* root = engine.createObject(gunModelName(kind, tier), parent);
    GameObject* model = engine.createObject("Model", root);
    addMesh(engine.createObject("Body", model), gunPartMesh(kind, tier, "Body"), gunMaterial());
    GameObject* b = engine.createObject("Bolt", model);
    // The same position is the rest key in gunClip; if the two differed, the bolt would jump when
    // a clip starts.
    b->transform().setLocalPosition(boltPosition(d, l));
    addMesh(b, gunPartMesh(kind, tier, "Bolt"), gunMaterial());
    addMesh(engine.createObject("Magazine", model), gunPartMesh(kind, tier, "Magazine"), gunMaterial());
    // Sits under "Model", so the muzzle and the shell point follow the recoil and the tilt of the
    // clips.
    engine.createObject("MuzzlePoint", model)->transform().setLocalPosition(gunMuzzle(kind, tier));
    GameObject* shell = engine.createObject("ShellSpawn", model);
    // Level with the middle of the ejection port along z: -0.08 + 0.22 * 0.45 = 0.019 for sniper
    // tier 1.
    shell->transform().setLocalPosition({0.03f, l.y0 + 0.01f, l.recBack + d.receiver * 0.45f});
    shell->transform().setLocalRotation(Quat::euler(0, 90, 0));  // cases fly out to the right
    return root;
}

// Makes each clip on first request and then returns the same one, so a change to a returned clip
// reaches all guns of that kind. Unknown names give null.
ClipPtr gunClip(GunKind kind, std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, ClipPtr, std::less<>> clips;
    std::lock_guard lock(mutex);
    // The kind belongs in the key because the recoil and the bolt's rest position differ between
    // snipers and assault rifles.
    std::string key = std::string(kind == GunKind::Sniper ? "Sniper/" : "Assault/") + std::string(name);
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    // Every tier of a kind keeps its bolt at the same rest place (the receivers share their
    // back end), so one set of clips serves the five guns of the kind.
    const Design d = design(kind, 1);
    const Vec3 boltRest = boltPosition(d, layout(d));
    auto c = std::make_shared<AnimationClip>(std::string(name), name == "Idle" ? WrapMode::Loop : WrapMode::Once);
    if (name == "Idle") {
        c->addEulerKey("Model", 0.f, {0, 0, 0});
        c->addEulerKey("Model", 1.5f, {0.6f, 0.3f, 0});
        // Equal to the first key, so the loop restarts without a jump.
        c->addEulerKey("Model", 3.f, {0, 0, 0});
    } else if (name == "Shoot") {
        // A sniper kicks back 0.06 and tips by 9 degrees, an assault rifle 0.025 and 3. The push
        // peaks at 0.04 and is over at 0.25, slightly ahead of the tilt, which peaks at 0.05 and
        // ends at 0.3.
        float back = kind == GunKind::Sniper ? 0.06f : 0.025f, rise = kind == GunKind::Sniper ? -9.f : -3.f;
        c->addPositionKey("Model", 0.f, {0, 0, 0});
        c->addPositionKey("Model", 0.04f, {0, 0.01f, -back});
        c->addPositionKey("Model", 0.25f, {0, 0, 0});
        c->addEulerKey("Model", 0.f, {0, 0, 0});
        c->addEulerKey("Model", 0.05f, {rise, 0, 0});
        c->addEulerKey("Model", 0.3f, {0, 0, 0});
        // Only the assault rifles cycle the bolt as they fire; for snipers the separate "Bolt"
        // clip does it after the shot.
        if (kind == GunKind::Assault) {
            c->addPositionKey("Model/Bolt", 0.f, boltRest);
            c->addPositionKey("Model/Bolt", 0.03f, boltRest + Vec3{0, 0, -0.06f});
            c->addPositionKey("Model/Bolt", 0.08f, boltRest);
        }
    } else if (name == "Bolt") {
        // Lift, pull back, push home, lock down; the case leaves at about a third.
        c->addEulerKey("Model/Bolt", 0.f, {0, 0, 0});
        c->addEulerKey("Model/Bolt", 0.12f, {0, 0, 70});
        // Repeats the lifted angle to hold the handle up while the bolt travels. Without this key
        // it would already be turning down from 0.12 on, with the bolt still sliding.
        c->addEulerKey("Model/Bolt", 0.42f, {0, 0, 70});
        c->addEulerKey("Model/Bolt", 0.55f, {0, 0, 0});
        c->addPositionKey("Model/Bolt", 0.f, boltRest);
        // Holds the bolt at rest until the handle is fully up at 0.12; without it the bolt would
        // slide back during the lift.
        c->addPositionKey("Model/Bolt", 0.12f, boltRest);
        c->addPositionKey("Model/Bolt", 0.26f, boltRest + Vec3{0, 0, -0.09f});
        c->addPositionKey("Model/Bolt", 0.42f, boltRest);
        c->addEulerKey("Model", 0.f, {0, 0, 0});
        c->addEulerKey("Model", 0.2f, {2, 0, -12});
        c->addEulerKey("Model", 0.6f, {0, 0, 0});
    } else if (name == "Reload") {
        // Tilt the rifle, drop the magazine out, bring a fresh one up.
        c->addEulerKey("Model", 0.f, {0, 0, 0});
        c->addEulerKey("Model", 0.3f, {-8, 10, -25});
        // Holds the tilt from 0.3 to 1.5, which encloses the magazine's whole movement from 0.35
        // to 1.35.
        c->addEulerKey("Model", 1.5f, {-8, 10, -25});
        c->addEulerKey("Model", 1.9f, {0, 0, 0});
        c->addPositionKey("Model/Magazine", 0.f, {0, 0, 0});
        // Keeps the magazine seated until the tilt is complete.
        c->addPositionKey("Model/Magazine", 0.35f, {0, 0, 0});
        c->addPositionKey("Model/Magazine", 0.6f, {0, -0.35f, 0.02f});
        // One object plays both magazines: the old one has dropped to its lowest at 0.6, and the
        // climb from there stands for the new one.
        c->addPositionKey("Model/Magazine", 1.0f, {0, -0.25f, 0.0f});
        c->addPositionKey("Model/Magazine", 1.35f, {0, 0, 0});
    } else {
        // Leaves before the clip is stored, so an unknown name never takes a place in the map.
        return nullptr;
    }
    clips.emplace(key, c);
    return c;
}

// --- the rocket launcher ---

std::shared_ptr<Mesh> rocketMesh() {
    // The rocket's origin is at its tail and the nose ends at z = 0.72. Each section starts where
    // the previous one stops (0.4, 0.48, 0.56), so a change of one length has to be carried
    // through the rest.
    return cached("Rocket", [] {
        PartList p;
        const Color olive{0.30f, 0.34f, 0.22f}, dark{0.12f, 0.12f, 0.12f};
        p.cylinderZ({0, 0, 0.2f}, 0.02f, 0.4f, dark, 12);  // motor
        // Each plate passes through the axis and shows on both sides, so four plates at 45-degree
        // steps make eight fins.
        for (int i = 0; i < 4; ++i)
            p.box({0, 0, 0.04f}, {0.002f, 0.1f, 0.07f}, dark, Quat::euler(0, 0, 45.f * static_cast<float>(i)));  // fins
        p.taper({0, 0, 0.4f}, {0, 0, 0.48f}, 0.02f, 0.045f, olive, 16);
        p.cylinderZ({0, 0, 0.52f}, 0.045f, 0.08f, olive, 16);
        p.taper({0, 0, 0.56f}, {0, 0, 0.72f}, 0.045f, 0.006f, olive, 16);
        return p.build("Rocket");
    });
}

// The origin lies inside the tube, close to the grip, rather than at one end.
std::shared_ptr<Mesh> rocketLauncherMesh() {
    return cached("RocketLauncher", [] {
        PartList p;
        const Color tube{0.28f, 0.31f, 0.22f}, wood{0.42f, 0.26f, 0.13f}, dark{0.1f, 0.1f, 0.1f};
        // The tube from -0.45 to +0.5 with a flared blast cone behind.
        p.cylinderZ({0, 0, 0.02f}, 0.032f, 0.95f, tube, 16);
        p.taper({0, 0, -0.45f}, {0, 0, -0.6f}, 0.033f, 0.06f, dark, 16);
        p.cylinderZ({0, 0, -0.28f}, 0.04f, 0.22f, wood, 16);  // heat shields
        p.cylinderZ({0, 0, 0.12f}, 0.038f, 0.16f, wood, 16);
        p.box({0, -0.08f, -0.02f}, {0.03f, 0.1f, 0.04f}, dark, Quat::euler(-15, 0, 0));  // grip
        p.box({0, -0.08f, 0.18f}, {0.03f, 0.09f, 0.04f}, dark, Quat::euler(-15, 0, 0));
        p.box({0.04f, 0.05f, 0.05f}, {0.025f, 0.05f, 0.1f}, dark);  // optic
        p.cylinderZ({0.04f, 0.07f, 0.05f}, 0.012f, 0.12f, dark, 12);
        return p.build("RocketLauncher/Body");
    });
}

// The rocket is an object of its own, so it can be hidden or moved without touching the tube.
// There is no "Model" level here, so the paths used by the gun clips do not fit this model.
GameObject* buildRocketLauncherModel(Engine& engine, GameObject* parent) {
    GameObject* root = engine.createObject("RocketLauncher", parent);
    addMesh(engine.createObject("Body", root), rocketLauncherMesh(), gunMaterial());
    GameObject* rocket = engine.createObject("Rocket", root);
    rocket->transform().setLocalPosition({0, 0, 0.42f});
    addMesh(rocket, rocketMesh(), gunMaterial());
    // Just ahead of the tube's front end, which is at 0.02 + 0.475 = 0.495.
    engine.createObject("MuzzlePoint", root)->transform().setLocalPosition({0, 0, 0.52f});
    return root;
}

}  // namespace mk::game
