#!/usr/bin/env python3
"""Writes the 36 Sniper missions (content/templates/levels/SniperNN.json) and the mission
scene's level list (content/templates/SniperLevels.json) from the table below.

Each mission names its ground (a Battlefield kind), its post distance, wind and movement, and
its waves: wave 1 is on the field from the start (banner 1), waves 2 and 3 are the wave
handler's groups 1 and 2 (banners 2 and 3), a fourth wave is its group 3 (no banner). Every
wave lists its soldiers (idle, patrolling or escaping), cars and tanks. Placement is seeded by
the mission number, so the same table always writes the same files. Run it from the repository
root after changing the table: python3 tools/make_sniper_levels.py
"""
import json
import math
import os
import random

from level_content import LEVELS, ROOT, write_campaign

# A wave: dict(idle=, patrol=, escape=, cars=, tanks=, crewed=) — crewed tanks carry their
# commander in the hatch (the one-shot kill); the others take six hits.
def W(idle=0, patrol=0, escape=0, cars=0, tanks=0, crewed=False):
    return dict(idle=idle, patrol=patrol, escape=escape, cars=cars, tanks=tanks, crewed=crewed)

# mission: (ground, reading of the briefing, [waves])
MISSIONS = {
    1: ("base", "5 guards on the base, 3 standing and 2 patrolling.", [W(idle=3, patrol=2)]),
    2: ("fields", "5 soldiers hidden in the farmland; two creep into firing positions, one shoots as he walks.",
        [W(idle=4, patrol=1)]),
    3: ("base", "The artillery is a tank driving the base's road; its crew of 3 and 3 escorts are on foot "
        "(a rocket launcher among them).", [W(idle=3, patrol=3, tanks=1)]),
    4: ("base", "2 soldiers walking their beat.", [W(patrol=2)]),
    5: ("bank", "3 robbers running from the bank along the main street.", [W(escape=3)]),
    6: ("bridge", "2 cars driving across the bridge toward the post; each driver is the kill.", [W(cars=2)]),
    7: ("base", "3 waves, each of 3 guards: a car in the first, a car and a tank in the second, a tank in the third.",
        [W(idle=2, patrol=1, cars=1), W(patrol=2, idle=1, cars=1, tanks=1), W(patrol=3, tanks=1)]),
    8: ("forest", "11 soldiers hidden in the woods (standing still), a tank and a car on the tracks.",
        [W(idle=9, patrol=2, cars=1, tanks=1)]),
    9: ("bridge", "4 guards at the bridge and 1 car crossing it.", [W(idle=2, patrol=2, cars=1)]),
    10: ("city", "4 guards at the crossroads; the ammo artillery is a tank, the soldiers in the car are its driver.",
         [W(idle=2, patrol=2, cars=1, tanks=1)]),
    11: ("base", "The raiding battalion: 12 soldiers running out in 2 waves of 6.", [W(idle=2, escape=4), W(escape=6)]),
    12: ("tunnels", "3 tanks crossing between the tunnel mouths, each with its commander in the hatch: the enemies on them.",
         [W(tanks=3, crewed=True)]),
    13: ("bridge", "2 cars driving across the bridge; each driver is the kill.", [W(cars=2)]),
    14: ("city", "8 guards on the crossroads and 2 cars passing through it.", [W(idle=4, patrol=4, cars=2)]),
    15: ("bridge", "8 cars on the bridge road, 4 in each direction.", [W(cars=8)]),
    16: ("jail", "9 prisoners running out of the prison yard.", [W(escape=9)]),
    17: ("tunnels", "2 waves: a car first, then a tank out of the tunnels.", [W(cars=1), W(tanks=1)]),
    18: ("whitehouse", "9 terrorists running up the lawn to the white house.", [W(escape=9)]),
    19: ("bridge", "9 terrorists in 3 waves of 3, running over the bridge.", [W(escape=3), W(escape=3), W(escape=3)]),
    20: ("forest", "12 soldiers spread in the hideout and 2 tanks on its tracks.", [W(idle=8, patrol=4, tanks=2)]),
    21: ("base", "12 soldiers, 3 cars and 3 tanks leaving the hideout at once.", [W(idle=5, patrol=4, escape=3, cars=3, tanks=3)]),
    22: ("city", "No soldiers on foot: wave 1 is 1 car and 2 tanks, wave 2 is 2 more tanks.", [W(cars=1, tanks=2), W(tanks=2)]),
    23: ("base", "20 soldiers in 2 waves of 10.", [W(idle=4, patrol=4, escape=2), W(patrol=4, escape=6)]),
    24: ("tunnels", "3 strong waves: 5 soldiers and a car, then 5 and a tank, then 5 and a tank.",
         [W(idle=3, patrol=2, cars=1), W(patrol=3, escape=2, tanks=1), W(patrol=2, escape=3, tanks=1)]),
    25: ("tunnels", "3 strong waves: 6 soldiers and a car, then 6 with a car and a tank, then 6 with 2 tanks.",
         [W(idle=3, patrol=3, cars=1), W(patrol=3, escape=3, cars=1, tanks=1), W(patrol=3, escape=3, tanks=2)]),
    26: ("bridge", "4 guards and 8 cars in 3 waves: the guards and 3 cars, then 3 cars, then 2.",
         [W(idle=2, patrol=2, cars=3), W(cars=3), W(cars=2)]),
    27: ("valley", "12 soldiers hidden in the valley and 2 tanks.", [W(idle=8, patrol=4, tanks=2)]),
    28: ("whitehouse", "20 robbers in 3 waves: 7, 7 and 6, running on the house.", [W(escape=5, patrol=2), W(escape=7), W(escape=6)]),
    29: ("rooftop", "10 soldiers crossing the bridge in 3 waves: 4, 3 and 3.", [W(escape=4), W(escape=3), W(escape=3)]),
    30: ("city", "4 guards and 12 cars in 4 waves of 3 cars (the 12 of the briefing; 3 cars at a time).",
         [W(idle=2, patrol=2, cars=3), W(cars=3), W(cars=3), W(cars=3)]),
    31: ("museum", "12 robbers running from the museum across the square.", [W(escape=12)]),
    32: ("city", "8 tanks and 3 cars moving through the crossroads.", [W(cars=3, tanks=8)]),
    33: ("river", "12 soldiers in 3 waves of 4, wading the ford to the far bank.", [W(escape=4), W(escape=4), W(escape=4)]),
    34: ("valley", "12 soldiers in 3 waves of 4; tanks: 2 in wave 1, 1 in wave 2, 1 in wave 3.",
         [W(idle=2, patrol=2, tanks=2), W(patrol=2, escape=2, tanks=1), W(patrol=2, escape=2, tanks=1)]),
    35: ("forest", "16 soldiers in 3 heavy waves (6, 5, 5) and 4 tanks: 2, 1 and 1.",
         [W(idle=3, patrol=3, tanks=2), W(patrol=3, escape=2, tanks=1), W(patrol=2, escape=3, tanks=1)]),
    36: ("fields", "4 tanks in the fields, each with its commander in the hatch: the soldiers in them.",
         [W(tanks=4, crewed=True)]),
}

# Open ground of each place, where soldiers stand and run: (x0, x1, z0, z1).
OPEN = {
    "base": [(-4, 4, -30, 50), (-22, -4, -18, -8), (4, 22, -18, -8), (-6, 6, 24, 44)],
    "fields": [(-70, 70, -3, 3), (-8, 8, -40, 40), (30, 60, 0, 20), (-60, -30, 0, 12)],
    "bridge": [(-3, 3, -60, -26), (-3, 3, 26, 60), (-40, 40, -34, -26), (-40, 40, 26, 34)],
    "river": [(-2, 2, -30, 40), (-60, 60, -22, -16), (-60, 60, 42, 48)],
    "city": [(-4, 4, -70, 70), (-14, 14, -4, 4)],
    "tunnels": [(-34, 34, -4, 4), (-30, 30, -12, -6), (-30, 30, 6, 12)],
    "whitehouse": [(-2.5, 2.5, -28, 18), (-40, 40, -26, -6), (-45, 45, 8, 20)],
    "valley": [(-60, 60, 6, 14), (-6, 6, -30, 40)],
    "forest": [(-60, 60, 8, 12), (-3, 3, -40, 70), (-18, 18, -8, 26), (-50, 50, -20, 6)],
    "bank": [(-70, 70, -4, 4), (-3, 3, -60, -6), (-10, 10, 5, 8)],
    "museum": [(-28, 28, -12, 10), (-70, 70, -20, -12)],
    "rooftop": [(-3, 3, -15, 90), (-70, 70, 5, 11)],
    "jail": [(-36, 36, -10, 18), (-3, 3, -60, -14)],
}
# Where escaping soldiers run to (their target), per place: a point far from the centre.
ESCAPE_TO = {
    "base": [(0, 50), (-20, -16), (20, -16)],
    "fields": [(-68, 2), (68, -2)],
    "bridge": [(0, 62), (0, -62)],
    "river": [(0, 48)],
    "city": [(0, 72), (72, 2), (-72, -2)],
    "tunnels": [(-38, 3), (38, -3)],
    "whitehouse": [(0, 20), (-12, 18), (12, 18)],
    "valley": [(-60, 12), (60, 8), (0, 36)],
    "forest": [(-60, 12), (60, 8), (0, 70)],
    "bank": [(-72, 3), (72, -3)],
    "museum": [(-70, -14), (70, -18)],
    "rooftop": [(0, 92)],
    "jail": [(0, -60), (-2, -55), (2, -58)],
}
# Vehicle loops of each place (x0, z0, x1, z1): WP1 (x0, z0), WP2 (x0, z1), WP3 (x1, z1), WP4 (x1, z0).
LOOPS = {
    "base": [(-3, -10, 3, 40), (-30, -20, 30, -50), (46, 0, 54, 40)],
    "fields": [(-70, -2, 70, 2)],
    "bridge": [(-2.5, -62, 2.5, 62)],
    "river": [(-60, -30, 60, -40)],
    "city": [(-2.5, -70, 2.5, 70), (-70, -2.5, 70, 2.5)],
    "tunnels": [(-46, -2.5, 46, 2.5)],
    "whitehouse": [(-2, -28, 2, 16)],
    "valley": [(-60, 7, 60, 13), (-40, 30, 40, 40)],
    "forest": [(-60, 8, 60, 12), (-2, 30, 2, 75)],
    "bank": [(-70, -2.5, 70, 2.5)],
    "museum": [(-70, -14, 70, -18)],
    "rooftop": [(-2.5, -10, 2.5, 95)],
    "jail": [(-2, -60, 2, -16)],
}
LOOKS = ["woodland", "desert", "urban"]


def chapter(n):
    return (n - 1) // 12 + 1


def post_of(n):
    """Metres from the post to the centre: ~100 m in chapter 1, ~200 m in 2, 300 m and more in 3."""
    i = (n - 1) % 12
    return [100 + 4 * i, 180 + 9 * i, 300 + 5 * i][chapter(n) - 1]


def wind_of(n, rng):
    if n == 1:  # the practice mission keeps the scene's light breeze
        return [0.4, 0, 0.1]
    s = [0.25 + 0.04 * ((n - 1) % 12), 0.7 + 0.05 * ((n - 1) % 12), 1.3 + 0.07 * ((n - 1) % 12)][chapter(n) - 1]
    a = rng.uniform(0, 2 * math.pi)
    return [round(s * math.cos(a), 2), 0, round(0.3 * s * math.sin(a), 2)]


def speeds(n):
    """Walk, run, car and tank top speeds (m/s) growing through the campaign."""
    f = (n - 1) / 35
    return round(1.2 + 0.5 * f, 2), round(2.6 + 1.6 * f, 2), round(7 + 6 * f, 1), round(3.5 + 2.5 * f, 1)


def spot(rng, ground, used):
    """A free point of the place's open ground, and the open stretch it is on."""
    for _ in range(200):
        r = rng.choice(OPEN[ground])
        x0, x1, z0, z1 = r
        p = (round(rng.uniform(x0, x1), 1), round(rng.uniform(z0, z1), 1))
        if all((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 > 16 for q in used):
            used.append(p)
            return p, r
    used.append(p)
    return p, r


def patrol_target(rng, p, r):
    """The other end of a beat inside the same open stretch, at least 3 m away in z."""
    x0, x1, z0, z1 = r
    far = z0 if abs(p[1] - z0) > abs(p[1] - z1) else z1
    if abs(far - p[1]) < 3:
        far = p[1] + (3 if p[1] < (z0 + z1) / 2 else -3)
    return (round(rng.uniform(x0, x1), 1), round(far, 1))


def soldier(name, pos, yaw, state, target, pose, speed, look, seed, active):
    o = {"template": "Soldier", "name": name,
         "transform": {"position": [pos[0], 0.1, pos[1]], "rotation": [0, yaw, 0]},
         "overrides": {".": {"Enemy": {"state": state, "targetPosition": [target[0], 0, target[1]],
                                         "RunPose": pose, "Speed": speed},
                             "EnemyModel": {"look": look, "seed": seed}}}}
    if not active:
        o["active"] = False
    return o


def waypoint(name, x, z, size):
    return {"name": name, "transform": {"position": [x, 0.15, z]},
            "components": {"BoxCollider": {"isTrigger": True, "size": [size, 3, size]}}}


def loop_points(l):
    x0, z0, x1, z1 = l
    return [(x0, z0), (x0, z1), (x1, z1), (x1, z0)]


def vehicle(kind, name, n, loop_index, loop, slot, slots, speed, crewed, active):
    pts = loop_points(loop)
    # Stagger the vehicles of one loop along its perimeter.
    edges = [(pts[i], pts[(i + 1) % 4]) for i in range(4)]
    lengths = [math.dist(a, b) for a, b in edges]
    s = sum(lengths) * (slot + 0.5) / slots
    i = 0
    while s > lengths[i]:
        s -= lengths[i]
        i += 1
    (ax, az), (bx, bz) = edges[i]
    t = s / lengths[i]
    x, z = ax + (bx - ax) * t, az + (bz - az) * t
    yaw = round(math.degrees(math.atan2(bx - ax, bz - az)), 1)
    route = "/Levels/Level %d/Routes/Route%d/WP" % (n, loop_index + 1)
    ov = {".": {"AiS": {"waypoints": [route + str(k) for k in range(1, 5)], "WPindexPointer": (i + 1) % 4,
                        "speedLimit": speed}}}
    if crewed:
        ov["Turret/Crew/Commander"] = {"active": True}
    o = {"template": "vehicles/" + kind, "name": name,
         "transform": {"position": [round(x, 2), 0.15, round(z, 2)], "rotation": [0, yaw, 0]}, "overrides": ov}
    if not active:
        o["active"] = False
    return o


# Seconds the built-in marksman needs to win each mission (headless, seed 42, gun 1, the
# mission given 900 s): MK_LEVEL_TIME=900 python3 tools/make_sniper_levels.py, then play each
# with --autoplay and in the scenario test (SniperCampaign) and take the longer 900 - secondsLeft.
# Measure again after changing a mission or the marksman.
MARKSMAN_SECONDS = {1: 11, 2: 15, 3: 27, 4: 4, 5: 7, 6: 23, 7: 90, 8: 63, 9: 21, 10: 28, 11: 40, 12:
                    12, 13: 22, 14: 35, 15: 47, 16: 24, 17: 42, 18: 28, 19: 64, 20: 66, 21: 239, 22:
                    59, 23: 55, 24: 85, 25: 109, 26: 71, 27: 62, 28: 79, 29: 72, 30: 106, 31: 38,
                    32: 168, 33: 88, 34: 96, 35: 130, 36: 14}


def level_time(n, waves, post, delays):
    """The time limit: four times what the marksman needs (it keeps 75 %: 8 stars), so a person
    twice as slow keeps half (5 stars) and one three times as slow a quarter (3 stars); at most
    four minutes over the marksman's time where waves make the wait long, never under 90 s."""
    used = MARKSMAN_SECONDS[n]
    return int(math.ceil(max(90, min(4 * used, used + 240)) / 5) * 5)


# Missions laid out by hand (their soldiers' firing posts and weapons placed one by one):
# levels/SniperN.json is the source, written out with its ground, its time and (mission 3) the
# artillery tank the table adds.
HAND = {2: "Sniper2.json", 3: "Sniper3.json"}
HAND_POST = 135  # their soldiers were placed for a post 135 m out


def build_hand(n):
    ground, reading, waves = MISSIONS[n]
    with open(os.path.join(LEVELS, HAND[n]), encoding="utf-8") as f:
        level = json.load(f)
    rng = random.Random(1000 + n)
    level["name"] = "Sniper%02d" % n
    level["_note"] = BRIEFINGS[n - 1] + " | Reading: " + reading + " | Laid out by hand in " + HAND[n] + "."
    level["components"]["Level"]["LevelTime"] = int(os.environ.get("MK_LEVEL_TIME", 0)) or level_time(n, waves, HAND_POST, [])
    children = [c for c in level["children"] if c["name"] not in ("World", "Routes")]
    world = {"name": "World", "components": {"Battlefield": {"kind": ground, "seed": n, "post": HAND_POST,
                                                               "wind": wind_of(n, rng)}}}
    children.insert(1, world)
    tanks = sum(w["tanks"] for w in waves)
    if tanks:
        _, _, car_speed, tank_speed = speeds(n)
        loop = LOOPS[ground][0]
        routes = {"name": "Routes", "children": [waypoint("WP%d" % (i + 1), x, z, 4) for i, (x, z) in
                                                 enumerate(loop_points(loop))]}
        routes = {"name": "Routes", "children": [dict(routes, name="Route1")]}
        children.insert(2, routes)
        enemies = next(c for c in children if c["name"] == "Enemies")
        enemies["children"] = [e for e in enemies["children"] if not e["name"].startswith("Tank")]
        for k in range(tanks):
            enemies["children"].append(vehicle("Tank", "Tank%d" % (k + 1), n, 0, loop, k, tanks, tank_speed, False, True))
    level["children"] = children
    return level


def build(n):
    if n in HAND:
        return build_hand(n)
    ground, reading, waves = MISSIONS[n]
    rng = random.Random(1000 + n)
    post = post_of(n)
    walk, run, car_speed, tank_speed = speeds(n)
    delays = [25 + 2 * chapter(n), 50 + 4 * chapter(n), 75 + 5 * chapter(n)]
    enemies, used, groups = [], [], [[], [], []]
    counts = {"soldier": 0, "car": 0, "tank": 0}
    loops = LOOPS[ground]
    per_loop = {}
    vehicles = []  # (kind, wave, crewed)
    for wi, w in enumerate(waves):
        for _ in range(w["cars"]):
            vehicles.append(("Car", wi, False))
        for _ in range(w["tanks"]):
            vehicles.append(("Tank", wi, w["crewed"]))
    # Cars and tanks take the loops in turn; vehicles of one loop are spread along it.
    assign = []
    for k, (kind, wi, crewed) in enumerate(vehicles):
        li = (0 if kind == "Car" else len(loops) - 1) if len(loops) < 3 else (k % len(loops))
        if kind == "Tank" and len(loops) == 2:
            li = (k + 1) % 2
        elif kind == "Car" and len(loops) == 2:
            li = k % 2
        assign.append(li)
        per_loop[li] = per_loop.get(li, 0) + 1
    slot_of = {}
    for wi, w in enumerate(waves):
        active = wi == 0
        for kind_name, count in (("idle", w["idle"]), ("patrol", w["patrol"]), ("escape", w["escape"])):
            for _ in range(count):
                counts["soldier"] += 1
                name = "Soldier%d" % counts["soldier"]
                p, r = spot(rng, ground, used)
                look = LOOKS[(n + counts["soldier"]) % 3]
                seed = n * 50 + counts["soldier"]
                if kind_name == "idle":
                    e = soldier(name, p, rng.choice([0, 90, 180, 270, 200, 160]), 1, (p[0], p[1] + 10), "Run", run, look, seed, active)
                elif kind_name == "patrol":
                    t = patrol_target(rng, p, r)
                    e = soldier(name, p, 0 if t[1] > p[1] else 180, 0, t, "Walk", walk, look, seed, active)
                else:
                    tx, tz = rng.choice(ESCAPE_TO[ground])
                    if abs(int(tz) - int(p[1])) < 2:
                        tz += 4 if tz < 40 else -4
                    yaw = round(math.degrees(math.atan2(tx - p[0], tz - p[1])), 1)
                    e = soldier(name, p, yaw, 0, (tx, tz), "Run", run, look, seed, active)
                enemies.append(e)
                if not active:
                    groups[wi - 1].append("Enemies/" + name)
    for k, (kind, wi, crewed) in enumerate(vehicles):
        li = assign[k]
        slot = slot_of.get(li, 0)
        slot_of[li] = slot + 1
        key = kind.lower()
        counts[key] += 1
        name = "%s%d" % (kind, counts[key])
        e = vehicle(kind, name, n, li, loops[li], slot, per_loop[li], car_speed if kind == "Car" else tank_speed,
                    crewed, wi == 0)
        enemies.append(e)
        if wi > 0:
            groups[wi - 1].append("Enemies/" + name)
    routes = []
    used_loops = sorted(set(assign))
    for li in used_loops:
        size = 5 if any(vehicles[k][0] == "Car" and assign[k] == li for k in range(len(vehicles))) else 4
        routes.append({"name": "Route%d" % (li + 1),
                       "children": [waypoint("WP%d" % (i + 1), x, z, size) for i, (x, z) in enumerate(loop_points(loops[li]))]})
    brief = BRIEFINGS[n - 1]
    level = {
        "name": "Sniper%02d" % n,
        "tag": "EnemiesGroup",
        "_note": brief + " | Reading: " + reading,
        "components": {"Level": {"LevelTime": int(os.environ.get("MK_LEVEL_TIME", 0)) or level_time(n, waves, post, delays)}},
        "children": [
            {"name": "PlayerSpawningPoint", "_note": "Moved onto the post by the World's Battlefield.",
             "transform": {"position": [0, 20, -post], "rotation": [0, 0, 0]}},
            {"name": "World", "components": {"Battlefield": {"kind": ground, "seed": n, "post": post,
                                                               "wind": wind_of(n, rng)}}},
        ],
    }
    if routes:
        level["children"].append({"name": "Routes", "children": routes})
    level["children"].append({"name": "Enemies", "children": enemies})
    if len(waves) > 1:
        wh = {"Wave1Object": "hud/WaveBanner1", "Wave2Object": "hud/WaveBanner2", "Wave3Object": "hud/WaveBanner3"}
        for gi in range(len(waves) - 1):
            wh["WaitTimeGroup%d" % (gi + 1)] = delays[gi]
            wh["EnemiesGroup%d" % (gi + 1)] = groups[gi]
        level["children"].append({"name": "Waves", "_note": "Wave 1 from the start; waves 2, 3 (and 4) at %s s." %
                                  ", ".join(str(d) for d in delays[:len(waves) - 1]),
                                  "components": {"WaveHandler": wh}})
    return level


def load_briefings():
    """The 36 Sniper briefings as the briefing screen types them (its LevelDesText's SniperTexts)."""
    with open(os.path.join(ROOT, "content", "templates", "menus", "SelectionMenu.json"), encoding="utf-8") as f:
        menu = json.load(f)
    found = []

    def walk(o):
        if isinstance(o, dict):
            texts = o.get("components", {}).get("LevelDesText", {}).get("SniperTexts")
            if texts:
                found.append(texts)
            for c in o.get("children", []):
                walk(c)
    walk(menu)
    if not found or len(found[0]) != 36:
        raise SystemExit("make_sniper_levels: no 36 Sniper briefings in menus/SelectionMenu.json")
    return found[0]


BRIEFINGS = load_briefings()


def main():
    write_campaign("Sniper", build,
                   "The 36 Sniper missions, each a level object tagged EnemiesGroup (the active one is the enemy group) "
                   "with its own ground (World). Written by tools/make_sniper_levels.py.")


if __name__ == "__main__":
    main()
