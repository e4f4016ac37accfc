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


# --- motion: tween components the screens carry (they start themselves) ------------------------
def breathe(to, time=0.9):
    """A slow scale pulse that draws the eye (a ping-pong without end)."""
    return {"BasicTweenUI": {"tweenType": "SCALE", "fromValue": [1, 1, 1], "toValue": [to, to, 1],
                             "easeType": "easeInOutSine", "loopType": "pingPong", "tweeningTime": time}}


def slide_in(frm, to, time=0.6, delay=0):
    """Slides an element's anchored position in once when its screen first shows."""
    return {"BasicTweenUI": {"tweenType": "TRANSLATE", "isLocal": True, "fromValue": [frm[0], frm[1], 0],
                             "toValue": [to[0], to[1], 0], "easeType": "easeOutCubic", "tweeningTime": time,
                             "delay": delay}}


def pulse_colour(color, low=0.35, time=1.2):
    """A colour pulse between color and a fainter copy of it."""
    return {"ColorTweenUI": {"fromValue": list(color), "toValue": list(color[:3]) + [low],
                             "easeType": "easeInOutSine", "loopType": "pingPong", "tweeningTime": time}}


def with_components(o, components):
    o["components"].update(components)
    return o


def backdrop(shade=SHADE):
    """Dims and blocks whatever lies below an overlay."""
    return image("Backdrop", None, rect(stretch=True), shade, catches=True)


def write(name, tree):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
    return path


# --- the top bar: score, coins, play-health ----------------------------------------------------
COINS_BADGE_WIDTH = 206  # room for six digits beside the coin (a full playthrough pays about 200000)
TOP_BAR_WIDTH = 668


def top_bar():
    def badge(name, icon, x, width=176):
        # The score is stars times seconds left, summed: not a count of stars, so it is named
        # rather than drawn as one (its badge is wider for the word).
        mark = (text("Caption", "SCORE", CAPTION, rect((0, 0.5), (96, 54), (12, 0), pivot=(0, 0.5)), color=GOLD,
                     bold=True, align="MiddleLeft") if icon is None
                else image("Icon", icon, rect((0, 0.5), (42, 42), (8, 0), pivot=(0, 0.5))))
        return obj(name, rect((1, 0.5), (width, 54), (x, 0), pivot=(1, 0.5)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": [1, 1, 1, 0.92], "raycastTarget": False}}, [
            mark,
            text("Value", "0", BUTTON, rect((1, 0.5), (width - 60, 54), (-14, 0), pivot=(1, 0.5)), bold=True,
                 align="MiddleRight"),
        ])

    return obj("TopBar", rect((1, 1), (TOP_BAR_WIDTH, 54), (-24, -22), pivot=(1, 1)), {
        "UITopBar": {"score": "Score/Value", "coins": "Coins/Value", "Health": "Health/Value"}}, [
        badge("Score", None, -422, 246),
        badge("Coins", "coin", -196, COINS_BADGE_WIDTH),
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
        with_components(text("Title", "MARKSMAN", DISPLAY, left((700, 96), 214), bold=True, align="MiddleLeft"),
                        slide_in((40, 214), (88, 214))),
        with_components(image("Rule", None, left((300, 4), 160, 92), GOLD), pulse_colour(GOLD)),
        text("Tagline", "ONE SHOT  \u00b7  ONE TARGET  \u00b7  NO SECOND CHANCES", CAPTION,
             left((700, 30), 134), color=GOLD, align="MiddleLeft"),
        button("Play", "PLAY", left((400, 88), 40), calls((".", "MainMenu", "OnModeSelectionButton")),
               size=TITLE, color=PRIMARY, icon="icon_play", extra=breathe(1.04)),
        button("Settings", "SETTINGS", left((400, 64), -50), calls((".", "MainMenu", "OnSettingsButton")),
               icon="icon_gear"),
        button("RateUs", "RATE US", left((400, 64), -126), calls((".", "MainMenu", "OnRateUsButton")),
               icon="icon_rate"),
        button("MoreGames", "MORE GAMES", left((400, 64), -202),
               calls((".", "MainMenu", "OnMoreGamesbutton")), icon="icon_grid"),
        button("Options", "OPTIONS", left((400, 64), -278), calls(("Options", "OptionsOpener", "Open")),
               icon="icon_gear", extra={"OptionsOpener": {}}),
        button("CrossPromo", "CONVOY STRIKE", rect((1, 0), (330, 96), (-28, 28), pivot=(1, 0)),
               calls(("CrossPromo", "CrossPromo", "CrossPromoAD")), size=BODY, color=[0.5, 0.36, 0.16, 1],
               extra={"CrossPromo": {}},
               children=[text("Caption", "NEW FROM OUR STUDIO", CAPTION, rect((0.5, 1), (300, 26), (0, -8),
                                                                               pivot=(0.5, 1)), color=GOLD)]),
        {"template": "menus/TopBar", "children": [
            text("Taps", "", CAPTION, rect((1, 0), (COINS_BADGE_WIDTH, 24), (-196, -28), pivot=(1, 0)), color=DIM)]},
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
        # Darker than other overlays: its heading sits where the main menu's big title is.
        backdrop(SHADE[:3] + [0.86]),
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
            "playButton": "Play",
            "SniperTitle": "Header/SniperTitle", "AssaultTitle": "Header/AssaultTitle"},
        # Made with the scene, so its creation (which sets the mode to Sniper, except on the way
        # back from a result) is over before the first mode choice; then hidden until shown.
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

# --- the weapon shop and the briefing ----------------------------------------------------------
# The briefings, one per mission and mode, exactly as the players read them (the missing spaces
# after full stops and the typographic apostrophes are part of the texts).
SNIPER_BRIEFINGS = [
    "Practice mode: Shoot down 5 enemy soldiers guarding their area.",
    "Find and shoot down 5 enemies hidden in the fields.",
    "Stop the enemy artillery before it leaves their base!",
    "Kill Two Walking Enemies,try to kill them with a Single Fire to improve your Shooting SKills",
    "There has been a robbery at the bank.Kill the 3 escaping robbers before they get too far!",
    "Monitor the two approaching enemy cars on the bridge and shoot their drivers using your sniper skills.",
    "Stop the enemy army before it leaves the base.Shoot down 2 cars, 2 tanks and 9 enemy guards that will appear in 3 waves!",
    "Find and snipe 11 hidden enemies, 1 tank and 1 car in the forest. Shoot them without disclosing your position!",
    "4 enemies are on a bridge on guard duty for their car to pass.Killthem and shoot the car driver before it crosses!",
    "4 enemy guards are on lookout on the city crossroads for their ammo artillery to cross.Kill them and the enemy soldiers in the car using your sniper skills.",
    "The enemy army is carrying out a military raid.Take out the battalion before they attack!",
    "3 enemy tanks are crossing the tunnels in the mountains. Kill the enemies on them.",
    "Monitor the two approaching enemy cars on the bridge and shoot their drivers using your sniper skills",
    "8 enemies are on guard duty for 2 of their cars to pass at a city crossroads.Kill them and the car drivers.",
    "You’re standing on a bridge with 8 enemy cars approaching.Shoot the drivers before the cars cross you!",
    "9 prisoners have escaped from jail and are making a run for it!Kill them before they get too far.",
    "The enemies have infiltrated the tunnels in the mountains.Take out the car followed by a tank.",
    "Kill the 9 terrorists before they enter the white house using your sniper skills.",
    "9 terrorists are making an escape in 3 waves.Kill them before they cross the bridge!",
    "The enemies are spread in their forest hideout.Find and kill all 12 enemies and 2 tanks.",
    "The enemy army is leaving their military hideout for attack.Kill all 12 enemy soldiers, 3 cars and 3 tanks before they leave.",
    "The enemy army has entered the city.The enemies will come in two waves, with one car and two tanks followed by two more tanks.Take them all out.",
    "Kill the battalion of 20 enemy soldiersthat comes in waves of two.",
    "The enemy has infiltrated the mountain tunnels.They will comes in 3 strong waves; take them all out.",
    "The enemy has infiltrated the mountain tunnels. They will comes in 3 strong waves; kill them all.",
    "4 enemies are on a bridge on guard duty for their 8 of their cars to pass in 3 waves.Kill them and shoot the car drivers before they cross!",
    "The enemy is hidden in the valley.Locate and kill 12 enemy soldiers and 2 tanks using your sniper skills.",
    "The White house is under attack!Stop the 20 robbers that come in waves of 3.",
    "You’re at the top of a building.Lookout for enemy troops of 10 soldiers crossing the bridge in three waves and kill them.",
    "12 waves. 3 cars. 4 enemy guards are standing at a crossroads for 12 of their cars to pass in waves of 3.Kill the guards and the car drivers before they cross.",
    "There has been a robbery at the museum.Kill the 12 escaping robbers before they get too far!",
    "8 enemy tanks and 3 enemy cars are moving across the city.Kill all the enemies.",
    "Kill 12 enemy soldiers coming in 3 waves before they cross the river to the other side.",
    "The enemies are hidden in the valley.Locate and shoot down 4 tanks and 12 enemies that appear in 3 waves.",
    "The enemies are spread out in the forest.Find and kill 4 tanks and 16 enemy soldiers in 3 heavy waves.",
    "Find and shoot down the enemy soldiers in 4 enemy tanks hidden in the fields using your sniper skills.",
]

ASSAULT_BRIEFINGS = [
    "Look out for 4 idle enemies and 2 walking enemies. Kill them on the spot.",
    "You will face 2 Hiding and 3 walking enemies shooting at you. Kill all of them to complete the mission.",
    "Watch out for 1 idle and 3 shooting enemies. Kill them to complete the level.",
    "The enemy forces have spread out! Locate and destroy 2 idle enemies, 1 moving shooting enemy, 1 rocket launcher, and 1 enemy car to complete the mission.",
    "Watch out for 5 idle and 1 walking shooting enemy, 1 rocket launcher and 1 enemy car. Annihilate them all!",
    "Prepare yourself to face 5 idle shooting and 2 walking shooting enemies.Also look ouut for an enemy rocket launcher and destroy it!",
    "The battle gets tougher!Look out for 3 enemy shooters, 1 enemy rocket launcher and 2 enemy cars.Destroy them all to complete the level.",
    "Locate and shoot down 3 idly shooting enemies, 1 enemy soldier shooting while walking, and one enemy car.",
    "Find and kill 3 idly shooting enemies, 1 enemy soldier shooting and walking and 1 enemy car.",
    "Find and shoot down 4 idle shooting enemies, 1 enemy rocket launcher and 1 enemy car to complete the mission.",
    "Watch out for 7 enemy shooters, 1 idle enemy and 1 rocket launcher.Destroy them all to complete the mission.",
    "The enemy forces have strengthened.Go and kill 4 of their soldiers, destroy 2 rocket launchers and 1 enemy car to proceed further.",
    "The enemy forces have launched a new wave of attack.Find and destroy all 11 enemy shooters, 2 rocket launchers, 1 enemy car and 1 walking shooting enemy soldier.",
    "Destroy the enemy by taking down 14 of their enemy shooters, and 1 rocket launcher.",
    "Prepare yourself to face 7 enemy shooters, 2 enemy rocket launchers and 1 enemy car.Destroy them all to complete the level.",
    "Find and kill 5 idle shooting enemies, 2 enemy cars and 1 enemy soldier shooting and walking.",
    "Watch out for 6 attacking enemy soldiers, 2 enemy cars and 1 shooting and walking soldier and annihilate them all to complete the mission.",
    "Locate and shoot down 2 idle and 2 shooting enemies, 2 rocket launchers and 2 enemy cars to complete the mission.",
    "Destroy the enemy by taking down 9 of their enemy shooters, 2 idle soldiers and 2 rocket launchers.",
    "A new wave of enemy attack has launched.Find and destroy 14 shooting enemy soldiers, 4 rocket launchers, 1 enemy car and 1 walking shooting enemy soldier.",
    "Prepare yourself to face 8 enemy shooters, 2 walking shootets, 2 rocket launchers and 2 enemy cars.Annihilate them all to complete the mission.",
    "The battle is getting intense.Target and destroy 2 idle enemy soldiers, 6 shooting soldiers, 2 rocket launchers and 3 enemy cars to complete the level.",
    "Watch out for 14 enemy shooters, 4 rocket launchers and 2 walking and shooting enemies.Shoot them all to complete the mission.",
    "Find and kill 7 enemy shooters.Destroy 3 enemy rocket launchers and 3 enemy cars to complete the mission.",
    "Destroy the enemy by taking down 12 of their shooter soldiers and 3 enemy cars to complete the mission.",
    "Locate and shoot down 15 shooting enemy soldiers, 2 walking shooters and 1 enemy car to complete the level.",
    "Find and destroy 14 enemy shooters, 3 rocket launchers and 1 enemy car to complet the mission.",
    "The attack is getting fiercer.Target and shoot down 12 idle enemy shooters, 2 walking attackers, 3 rocket launchers and 1 enemy car to proceed to the next level.",
    "Watch out for 9 enemy shooter soldiers, 3 walking shooters and 3 enemy cars. Destroy them all.",
    "Get ready to face 5 idle enemy shooters, 2 walking attacking soldiers and 2 enemy cars to complete the level.",
    "The enemy is getting stronger.Prepare to destroy 10 idle enemy attackers, 2 idle soldiers and 4 rocket launchers to proceed further.",
    "Target and kill 6 idle enemy shooters, 2 walking shooters and 2 enemy cars to complete this mission.",
    "Shoot down 14 idle enemy shooters and 2 walking shooters. Stay very vigilant as the enmey is fierce.",
    "Find and destroy 9 idle enemy shooter soldiers, 2 walking shooters and 1 enemy car.",
    "Watch out for 7 idle enemy shooter soldiers, 1 walking shooter soldier and 1 enemy car.Destroy them all to complete the level.",
    "Target and shoot down 11 idle enem shooters, 2 idle soldiers and 3 enemy rocket launchers to complete the mission.",
]


SHOWCASE_LAYER = 9
GUN_BAR = [0.98, 0.78, 0.3, 1]
NEED_BAR = [0.86, 0.45, 0.3, 1]
BAR_GROUND = [0.05, 0.06, 0.07, 0.8]


def power_row(name, label, y, bar_color):
    """A power text with its bar under it (the bar's fill is the value)."""
    return [
        text(name + "Text", label, BUTTON, rect((0.5, 0.5), (420, 34), (330, y)), bold=True, align="MiddleLeft"),
        obj(name + "Bar", rect((0.5, 0.5), (420, 20), (330, y - 30)), {
            "Image": {"sprite": "tile", "type": "Sliced", "color": BAR_GROUND, "raycastTarget": False}}, [
            # Inset into the track's face, so that a full bar's square ends stay inside its rounded ones.
            obj("Fill", dict(rect(stretch=True), sizeDelta=[-12, -10]),
                {"Image": {"color": bar_color, "type": "Filled", "fillMethod": "Horizontal", "raycastTarget": False}}),
        ]),
    ]


def frame(w, h, thick=3, color=(0.95, 0.93, 0.88, 0.55)):
    """Four thin edges: a window that lets the showcase camera's picture through."""
    c = list(color)
    return [
        image("Top", None, dict(rect((0.5, 1), (w, thick), pivot=(0.5, 1))), c),
        image("Bottom", None, dict(rect((0.5, 0), (w, thick), pivot=(0.5, 0))), c),
        image("Left", None, dict(rect((0, 0.5), (thick, h), pivot=(0, 0.5))), c),
        image("Right", None, dict(rect((1, 0.5), (thick, h), pivot=(1, 0.5))), c),
    ]


def shop_dialog():
    """The message dialog; child 1 is the offer to watch a video."""
    shop = ".", "SelectionMenu"
    return obj("Dialogue", rect(stretch=True), {"Image": {"color": SHADE, "raycastTarget": True}}, [
        obj("Panel", rect((0.5, 0.5), (640, 300)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": [1, 1, 1, 0.97], "raycastTarget": True}}, [
            text("Message", "", HEADING, rect((0.5, 1), (580, 150), (0, -30), pivot=(0.5, 1)), bold=True),
            button("Close", "CLOSE", rect((0.5, 0), (240, 66), (150, 30), pivot=(0.5, 0)),
                   calls((shop[0], shop[1], "OnCloseDialogueButton"))),
        ]),
        # Wide enough for its label on one line beside the play icon.
        button("WatchVideo", "WATCH NOW", rect((0.5, 0.5), (290, 66), (-150, -87)),
               calls((shop[0], shop[1], "OnRewardedVideoButton")), color=PRIMARY, icon="icon_play"),
    ], active=False)


def briefing():
    """The briefing over the shop: a typed heading, the typed orders, then START."""
    card = "Briefing/Card/"
    desk = ("Briefing", "LevelDescriptionScreen", "OnStartButton")
    story = text("Story", "", BUTTON, rect((0.5, 1), (820, 230), (0, -150), pivot=(0.5, 1)), align="UpperLeft")
    story["components"]["LevelDesText"] = {"TypingSound": "Briefing", "NextButton": card + "Next",
                                           "SniperTexts": SNIPER_BRIEFINGS, "AssaultTexts": ASSAULT_BRIEFINGS}
    story["components"]["Text"]["lineSpacing"] = 1.25
    title = text("Title", "MISSION BRIEFING", TITLE, rect((0, 1), (700, 56), (40, -58), pivot=(0, 1)), bold=True,
                 align="MiddleLeft")
    title["components"]["TextWritingScript"] = {}  # quiet: the orders below carry the typing sound
    channel = text("Channel", "SECURE CHANNEL  \u00b7  ORDERS FROM COMMAND", CAPTION,
                   rect((0, 1), (600, 26), (40, -26), pivot=(0, 1)), color=GOLD, bold=True, align="MiddleLeft")
    channel["components"]["AutoType"] = {"Typer": card + "Channel", "AutoPlay": True, "letterPause": 0.04}
    return obj("Briefing", rect(stretch=True), {
        "Image": {"color": [0.02, 0.03, 0.04, 0.86], "raycastTarget": True},
        "AudioSource": {"clip": "typing", "playOnAwake": False, "volume": 0.55},
        "LevelDescriptionScreen": {"missionTitle": card + "Title"}}, [
        obj("Card", rect((0.5, 0.5), (900, 480), (0, -8)), {
            "Image": {"sprite": "panel", "type": "Sliced", "color": [1, 1, 1, 0.97], "raycastTarget": True}}, [
            channel,
            image("Mark", "crosshair", rect((1, 1), (64, 64), (-32, -24), pivot=(1, 1)), GOLD),
            title,
            with_components(image("Rule", None, rect((0, 1), (240, 4), (40, -124), pivot=(0, 1)), GOLD),
                            pulse_colour(GOLD)),
            story,
            button("Next", "START", rect((1, 0), (280, 80), (-32, 30), pivot=(1, 0)), calls(desk),
                   size=TITLE, color=PRIMARY, icon="icon_play", active=False),
        ]),
    ], active=False)


def selection_menu():
    shop = (".", "SelectionMenu")
    guns = {kind: ["/Showcase/Turntable/%s%d" % (kind, t) for t in range(1, 6)] for kind in ("Sniper", "Assault")}
    upgrade = obj("Upgrade", rect((0.5, 0.5), (420, 84), (330, -52)), {
        "Image": {"sprite": "button", "type": "Sliced", "color": [0.55, 0.41, 0.15, 1], "raycastTarget": True},
        "Button": {"onClick": calls(shop + ("OnBuyButton",))}}, [
        text("Label", "UPGRADE", HEADING, rect((0, 0.5), (200, 84), (26, 0), pivot=(0, 0.5)), bold=True, align="MiddleLeft"),
        image("Coin", "coin", rect((1, 0.5), (40, 40), (-140, 0), pivot=(1, 0.5))),
        text("Price", "10000", BUTTON, rect((1, 0.5), (110, 84), (-22, 0), pivot=(1, 0.5)), color=GOLD, bold=True,
             align="MiddleRight"),
    ])
    video = obj("Video", rect((0.5, 0.5), (420, 76), (330, -148)), {
        "Image": {"sprite": "button", "type": "Sliced", "color": SECONDARY, "raycastTarget": True},
        "Button": {"onClick": calls(shop + ("OnRewardedVideoButton",))}}, [
        text("Label", "WATCH VIDEO", BUTTON, rect((0, 1), (320, 40), (76, -6), pivot=(0, 1)), bold=True, align="MiddleLeft"),
        image("Icon", "icon_play", rect((0, 0.5), (40, 40), (22, 0), pivot=(0, 0.5))),
        text("Caption", "+2000 coins  \u00b7  +1 play", CAPTION, rect((0, 0), (320, 30), (76, 8), pivot=(0, 0)),
             color=GOLD, align="MiddleLeft"),
    ])
    window = obj("Window", rect((0.5, 0.5), (560, 330), (-240, -40)), {}, frame(560, 330))
    return obj("SelectionMenu", rect(stretch=True), {
        "SelectionMenu": {
            "Name": "SELECTION_MENU",
            "GunsSniper": guns["Sniper"], "GunsAssault": guns["Assault"],
            "coinsText": "Header/TopBar/Coins/Value",
            "PlayerGamePlayHealth": "Header/TopBar/Health/Value",
            "GunPowerText": "GunPowerText", "LevelPowerText": "LevelPowerText",
            "GunPowerBar": "GunPowerBar/Fill", "LevelPowerBar": "LevelPowerBar/Fill",
            "dialogue": "Dialogue", "dialogueText": "Dialogue/Panel/Message",
            "LevelDesScreen": "Briefing",
            "priceText": "Upgrade/Price", "gunText": "GunName", "missionText": "Header/Mission",
            "Showcase": "/Showcase"}}, [
        image("Shade", None, rect(stretch=True), [0.02, 0.03, 0.04, 0.55]),
        obj("Header", dict(rect((0.5, 1), (0, 100), pivot=(0.5, 1)), anchorMin=[0, 1], anchorMax=[1, 1]), {}, [
            button("Back", "BACK", rect((0, 1), (200, 60), (24, -22), pivot=(0, 1)),
                   calls(shop + ("OnBackButton",)), icon="icon_back"),
            text("Title", "WEAPON SHOP", TITLE, rect((0.5, 1), (700, 56), (0, -98), pivot=(0.5, 1)), bold=True),
            text("Mission", "", BODY, rect((0.5, 1), (600, 32), (0, -150), pivot=(0.5, 1)), color=GOLD, bold=True),
            {"template": "menus/TopBar"},
        ]),
        window,
        text("GunName", "", HEADING, rect((0.5, 0.5), (560, 40), (-240, -232)), bold=True),
    ] + power_row("GunPower", "Gun Power : 20%", 118, GUN_BAR)
      + power_row("LevelPower", "Power Required : 20%", 46, NEED_BAR) + [
        upgrade,
        video,
        button("Start", "START", rect((1, 0), (300, 84), (-28, 28), pivot=(1, 0)),
               calls(shop + ("OnStartMissionButton",)), size=TITLE, color=PRIMARY, icon="icon_play",
               extra=breathe(1.04)),
        shop_dialog(),
        briefing(),
    ], active=False)


def look(frm, to):
    """Euler angles (degrees) that turn +Z from frm towards to."""
    import math
    d = [to[i] - frm[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [round(pitch, 2), round(yaw, 2), 0]


def showcase():
    """The shop's 3D showcase, far from the menu's world and on a layer of its own."""
    L = SHOWCASE_LAYER

    def piece(name, pos, scale, material, color):
        return {"name": name, "layer": L, "transform": {"position": pos, "scale": scale},
                "components": {"MeshFilter": {"mesh": "cube"},
                               "MeshRenderer": {"material": material, "color": color, "castShadows": False}}}

    def spot(name, pos, color, intensity, angle):
        return {"name": name, "transform": {"position": pos, "rotation": look(pos, (0, 0, 0))},
                "components": {"Light": {"type": "Spot", "color": color, "intensity": intensity, "range": 9,
                                         "spotAngle": angle, "shadows": False}}}

    gun_objects = []
    for kind in ("Sniper", "Assault"):
        for t in range(1, 6):
            gun_objects.append({"name": "%s%d" % (kind, t), "active": False, "layer": L,
                                "transform": {"rotation": [0, 90, 0]},
                                "components": {"ShowcaseGun": {"kind": kind, "tier": t, "length": 1.2, "layer": L}}})
    cam_pos = [0, 0.42, -2.0]
    return {"name": "Showcase", "active": False, "transform": {"position": [3000, 0, 3000]},
            "_note": "The weapon shop turns the current gun here; only its camera (layer 9) sees it.",
            "children": [
                {"name": "Turntable", "components": {"Turntable": {"degreesPerSecond": 24}},
                 "children": gun_objects + [piece("Plinth", [0, -0.3, 0], [1.35, 0.05, 0.34], "metal", [0.3, 0.3, 0.32])]},
                piece("Floor", [0, -0.36, 0.6], [8, 0.04, 5], "concrete", [0.16, 0.16, 0.17]),
                piece("Wall", [0, 1.0, 2.2], [8, 4, 0.1], "concrete", [0.26, 0.27, 0.3]),
                spot("Key", [-1.3, 1.7, -1.4], [1, 0.93, 0.8], 2.5, 50),
                spot("Rim", [1.6, 1.1, 1.5], [0.7, 0.8, 1], 1.4, 60),
                {"name": "Camera", "transform": {"position": cam_pos, "rotation": look(cam_pos, (0, 0, 0))},
                 "components": {"Camera": {"fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 30, "depth": 2,
                                           "clearFlags": "SolidColor", "backgroundColor": [0.08, 0.09, 0.1, 1],
                                           "cullingMask": 1 << L},
                                "ShowcaseView": {"window": "/Canvas/SelectionMenu/Window"}}},
            ]}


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
        write("SelectionMenu", selection_menu()),
        write("Showcase", showcase()),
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
