#!/usr/bin/env python3
"""Writes the menu scene's screen templates into content/templates/menus/.

The menus share one type scale, one palette and one set of button shapes, and the level
selection holds 72 mission buttons; writing them from one place keeps them consistent.
Edit this script and run it (python3 tools/make_menu_content.py); the templates it writes are
ordinary content files, read at run time like the rest.

Layout: the menu canvas matches width and height half and half against 1280 x 720, so it is
1280 x 720 units at 16:9, about 1413 x 652 on a 19.5:9 phone and 1108 x 831 on a 4:3 tablet.
Everything sits inside 1100 x 640 units around the centre or is pinned to an edge.
"""

import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "content", "templates", "menus")

# --- the type scale (canvas units) and the palette ---------------------------------------------
DISPLAY, TITLE, HEADING, BUTTON, BODY, CAPTION = 76, 44, 32, 26, 22, 18

INK = [0.95, 0.93, 0.88, 1]        # text on dark ground
DIM = [0.72, 0.72, 0.68, 1]        # secondary text
GOLD = [0.98, 0.78, 0.3, 1]        # accents and values
PRIMARY = [0.36, 0.52, 0.27, 1]    # the button that moves on (olive)
SECONDARY = [0.27, 0.31, 0.35, 1]  # the other buttons (slate)
CARD = [0.62, 0.64, 0.6, 0.96]     # mode and chapter cards (the panel sprite tints darker)
SHADE = [0.02, 0.03, 0.04, 0.62]   # backdrops that cover the screen below an overlay

CHAPTERS = 3
PER_CHAPTER = 12


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None, stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
                "anchoredPosition": [0, 0]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def obj(name, rt, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = {"RectTransform": rt}
    o["components"].update(components or {})
    if children:
        o["children"] = children
    return o


def text(name, s, size, rt=None, color=INK, bold=False, align="MiddleCenter"):
    t = {"text": s, "fontSize": size, "alignment": align, "color": color}
    if bold:
        t["fontStyle"] = "Bold"
    return obj(name, rt or rect(stretch=True), {"Text": t})


def image(name, sprite, rt, color=(1, 1, 1, 1), sliced=False, catches=False, active=True):
    i = {"color": list(color), "raycastTarget": catches}
    if sprite:
        i["sprite"] = sprite
    if sliced:
        i["type"] = "Sliced"
    return obj(name, rt, {"Image": i}, active=active)


def calls(*cs):
    out = []
    for target, component, method, *arg in cs:
        c = {"target": target, "method": method}
        if component:
            c["component"] = component
        if arg:
            c["arg"] = arg[0]
        out.append(c)
    return out


def button(name, label, rt, on_click, size=BUTTON, color=SECONDARY, icon=None, sprite="button",
           extra=None, children=None, active=True, label_color=INK):
    """A sliced button face tinted color, its label first (what `press` reads), an optional icon."""
    kids = []
    w = rt["sizeDelta"][0]
    if icon:
        h = rt["sizeDelta"][1]
        s = min(44, h - 24)
        kids.append(text("Label", label, size, rect((0.5, 0.5), (w - s - 40, h), (s / 2 + 6, 0)),
                         color=label_color, bold=True))
        kids.append(image("Icon", icon, rect((0, 0.5), (s, s), (22, 0), pivot=(0, 0.5))))
    else:
        kids.append(text("Label", label, size, color=label_color, bold=True))
    kids += children or []
    comps = {"Image": {"sprite": sprite, "type": "Sliced", "color": color, "raycastTarget": True},
             "Button": {"onClick": on_click}}
    comps.update(extra or {})
    return obj(name, rt, comps, kids, active)


def backdrop():
    """Dims and blocks whatever lies below an overlay."""
    return image("Backdrop", None, rect(stretch=True), SHADE, catches=True)


def write(name, tree):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
    return path


# --- the top bar: score, coins, play-health ----------------------------------------------------
def top_bar():
    def badge(name, icon, x):
        return obj(name, rect((1, 0.5), (176, 54), (x, 0), pivot=(1, 0.5)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": [1, 1, 1, 0.92], "raycastTarget": False}}, [
            image("Icon", icon, rect((0, 0.5), (42, 42), (8, 0), pivot=(0, 0.5))),
            text("Value", "0", BUTTON, rect((1, 0.5), (116, 54), (-14, 0), pivot=(1, 0.5)), bold=True,
                 align="MiddleRight"),
        ])

    return obj("TopBar", rect((1, 1), (580, 54), (-24, -22), pivot=(1, 1)), {
        "UITopBar": {"score": "Score/Value", "coins": "Coins/Value", "Health": "Health/Value"}}, [
        badge("Score", "star", -392),
        badge("Coins", "coin", -196),
        badge("Health", "health", 0),
    ])


# --- the main menu -----------------------------------------------------------------------------
def main_menu():
    col = (0, 0.5)  # the left column, over the darker side of the background

    def left(size, y, x=88):
        return rect(col, size, (x, y), pivot=(0, 0.5))

    return obj("MainMenu", rect(stretch=True), {
        "MainMenu": {"Name": "MAIN_MENU", "settingsObject": "/Canvas/Settings",
                     "modeSelectionObject": "/Canvas/ModeSelection"},
        "GenerateCoin": {"Target": "TopBar/Coins/Icon", "Score": "TopBar/Taps"}}, [
        image("Shade", "shade_left", dict(rect(stretch=True), anchorMax=[0.62, 1])),
        text("Title", "MARKSMAN", DISPLAY, left((700, 96), 214), bold=True, align="MiddleLeft"),
        image("Rule", None, left((300, 4), 160, 92), GOLD),
        text("Tagline", "ONE SHOT  \u00b7  ONE TARGET  \u00b7  NO SECOND CHANCES", CAPTION,
             left((700, 30), 134), color=GOLD, align="MiddleLeft"),
        button("Play", "PLAY", left((400, 88), 40), calls((".", "MainMenu", "OnModeSelectionButton")),
               size=TITLE, color=PRIMARY, icon="icon_play"),
        button("Settings", "SETTINGS", left((400, 64), -50), calls((".", "MainMenu", "OnSettingsButton")),
               icon="icon_gear"),
        button("RateUs", "RATE US", left((400, 64), -126), calls((".", "MainMenu", "OnRateUsButton")),
               icon="icon_rate"),
        button("MoreGames", "MORE GAMES", left((400, 64), -202),
               calls((".", "MainMenu", "OnMoreGamesbutton")), icon="icon_grid"),
        button("CrossPromo", "CONVOY STRIKE", rect((1, 0), (330, 96), (-28, 28), pivot=(1, 0)),
               calls(("CrossPromo", "CrossPromo", "CrossPromoAD")), size=BODY, color=[0.5, 0.36, 0.16, 1],
               extra={"CrossPromo": {}},
               children=[text("Caption", "NEW FROM OUR STUDIO", CAPTION, rect((0.5, 1), (300, 26), (0, -8),
                                                                               pivot=(0.5, 1)), color=GOLD)]),
        {"template": "menus/TopBar", "children": [
            text("Taps", "{5}", CAPTION, rect((1, 0), (176, 24), (-196, -28), pivot=(1, 0)), color=DIM)]},
        text("Version", "v1.4", CAPTION, rect((0, 0), (200, 28), (24, 16), pivot=(0, 0)), color=DIM,
             align="LowerLeft"),
    ])


# --- the mode choice ---------------------------------------------------------------------------
def mode_selection():
    def card(name, title, blurb, icon, x, method, tint):
        return obj(name, rect((0.5, 0.5), (440, 330), (x, -16)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": CARD, "raycastTarget": True},
            "Button": {"onClick": calls((".", "ModeSelectionUI", method))}}, [
            text("Title", title, TITLE, rect((0.5, 1), (400, 56), (0, -140), pivot=(0.5, 1)), bold=True),
            image("Icon", icon, rect((0.5, 1), (108, 108), (0, -24), pivot=(0.5, 1)), tint),
            text("Blurb", blurb, BODY, rect((0.5, 0), (380, 64), (0, 60), pivot=(0.5, 0)), color=DIM),
            text("Count", "36 MISSIONS  \u00b7  3 CHAPTERS", CAPTION, rect((0.5, 0), (380, 30), (0, 22),
                                                                          pivot=(0.5, 0)), color=GOLD),
        ])

    return obj("ModeSelection", rect(stretch=True), {
        "ModeSelectionUI": {"Name": "MODE_SELECTION",
                            "LevelsSniper": "/Canvas/LevelSelection/Header/SniperTitle",
                            "LevelsAssault": "/Canvas/LevelSelection/Header/AssaultTitle"}}, [
        backdrop(),
        text("Heading", "CHOOSE YOUR MODE", TITLE, rect((0.5, 0.5), (900, 60), (0, 228)), bold=True),
        card("Sniper", "SNIPER", "Pick them off from afar before the clock runs out.", "crosshair", -240,
             "OnSniperMissionsButtons", [1, 0.85, 0.5, 1]),
        card("Assault", "ASSAULT", "Hold the line as the enemy comes on in waves.", "icon_chevrons", 240,
             "OnAssaultMissionsButtons", [0.9, 0.55, 0.45, 1]),
        button("Back", "BACK", rect((0.5, 0.5), (220, 64), (0, -236)), calls((".", "ModeSelectionUI", "OnBackButton")),
               icon="icon_back"),
    ], active=False)


# --- the level selection -----------------------------------------------------------------------
def mission_button(n, mode):
    col = (n - 1) % PER_CHAPTER % 6
    row = (n - 1) % PER_CHAPTER // 6
    handler, item = ("OnLevelButton", "LevelItem") if mode == "Sniper" else ("OnLevelButtonAssault", "LevelItemsAssault")
    return {
        "name": str(n),
        "transform": {"scale": [0.7000431, 0.7638571, 1.120069]},
        "components": {
            "RectTransform": rect((0.5, 0.5), (150, 140), (-375 + col * 150, 40 - row * 150)),
            "Image": {"sprite": "tile", "type": "Sliced", "color": PRIMARY if mode == "Sniper" else [0.55, 0.33, 0.24, 1],
                      "raycastTarget": True},
            "Button": {"onClick": calls((".", "LevelSelection", handler, n))},
            item: {},
        },
        # Child 1 is the lock: a shade over the tile with the padlock on it.
        "children": [
            text("Label", str(n), TITLE, bold=True),
            obj("Lock", rect(stretch=True), {"Image": {"sprite": "tile", "type": "Sliced", "color": [0.05, 0.05, 0.06, 0.62],
                                                        "raycastTarget": False}}, [
                image("Padlock", "lock", rect((1, 1), (64, 64), (8, 8), pivot=(1, 1))),
            ]),
        ],
    }


def chapter_grid(mode, c):
    first = (c - 1) * PER_CHAPTER + 1
    last = c * PER_CHAPTER
    return obj("Chapter%d" % c, rect(stretch=True), {}, [
        text("Caption", "CHAPTER %d  \u00b7  MISSIONS %d\u2013%d" % (c, first, last), BODY,
             rect((0.5, 0.5), (900, 32), (0, 150)), color=GOLD, bold=True),
        text("Hint", "Pick a mission, then PLAY", BODY, rect((0.5, 0.5), (900, 32), (0, -236)), color=DIM),
    ] + [mission_button(n, mode) for n in range(first, last + 1)], active=False)


def level_selection():
    def chapter_card(c):
        first = (c - 1) * PER_CHAPTER + 1
        kids = [
            text("Title", "CHAPTER %d" % c, HEADING, rect((0.5, 1), (300, 48), (0, -24), pivot=(0.5, 1)), bold=True),
            text("Numeral", str(c), DISPLAY, rect((0.5, 0.5), (200, 120), (0, 4)),
                 color=[1, 1, 1, 0.22], bold=True),
            text("Range", "MISSIONS %d\u2013%d" % (first, first + PER_CHAPTER - 1), BODY,
                 rect((0.5, 0), (300, 32), (0, 26), pivot=(0.5, 0)), color=GOLD),
        ]
        if c > 1:
            kids.append(image("Lock", "lock", rect((1, 1), (84, 84), (18, 18), pivot=(1, 1))))
        return obj("Chapter%d" % c, rect((0.5, 0.5), (320, 260), ((c - 2) * 350, -30)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": CARD, "raycastTarget": True},
            "Button": {"onClick": calls((".", "LevelSelection", "OnChapter%dButton" % c))}}, kids)

    def grids(mode):
        return obj(mode + "Grids", rect(stretch=True), {}, [chapter_grid(mode, c) for c in range(1, CHAPTERS + 1)],
                   active=False)

    nums = range(1, CHAPTERS * PER_CHAPTER + 1)

    def chapter_path(mode, n):
        return "%sGrids/Chapter%d/%d" % (mode, (n - 1) // PER_CHAPTER + 1, n)

    return obj("LevelSelection", rect(stretch=True), {
        "LevelSelection": {
            "Name": "LEVEL_SELECTION",
            "levelsSniper": [chapter_path("Sniper", n) for n in nums],
            "levelsAssault": [chapter_path("Assault", n) for n in nums],
            "SniperChapters": ["SniperGrids/Chapter%d" % c for c in range(1, CHAPTERS + 1)],
            "AssaultChapters": ["AssaultGrids/Chapter%d" % c for c in range(1, CHAPTERS + 1)],
            "ScreenObjects": ["ChapterPanel", "SniperGrids", "AssaultGrids"],
            "ChaptersLocks": ["ChapterPanel/Chapter2/Lock", "ChapterPanel/Chapter3/Lock"],
            "playButton": "Play"},
        # Made with the scene, so its creation (which sets the mode to Sniper) is over before
        # the first mode choice; then hidden until shown.
        "HideAfterCreation": {}}, [
        image("Shade", None, rect(stretch=True), [0.02, 0.03, 0.04, 0.45]),
        obj("Header", dict(rect((0.5, 1), (0, 100), pivot=(0.5, 1)), anchorMin=[0, 1], anchorMax=[1, 1]), {}, [
            button("Back", "BACK", rect((0, 1), (200, 60), (24, -22), pivot=(0, 1)),
                   calls((".", "LevelSelection", "OnBackButton")), icon="icon_back"),
            text("SniperTitle", "SNIPER MISSIONS", TITLE, rect((0.5, 1), (700, 56), (0, -98), pivot=(0.5, 1)),
                 bold=True),
            dict(text("AssaultTitle", "ASSAULT MISSIONS", TITLE, rect((0.5, 1), (700, 56), (0, -98), pivot=(0.5, 1)),
                      bold=True), active=False),
            {"template": "menus/TopBar"},
        ]),
        obj("ChapterPanel", rect(stretch=True), {}, [
            text("Heading", "SELECT A CHAPTER", BODY, rect((0.5, 0.5), (900, 32), (0, 150)), color=GOLD, bold=True),
        ] + [chapter_card(c) for c in range(1, CHAPTERS + 1)]),
        grids("Sniper"),
        grids("Assault"),
        button("Play", "PLAY", rect((1, 0), (300, 84), (-28, 28), pivot=(1, 0)),
               calls((".", "LevelSelection", "OnPlayButton")), size=TITLE, color=PRIMARY,
               icon="icon_play", active=False),
    ])


# --- the settings panel ------------------------------------------------------------------------
def settings():
    panel_w = 640

    def row(y):
        return rect((0.5, 1), (panel_w - 80, 62), (0, y), pivot=(0.5, 1))

    def switch(name, label, icon, image_name, method):
        # The label fades down while the switch is off: the SettingButton plays its Actor.
        return obj(name, row(-100 if name == "Sound" else -172), {
            "Image": {"sprite": "button", "type": "Sliced", "color": SECONDARY, "raycastTarget": True},
            "Toggle": {"onValueChanged": calls(("Panel", "SettingsMenu", method),
                                               ("Panel/" + name, "SettingButton", "OnToggleSet"))},
            "SettingButton": {"ToggleButtonActor": "Panel/%s/Label" % name}}, [
            text("Label", label, BUTTON, rect((0, 0.5), (300, 62), (84, 0), pivot=(0, 0.5)), bold=True, align="MiddleLeft"),
            image("Icon", icon, rect((0, 0.5), (40, 40), (26, 0), pivot=(0, 0.5))),
            image(image_name, "toggle_on", rect((1, 0.5), (96, 48), (-18, 0), pivot=(1, 0.5))),
        ])

    def chooser(name, label, value_name, value, method, y):
        return obj(name, row(y), {
            "Image": {"sprite": "button", "type": "Sliced", "color": SECONDARY, "raycastTarget": True},
            "Button": {"onClick": calls(("Panel", "SettingsMenu", method))},
            "SettingsItem": {"normalSprite": "button", "selectedSprite": "button", "buttonImage": "Panel/" + name}}, [
            text("Label", label, BUTTON, rect((0, 0.5), (300, 62), (28, 0), pivot=(0, 0.5)), bold=True, align="MiddleLeft"),
            text(value_name, value, BUTTON, rect((1, 0.5), (240, 62), (-28, 0), pivot=(1, 0.5)), color=GOLD, bold=True,
                 align="MiddleRight"),
        ])

    sound = switch("Sound", "SOUND", "icon_sound", "SoundSwitch", "OnSoundIndicatorButton")
    music = switch("Music", "MUSIC", "icon_music", "MusicSwitch", "OnMusicIndicatorButton")
    for s in (sound, music):
        s["children"][0]["components"]["Actor"] = {
            "Type": "Color", "IsActive": True, "IsOnce": True, "Time": 0.2, "TweenType": "easeOutQuad",
            "From": [0.55, 0.55, 0.52, 1], "To": INK}
    close = (".", None, "SetActive", False)
    return obj("Settings", rect(stretch=True), {"UIScreen": {"Name": "SETTINGS"}}, [
        backdrop(),
        obj("Panel", rect((0.5, 0.5), (panel_w, 560), (0, -6)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": [1, 1, 1, 0.97], "raycastTarget": True},
            "SettingsMenu": {"controllerText": "Panel/Controls/Value", "modeText": "Panel/Difficulty/Value",
                             "onSprite": "toggle_on", "offSprite": "toggle_off",
                             "soundImage": "Panel/Sound/SoundSwitch", "musicImage": "Panel/Music/MusicSwitch"}}, [
            text("Heading", "SETTINGS", TITLE, rect((0.5, 1), (500, 60), (0, -24), pivot=(0.5, 1)), bold=True),
            sound,
            music,
            chooser("Difficulty", "DIFFICULTY", "Value", "EASY", "OnModeIndicatorButton", -244),
            chooser("Controls", "CONTROLS", "Value", "ARCADE", "OnControlsIndicatorButton", -316),
            text("Note", "Harder missions give you less time on the clock.", CAPTION,
                 rect((0.5, 1), (560, 28), (0, -390), pivot=(0.5, 1)), color=DIM),
            button("Menu", "MENU", rect((0.5, 0), (250, 66), (-140, 30), pivot=(0.5, 0)),
                   calls(("Panel", "SettingsMenu", "OnMenuButton"), close)),
            button("Back", "BACK", rect((0.5, 0), (250, 66), (140, 30), pivot=(0.5, 0)),
                   calls(("Panel", "SettingsMenu", "OnBackButton"), close), color=PRIMARY,
                   icon="icon_back"),
        ]),
    ], active=False)


def coin():
    return {"name": "coin", "_note": "One tap's flying coin (GenerateCoin); it removes itself on arrival.",
            "components": {"RectTransform": rect((0.5, 0.5), (44, 44)),
                           "Image": {"sprite": "coin", "raycastTarget": False}}}


def main():
    written = [
        write("TopBar", top_bar()),
        write("MainMenu", main_menu()),
        write("ModeSelection", mode_selection()),
        write("LevelSelection", level_selection()),
        write("Settings", settings()),
    ]
    path = os.path.join(ROOT, "content", "templates", "coin.json")
    with open(path, "w") as f:
        json.dump(coin(), f, indent=1)
        f.write("\n")
    written.append(path)
    for p in written:
        print(os.path.relpath(p, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
