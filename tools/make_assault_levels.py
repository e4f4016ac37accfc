#!/usr/bin/env python3
"""Writes the Assault campaign's level files from one mission table.

    tools/make_assault_levels.py        # writes content/templates/levels/Assault01..36.json
                                         # and content/templates/AssaultLevels.json

Each mission: the counts its briefing gives (idle soldiers, standing shooters, shooters that
glide into a firing position behind cover, walking shooters, walkers, rocket launchers, cars),
a ground (one of AssaultGround's layouts, its seed and the post's distance), and the waves the
wave handler releases. Enemy fire grows through the chapters: rifles scatter less and fire
faster, the post stands further out, the waves come sooner, and the time limit is what a quick
player needs, so the stars tell a fast clear from a slow one.
"""

import os
import random

from level_content import write_campaign

# mission: (idle, shooters, hiding (of the shooters), walkShooters, walkers, rockets, cars, layout)
# A layout is one of AssaultGround's, or a place of the Sniper campaign (Battlefield) where it
# fits the close fight: "fields" (the farmland, fought over in the open strip between the crops
# and the farm buildings). Read from the briefings: "shooters", "shooting", "attacking" soldiers shoot from where they
# stand, a share of them from firing positions they glide into; "idle shooting" ones all stand;
# "idle" soldiers (not shooting) stand guard; "walking" ones patrol.
MISSIONS = {
    1: (4, 0, 0, 0, 2, 0, 0, "compound"),
    2: (0, 2, 2, 3, 0, 0, 0, "hillside"),
    3: (1, 3, 0, 0, 0, 0, 0, "checkpoint"),
    4: (2, 0, 0, 1, 0, 1, 1, "streets"),
    5: (5, 0, 0, 1, 0, 1, 1, "compound"),
    6: (0, 5, 0, 2, 0, 1, 0, "hillside"),
    7: (0, 3, 1, 0, 0, 1, 2, "checkpoint"),
    8: (0, 3, 0, 1, 0, 0, 1, "streets"),
    9: (0, 3, 0, 1, 0, 0, 1, "compound"),
    10: (0, 4, 0, 0, 0, 1, 1, "checkpoint"),
    11: (1, 7, 2, 0, 0, 1, 0, "hillside"),
    12: (0, 4, 1, 0, 0, 2, 1, "streets"),
    13: (0, 11, 4, 1, 0, 2, 1, "compound"),
    14: (0, 14, 5, 0, 0, 1, 0, "hillside"),
    15: (0, 7, 2, 0, 0, 2, 1, "checkpoint"),
    16: (0, 5, 0, 1, 0, 0, 2, "streets"),
    17: (0, 6, 2, 1, 0, 0, 2, "compound"),
    18: (2, 2, 1, 0, 0, 2, 2, "checkpoint"),
    19: (2, 9, 3, 0, 0, 2, 0, "hillside"),
    20: (0, 14, 5, 1, 0, 4, 1, "compound"),
    21: (0, 8, 3, 2, 0, 2, 2, "streets"),
    22: (2, 6, 2, 0, 0, 2, 3, "checkpoint"),
    23: (0, 14, 5, 2, 0, 4, 0, "compound"),
    24: (0, 7, 3, 0, 0, 3, 3, "streets"),
    25: (0, 12, 4, 0, 0, 0, 3, "hillside"),
    26: (0, 15, 5, 2, 0, 0, 1, "checkpoint"),
    27: (0, 14, 5, 0, 0, 3, 1, "hillside"),
    28: (0, 12, 0, 2, 0, 3, 1, "streets"),
    29: (0, 9, 3, 3, 0, 0, 3, "compound"),
    30: (0, 5, 0, 2, 0, 0, 2, "checkpoint"),
    31: (2, 10, 0, 0, 0, 4, 0, "hillside"),
    32: (0, 6, 0, 2, 0, 0, 2, "streets"),
    33: (0, 14, 0, 2, 0, 0, 0, "fields"),
    34: (0, 9, 0, 2, 0, 0, 1, "checkpoint"),
    35: (0, 7, 0, 1, 0, 0, 1, "hillside"),
    36: (2, 11, 0, 0, 0, 3, 0, "streets"),
}

LOOKS = ["woodland", "desert", "urban", "militia"]

# Open ground of each layout where soldiers can stand in the post's view: (x0, x1, z0, z1)
# boxes to keep out of (the props and a margin), and the area to pick from.
AREA = {
    "compound": (-28, 28, -6, 22),
    "streets": (-11, 11, -8, 40),
    "checkpoint": (-20, 20, -10, 30),
    "hillside": (-30, 30, -6, 40),
    "fields": (-13, 11, -28, 34),
}
KEEP_OUT = {
    "fields": [(-62, -16, -42, -2), (12, 58, -10, -6)],
    "compound": [(-16, -8, -4.5, 0.5), (8, 16, -4.5, 0.5), (-4, 4, 10, 14.5), (-27, -19, 5.5, 11),
                 (17, 24, 11.5, 17), (24, 29.5, 2, 7.5), (27, 35, -14, -6)],
    "streets": [(-8, 0, -6.5, -1.5), (2, 10, 7.5, 12.5), (-10, -2, 19.5, 24.5), (4, 10, 26, 34),
                (7, 13, -13, -7), (-13, -9, 6, 10), (9, 13, 34, 38)],
    "checkpoint": [(-8, -5, -26, 46), (5, 8, -26, 46), (-19, -7, -2, 10), (9, 17, 14, 22), (5, 13, -8.5, -3.5),
                   (-12, -4, 13.5, 18.5), (3, 11, 27.5, 32.5), (-19, -13, 19.5, 25), (14, 18, 0, 4)],
    "hillside": [(-29, -23, 5, 11), (23, 29, -1, 5), (-3, 3, 44, 50), (-32, -28, 28, 32), (26, 30, 24, 28),
                 (-8, -4, 26, 30), (10, 14, 6, 10), (-20, -16, -2, 2), (16, 20, 10, 14), (-4, 0, 36, 40),
                 (12, 20, 30, 38), (-26, -18, 44, 52), (-12, -4, 9.5, 14.5), (5, 13, 21.5, 26.5),
                 (-17, -10, 27.5, 33)],
}
# Tall things (buildings, towers, the yard's side walls, ruins) that hide a soldier from the
# post: no soldier stands where the line from the post to him crosses one. (x0, x1, z0, z1)
TALL = {
    "fields": [(-34, -18, 14, 30), (12, 36, 20, 40), (-43, -37, 37, 43), (41, 47, -33, -27)],
    "compound": [(-30, -14, 26, 38), (14, 30, 26, 38), (28, 34, -13, -7), (-34, -28, 35, 41), (-36, -34, -14, 42),
                 (34, 36, -14, 42)],
    "streets": [(-27, -15, -8, 70), (15, 27, -8, 70)],
    "checkpoint": [(-18, -8, -1, 9), (10, 16, 15, 21), (-34, -18, 33, 47)],
    "hillside": [(10, 22, 28, 40), (-28, -16, 42, 54), (-29, -23, 5, 11), (23, 29, -1, 5), (-3, 3, 44, 50)],
}
# Cover a hiding soldier glides behind: (post x, post z) just north of a low prop (sandbags,
# barriers, crates, rocks), so he shows over it to the post.
COVER = {
    "fields": [(14, -5.5), (21, -5.5), (28, -5.5)],
    "compound": [(-12, 0.5), (12, 0.5), (0, 14.5), (-24, 10.5), (20, 16.5), (-9, -11.5), (9, -11.5)],
    "streets": [(-4, -1.5), (6, 12.5), (-6, 24.5), (7, 33.5), (10, -7.5)],
    "checkpoint": [(-3, 2.5), (3, 2.5), (9, -3.5), (-8, 18.5), (7, 32.5), (-16, 24.5), (16, 4.5)],
    "hillside": [(-8, 14.5), (9, 26.5), (-14, 32.5), (12, 10.5), (-6, 30.5), (18, 14.5)],
}
SLOPE = 0.22
SNIPER_PLACES = {"fields"}  # built by Battlefield


def ramp(layout, z):
    if layout != "hillside":
        return 0.0
    return min(max((z + 10.0) * SLOPE, 0.0), 16.0)


def crosses(box, a, b):
    """Whether the segment a-b (x, z) passes through the box (x0, x1, z0, z1)."""
    x0, x1, z0, z1 = box
    t0, t1 = 0.0, 1.0
    for p, d, lo, hi in ((a[0], b[0] - a[0], x0, x1), (a[1], b[1] - a[1], z0, z1)):
        if abs(d) < 1e-9:
            if p < lo or p > hi:
                return False
            continue
        u, v = (lo - p) / d, (hi - p) / d
        t0, t1 = max(t0, min(u, v)), min(t1, max(u, v))
        if t0 > t1:
            return False
    return True


def clear(layout, x, z, taken, post=None, room=3.2):
    for (x0, x1, z0, z1) in KEEP_OUT[layout] + TALL[layout]:
        if x0 - 1 <= x <= x1 + 1 and z0 - 1 <= z <= z1 + 1:
            return False
    if post is not None and any(crosses(t, (0, -post), (x, z)) for t in TALL[layout]):
        return False
    return all((x - a) ** 2 + (z - b) ** 2 >= room * room for (a, b) in taken)


def spot(layout, rng, taken, post):
    x0, x1, z0, z1 = AREA[layout]
    for _ in range(4000):
        x, z = round(rng.uniform(x0, x1), 1), round(rng.uniform(z0, z1), 1)
        if clear(layout, x, z, taken, post):
            taken.append((x, z))
            return x, z
    raise RuntimeError("no room on %s" % layout)


def chapter(n):
    return (n - 1) // 12


def tuning(n):
    """Enemy fire, post distance and wave timing by mission: harder through the chapters."""
    c, i = chapter(n), (n - 1) % 12
    spread = [3.0, 2.2, 1.6][c] - 0.03 * i          # rifle scatter (hundredths of a radian)
    fire_rate = [0.55, 0.45, 0.35][c]                 # seconds (shots at least twice that apart)
    post = [50, 65, 80][c] + 2 * i                   # metres from the post to the fight
    waits = [(14, 30, 46), (12, 26, 40), (10, 22, 34)][c]
    return spread, fire_rate, post, waits


def soldier(name, template, pos, yaw, state, look, seed, target=None, extra=None, rifle=None):
    o = {"template": template, "name": name,
         "transform": {"position": [pos[0], round(pos[1], 2), pos[2]], "rotation": [0, yaw, 0]},
         "overrides": {".": {"Enemy": {"state": state, "RunPose": "Run", "Speed": 3},
                             "EnemyModel": {"look": look, "seed": seed}}}}
    if target is not None:
        o["overrides"]["."]["Enemy"]["targetPosition"] = list(target)
    if extra:
        o["overrides"]["."]["Enemy"].update(extra)
    if rifle:
        o["overrides"].update(rifle)
    return o


def build(n):
    idle, shooters, hiding, walk_shooters, walkers, rockets, cars, layout = MISSIONS[n]
    rng = random.Random(1000 + n)
    spread, fire_rate, post, waits = tuning(n)
    if cars >= 2:
        post = max(post, 62 + 10 * cars)
    taken = []
    enemies, posts, routes = [], [], []
    face = 180  # toward the post
    # Every gun telegraphs: a red glint at the muzzle for its wind-up before the first round.
    rifle_wind, rocket_wind = [1.2, 1.0, 0.8][chapter(n)], [2.8, 2.6, 2.2][chapter(n)]
    rifle = {"WeaponLauncher": {"Spread": round(spread, 2), "FireRate": fire_rate}}
    rifle_on = {"Rifle": dict(rifle, WeaponController={"enabled": True, "WindUp": rifle_wind})}
    rifle_off = {"Rifle": dict(rifle, WeaponController={"WindUp": rifle_wind})}
    # Unguided rockets: a third or so strike at the start of the campaign, more by its end.
    rocket_fire = {"Launcher": {"WeaponLauncher": {"Missile": "bullets/AssaultRocket", "Spread": [6.0, 5.4, 4.8][chapter(n)],
                                                   "FireRate": [3.5, 3.2, 2.8][chapter(n)]},
                                "WeaponController": {"WindUp": rocket_wind}}}
    k = 0

    def look():
        return LOOKS[(n + len(enemies)) % 4]

    def y(z):
        return ramp(layout, z) + 0.1

    for i in range(idle):
        x, z = spot(layout, rng, taken, post)
        enemies.append(("idle", soldier("Idle%d" % (i + 1), "Soldier", (x, y(z), z), face, 1, look(), 100 * n + len(enemies),
                                        target=(x, 0, -post))))
    standing = shooters - hiding
    for i in range(standing):
        x, z = spot(layout, rng, taken, post)
        enemies.append(("shooter", soldier("Shooter%d" % (i + 1), "Soldier", (x, y(z), z), face, 1, look(),
                                           100 * n + len(enemies), target=(x, 0, -post), rifle=rifle_on)))
    cover = [c for c in COVER[layout] if not any(crosses(t, (0, -post), c) for t in TALL[layout])]
    rng.shuffle(cover)
    for i in range(hiding + rockets):
        is_rocket = i >= hiding
        px, pz = cover[i % len(cover)]
        if i >= len(cover):  # more than the layout's cover: beside it
            px += 2.5 * (1 if i % 2 else -1)
        name = ("Rocket%d" % (i - hiding + 1)) if is_rocket else ("Hider%d" % (i + 1))
        posts.append({"name": name, "transform": {"position": [px, round(ramp(layout, pz) + 0.5, 2), pz]}})
        # He starts a few metres off, on open ground, and glides in.
        starts = [(px + dx, pz + dz) for dx, dz in ((-4, 5), (4, 5), (0, 5), (-5, 0), (5, 0), (-4, -5), (4, -5))]
        rng.shuffle(starts)
        sx, sz = next(((x, z) for x, z in starts if clear(layout, x, z, [])), (px, pz + 5))
        taken.append((px, pz))
        if is_rocket:
            o = soldier(name, "soldiers/RocketSoldier", (sx, y(sz), sz), face, 3, look(), 100 * n + len(enemies),
                        extra={"HideShoot": "Walk"}, rifle=rocket_fire)
        else:
            o = soldier(name, "Soldier", (sx, y(sz), sz), face, 3, look(), 100 * n + len(enemies),
                        extra={"HideShoot": "Walk"}, rifle=rifle_off)
        o["components"] = {"FiringPost": {"post": name}}
        enemies.append(("rocket" if is_rocket else "hider", o))
    for i in range(walk_shooters):
        x, z = spot(layout, rng, taken, post)
        tx, tz = x + rng.choice([-6, 6]), z + 6.5
        taken.append((tx, tz))
        o = soldier("Walker%d" % (i + 1), "soldiers/WalkingShooter", (x, y(z), z), face, 2, look(), 100 * n + len(enemies),
                    target=(tx, 0, tz), extra={"Speed": 0.35, "WalkShoot": "Walk"},
                    rifle=rifle_off)
        enemies.append(("walkShooter", o))
    for i in range(walkers):
        x, z = spot(layout, rng, taken, post)
        tx, tz = x + rng.choice([-8, 8]), z + 8.5
        taken.append((tx, tz))
        o = soldier("Patrol%d" % (i + 1), "Soldier", (x, y(z), z), face, 0, look(), 100 * n + len(enemies),
                    target=(tx, 0, tz), extra={"RunPose": "Walk", "Speed": 1.4})
        enemies.append(("walker", o))
    for i in range(cars):
        z0 = -18 - 10 * i
        z1 = z0 - 6
        w = 30 - 4 * i
        route = "CarRoute%d" % (i + 1)
        wps = [(-w, z0), (w, z0), (w, z1), (-w, z1)]
        routes.append({"name": route, "children": [
            {"name": "WP%d" % (j + 1), "transform": {"position": [x, round(ramp(layout, z) + 0.15, 2), z]},
             "components": {"BoxCollider": {"isTrigger": True, "size": [5, 3, 5]}}} for j, (x, z) in enumerate(wps)]})
        start_x = -w + 12 if i % 2 == 0 else w - 12
        o = {"template": "vehicles/Car", "name": "Car%d" % (i + 1),
             "transform": {"position": [start_x, round(ramp(layout, z0) + 0.15, 2), z0],
                           "rotation": [0, 90 if i % 2 == 0 else 270, 0]},
             "overrides": {".": {"AiS": {"waypoints": [
                 "/Levels/Level %d/Routes/%s/WP%d" % (n, route, j + 1) for j in ([1, 2, 3, 0] if i % 2 == 0 else [3, 0, 1, 2])]}}}}
        o["overrides"]["."]["AiS"]["speedLimit"] = [5, 6, 7][chapter(n)]
        enemies.append(("car", o))

    # Waves: the first few are on the field from the start; the rest come in up to three groups
    # (mission 1's third group would end the practice at once, so it has two).
    total = len(enemies)
    order = list(range(total))
    rng.shuffle(order)
    # Keep the placed enemies varied and the heavy ones (rockets, cars) for later.
    order.sort(key=lambda j: {"rocket": 2, "car": 1}.get(enemies[j][0], 0) + rng.random())
    groups_n = 2 if n == 1 or total <= 5 else 3
    first = max(2, total // (groups_n + 1))
    placed = order[:first]
    rest = order[first:]
    groups = [rest[g::groups_n] for g in range(groups_n)] if rest else []
    groups = [g for g in groups if g]
    for g in groups:
        for j in g:
            enemies[j][1]["active"] = False
    wave = {"Wave1Object": "hud/WaveBanner1", "Wave2Object": "hud/WaveBanner2", "Wave3Object": "hud/WaveBanner3"}
    # A big mission spaces its later waves out, so the field never holds more than a quick
    # player can answer.
    stretch = max(1.0, total / 12.0)
    waits = (waits[0], round(waits[1] * stretch), round(waits[2] * stretch))
    for gi, g in enumerate(groups):
        wave["WaitTimeGroup%d" % (gi + 1)] = waits[gi]
        wave["EnemiesGroup%d" % (gi + 1)] = ["Enemies/" + enemies[j][1]["name"] for j in sorted(g)]
    last = waits[len(groups) - 1] if groups else 0
    level_time = int(5 * round((last + [5.5, 5.0, 4.5][chapter(n)] * total + [45, 40, 35][chapter(n)]) / 5))

    kinds = {}
    for kind, _ in enemies:
        kinds[kind] = kinds.get(kind, 0) + 1
    note = ("Assault %d on the %s (post %d m south of the fight): %s; %d wave%s after the first enemies."
            % (n, layout, post, ", ".join("%d %s" % (v, k) for k, v in sorted(kinds.items())), len(groups),
               "" if len(groups) == 1 else "s"))
    children = [
        {"name": "World", "components": {
            ("Battlefield" if layout in SNIPER_PLACES else "AssaultGround"): {
                ("kind" if layout in SNIPER_PLACES else "layout"): layout, "seed": n, "post": post,
                "wind": [round(0.1 + 0.02 * n, 2), 0, 0.05]}}},
        {"name": "PlayerSpawningPoint", "_note": "moved onto the post by the ground",
         "transform": {"position": [0, 10, -post], "rotation": [0, 0, 0]}},
    ]
    if posts:
        children.append({"name": "Posts", "_note": "firing positions the hiding soldiers glide into", "children": posts})
    if routes:
        children.append({"name": "Routes", "_note": "the cars' waypoint loops, kept apart", "children": routes})
    children.append({"name": "Enemies", "children": [o for _, o in enemies]})
    if groups:
        children.append({"name": "Waves", "components": {"WaveHandler": wave}})
    return {"name": "Assault%02d" % n, "tag": "EnemiesGroup", "_note": note,
            "components": {"Level": {"LevelTime": level_time}}, "children": children}


def main():
    write_campaign("Assault", build,
                   "The Assault missions, each a level object tagged EnemiesGroup (the active one is the enemy group); "
                   "written by tools/make_assault_levels.py.")


if __name__ == "__main__":
    main()
