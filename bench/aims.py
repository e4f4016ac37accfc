#!/usr/bin/env python3
"""Runs each performance aim's bench several times and prints one table of the figures.

Called by bench/aims.sh (which builds the benches and provides a display); see there. Every
figure is read from what the benches print, so a bench that changes its wording shows here as a
missing figure ("-") rather than as a wrong one.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HEADLESS_NOTE = "pinned"
DRAWN_NOTE = "unpinned"


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def idlest_core(sample_s=1.0):
    """The core that was idle the most over a short sample (from /proc/stat)."""
    def read():
        idle = {}
        with open("/proc/stat") as f:
            for line in f:
                m = re.match(r"cpu(\d+) (.*)", line)
                if m:
                    v = [int(x) for x in m.group(2).split()]
                    idle[int(m.group(1))] = (v[3] + v[4], sum(v))
        return idle
    allowed = os.sched_getaffinity(0)
    a = read()
    time.sleep(sample_s)
    b = read()
    best, best_share = None, -1.0
    for core in sorted(allowed):
        if core not in a or core not in b:
            continue
        total = b[core][1] - a[core][1]
        share = (b[core][0] - a[core][0]) / total if total else 0.0
        if share > best_share:
            best, best_share = core, share
    return best


class Runner:
    def __init__(self, bin_dir, core):
        self.bin_dir = bin_dir
        self.core = core
        self.log = []  # (what, seconds, load before)

    def run(self, args, pinned, env=None):
        """Runs one bench; returns its standard output (an empty string when it failed)."""
        cmd = [os.path.join(self.bin_dir, args[0])] + list(args[1:])
        core = None
        if pinned:
            # The idlest core now: a core that was idle at the start may be busy by the end.
            core = self.core if self.core is not None else idlest_core(0.25)
            cmd = ["taskset", "-c", str(core)] + cmd
        load = load_average()
        label = " ".join(a for a in args if not a.startswith(tempfile.gettempdir()))
        print(f"  {label:<32} load {load}  {'core ' + str(core) if pinned else 'unpinned'}",
              file=sys.stderr, flush=True)
        t0 = time.monotonic()
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                           env=dict(os.environ, **(env or {})))
        self.log.append((label, time.monotonic() - t0, load))
        if p.returncode != 0:
            print(f"    failed with status {p.returncode}: {p.stderr.strip()[-300:]}", file=sys.stderr)
            return ""
        return p.stdout


def floats(pattern, text):
    return [float(x) for x in re.findall(pattern, text)]


class Table:
    def __init__(self):
        self.rows = []

    def add(self, aim, what, values, limit=None, op="<", unit="", decimals=2, note=""):
        """values: one figure per run. limit: the aim's value, met when `figure op limit` (op: <
        or <=); None for a figure shown without an aim."""
        self.rows.append((aim, what, [v for v in values if v is not None], limit, op, unit,
                          decimals, note))

    def print(self):
        out = []
        order = {"1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "keep": 6}
        for aim, what, values, limit, op, unit, dec, note in sorted(self.rows, key=lambda r: order[r[0]]):
            if not values:
                figure, met = "-", "no figure"
            else:
                med = statistics.median(values)
                lo, hi = min(values), max(values)
                figure = f"{med:.{dec}f}"
                if len(values) > 1:
                    figure += f" [{lo:.{dec}f}-{hi:.{dec}f}]"
                if limit is None:
                    met = ""
                else:
                    ok = (lambda v: v < limit) if op == "<" else (lambda v: v <= limit)
                    if all(ok(v) for v in values):
                        met = "yes"
                    elif ok(med):
                        met = "median only"
                    else:
                        met = "no"
            aim_text = "" if limit is None else ("0" if (op, limit) == ("<=", 0) else f"{op} {limit:g}")
            out.append((aim, what, f"{figure} {unit}".strip(), f"{aim_text} {unit}".strip() if aim_text else "",
                        met, note))
        widths = [max(len(r[i]) for r in out + [("aim", "figure", "median [range]", "aim value", "met", "")])
                  for i in range(5)]
        head = ("aim", "figure", "median [range]", "aim value", "met")
        print("  ".join(h.ljust(w) for h, w in zip(head, widths)))
        print("  ".join("-" * w for w in widths))
        for r in out:
            line = "  ".join(c.ljust(w) for c, w in zip(r[:5], widths))
            print((line + ("  " + r[5] if r[5] else "")).rstrip())


def soldiers(runner, table, runs):
    # Aim 1. The bench's own lines: base frame, then for 10/100/1,000 the half-walking frame and
    # what each idle and each walking soldier adds to the empty scene.
    per = {n: {"half": [], "idle": [], "walking": []} for n in (10, 100, 1000)}
    for _ in range(runs):
        text = runner.run(["bench_soldiers"], pinned=True)
        for n, half, idle, walking in re.findall(
                r"(\d+) soldiers, half walking:\s+([\d.]+) ms a frame \| per idle soldier\s+(-?[\d.]+) us, "
                r"per walking soldier\s+(-?[\d.]+) us", text):
            n = int(n)
            if n in per:
                per[n]["half"].append(float(half))
                per[n]["idle"].append(float(idle))
                per[n]["walking"].append(float(walking))
    for n in (10, 100, 1000):
        table.add("1", f"per idle soldier at {n:,}", per[n]["idle"], 3, unit="us")
        table.add("1", f"per walking soldier at {n:,}", per[n]["walking"], 12, unit="us")
    table.add("1", "1,000 soldiers, half walking, a frame", per[1000]["half"], 8, unit="ms", decimals=3)


def physics(runner, table, runs):
    # Aim 2 and the ray queries (kept).
    quiet, empty, nearest, allhits, pred, pred_worst, per_box = [], [], [], [], [], [], []
    for _ in range(runs):
        text = runner.run(["bench_physics"], pinned=True)
        q = floats(r"quiet frame\s+: ([\d.]+) us per frame", text)
        e = floats(r"([\d.]+) us per frame of one step with no boxes", text)
        if q and e:
            quiet.append(q[0])
            empty.append(e[0])
            per_box.append((q[0] - e[0]) * 1e3 / 2000)
        # The turned boxes (the second scene) are the harder case.
        n = floats(r"long ray, nearest hit : ([\d.]+) us", text)
        a = floats(r"long ray, all hits\s+: ([\d.]+) us", text)
        if n:
            nearest.append(max(n))
        if a:
            allhits.append(max(a))
        p = re.search(r"prediction, 2000 rays : ([\d.]+) us per shot on average, ([\d.]+) us worst", text)
        if p:
            pred.append(float(p.group(1)))
            pred_worst.append(float(p.group(2)))
    table.add("2", "quiet frame, 2,000 static boxes, over an empty world, per box", per_box, 1, unit="ns",
              note=f"(quiet {fmt(quiet)} us, empty {fmt(empty)} us; aim read as: under 1 ns a box)")
    table.add("keep", "long ray, nearest hit", nearest, 1.5, unit="us", decimals=3)
    table.add("keep", "long ray, every hit", allhits, 1.5, unit="us", decimals=3)
    table.add("keep", "trajectory prediction (2,000 rays), mean", pred, 1000, unit="us", decimals=1)
    table.add("keep", "trajectory prediction, worst shot", pred_worst, 1000, unit="us", decimals=1)


def fmt(values):
    return f"{statistics.median(values):.2f}" if values else "-"


def startup(runner, table, rounds):
    # Aim 3: one bench run of `rounds` rounds; its rounds are the runs (min / median / max).
    text = runner.run(["bench_startup", "--rounds", str(rounds)], pinned=False)

    def spread(label):
        m = re.search(re.escape(label) + r"[^\n]*?\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)", text)
        return [float(m.group(i)) for i in (1, 2, 3)] if m else []

    def add(what, label, limit, unit, decimals=2):
        lo_mid_hi = spread(label)
        # Rows with min, median, max of the rounds: shown as they are.
        table.add("3", what, lo_mid_hi, limit, unit=unit, decimals=decimals,
                  note=f"({rounds} rounds: min, median, max)" if lo_mid_hi else "")

    add("first splash frame / bare window", "first splash frame / bare window, same round", 1.3, "")
    add("worst splash frame", "worst splash frame, ms", 50, "ms", 1)
    add("the frame that switches to the menu", "the frame that switches to the menu, ms", 50, "ms", 1)
    add("worst of the menu's first 30 frames", "worst of the menu's first 30 frames, ms", 50, "ms", 1)
    m = re.search(r"menu at (\d+) ms", text)
    table.add("3", "menu on the screen (empty cache), from the spawn", [float(m.group(1))] if m else [],
              unit="ms", decimals=0, note="(splash: 3,500 ms)")


MISSIONS = [("Sniper 1", ["1"]), ("Sniper 21", ["21"]), ("Assault 1", ["assault", "1"]),
            ("Assault 5", ["assault", "5"]), ("Assault 20", ["assault", "20"]),
            ("Assault 23", ["assault", "23"])]


def missions(runner, table, runs):
    # Aim 4: worst frame and allocations after the warm-up, each mission played by the autoplay.
    with tempfile.TemporaryDirectory() as tmp:
        for name, args in MISSIONS:
            worst, allocs, frames = [], [], []
            for r in range(runs):
                path = os.path.join(tmp, f"{'-'.join(args)}-{r}.txt")
                text = runner.run(["bench_mission"] + args + ["--frames", path], pinned=True)
                m = re.search(r"whole run:\s+median [\d.]+\s+p99 [\d.]+\s+max ([\d.]+)", text)
                if m:
                    worst.append(float(m.group(1)))
                m = re.search(r"\((\d+) in all\)", text)
                if m:
                    allocs.append(float(m.group(1)))
                if os.path.exists(path):
                    with open(path) as f:
                        frames.append([float(x) for x in f.read().split()])
            table.add("4", f"{name}: worst frame", worst, 2, unit="ms", decimals=2)
            # The seeded run plays the same frames every time: the smallest time of each frame
            # over the runs is its cost without the machine's noise.
            if len(frames) > 1 and len({len(f) for f in frames}) == 1:
                lined = max(min(col) for col in zip(*frames))
                table.add("4", f"{name}: worst frame, runs lined up", [lined], 2, unit="ms",
                          note="(the worst over frames of each frame's best over the runs)")
            table.add("4", f"{name}: allocations after the warm-up", allocs, 0, op="<=", decimals=0)


def render(runner, table):
    # Aim 5 (and the drawn mission view's allocations): one run, the figures are counts.
    text = runner.run(["bench_render"], pinned=False)
    for label, what in (("Sniper mission 1 view, 1280x720, parts joined", "mission view"),
                        ("through the scope at a soldier, parts joined", "through the scope"),
                        ("his dead body, 5 s after the shot, parts joined", "at a dead body")):
        m = re.search(re.escape(label) + r": (\d+) draw calls", text)
        table.add("5", f"draw calls, {what}", [float(m.group(1))] if m else [], 60, op="<=", decimals=0)
    m = re.search(r"Sniper mission 1 view, drawn: allocations per frame median (\d+), max (\d+)", text)
    table.add("4", "mission view drawn (HUD text too): allocations a frame, worst",
              [float(m.group(2))] if m else [], 0, op="<=", decimals=0, note="(bench_render)")


def kept(runner, table, runs):
    # Figures that met their aims before and must stay: the shot, the scene loads.
    shot = {}
    whole, sniper = [], []
    for _ in range(runs):
        text = runner.run(["bench_shot"], pinned=True)
        for what, median, mx in re.findall(r"^(\S[^\n]*?)\s+mean\s+[\d.]+ us\s+median\s+([\d.]+)\s+p99\s+[\d.]+"
                                           r"\s+max\s+([\d.]+)", text, re.M):
            shot.setdefault(what.strip(), []).append((float(median), float(mx)))
        text = runner.run(["bench_scene_load"], pinned=True)
        whole += floats(r"whole load\s+:\s+([\d.]+) ms", text)
        text = runner.run(["bench_sniper_load"], pinned=True)
        w = floats(r"scene load median\s+[\d.]+ ms\s+worst\s+([\d.]+) ms", text)
        if w:
            sniper.append(max(w))
    for what, pairs in shot.items():
        table.add("keep", f"{what}: median", [p[0] for p in pairs], 1000, unit="us", decimals=1)
        table.add("keep", f"{what}: worst", [p[1] for p in pairs], 1000, unit="us", decimals=1)
    table.add("keep", "scene load, 36-level mission (generated)", whole, 100, unit="ms", decimals=1)
    table.add("keep", "scene load, the Sniper scene, worst of its loads", sniper, 100, unit="ms", decimals=1)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", required=True, help="the directory of the bench programs")
    ap.add_argument("--quick", action="store_true", help="one run of each")
    ap.add_argument("--runs", type=int, default=3, help="runs of each bench (default 3)")
    ap.add_argument("--cpu", type=int, help="the core to pin the headless benches to")
    ap.add_argument("--only", default="1,2,3,4,5,keep",
                    help="the aims to run, comma-separated (1-5 and keep; default all)")
    a = ap.parse_args()
    only = set(a.only.split(","))
    unknown = only - {"1", "2", "3", "4", "5", "keep"}
    if unknown:
        ap.error(f"--only: no aim {', '.join(sorted(unknown))}")
    runs = 1 if a.quick else max(a.runs, 1)
    rounds = 3 if a.quick else 2 * runs + 1
    core = a.cpu  # None: each headless bench run on the core that is idlest just before it
    started = time.monotonic()
    head = subprocess.run(["git", "log", "-1", "--format=%h %s"], stdout=subprocess.PIPE, text=True).stdout.strip()
    where = f"core {core}" if core is not None else "the idlest core at each run"
    print(f"aims: {runs} run(s) of each bench, {rounds} start-up rounds; headless benches pinned to {where}, "
          f"drawn ones unpinned; load average at the start {load_average()} on {os.cpu_count()} cores",
          file=sys.stderr)
    runner = Runner(a.bin, core)
    table = Table()
    if "1" in only:
        soldiers(runner, table, runs)
    if only & {"2", "keep"}:
        physics(runner, table, runs)  # the quiet frame and the ray queries
    if "3" in only:
        startup(runner, table, rounds)
    if "4" in only:
        missions(runner, table, runs)
    if only & {"4", "5"}:
        render(runner, table)  # draw calls and the drawn view's allocations
    if "keep" in only:
        kept(runner, table, runs)
    print()
    print(f"Issue 21's aims on {head[:72]}")
    print(f"{runs} run(s) each (start-up: {rounds} rounds), headless benches pinned to {where}; "
          f"load average {load_average()} at the end; {time.monotonic() - started:.0f} s")
    print("met: yes = in every run, median only = the median meets it but not every run")
    table.print()
    loads = [float(l.split()[0]) for _, _, l in runner.log]
    print(f"load average (1 min) before each bench: {min(loads):.1f} to {max(loads):.1f}")


if __name__ == "__main__":
    main()
