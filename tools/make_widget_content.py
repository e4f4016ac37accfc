#!/usr/bin/env python3
"""Writes the widget stack's panels (content/templates/widgets/), its database
(content/settings/WidgetDatabase.json) and its scene (content/scenes/Widgets.json).

The widget stack is a layer of its own: no screen of the game opens it; the Widgets scene places
LoadMainMenuWidget beside a WidgetManager and a canvas tagged "Parent", and the panels come from
the database rows. The panels borrow the menus' type scale, palette and button shapes. Edit this
script and run it (python3 tools/make_widget_content.py).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_content import (BODY, BUTTON, CARD, DIM, HEADING, INK, PRIMARY, ROOT, SECONDARY,  # noqa: E402
                               button, obj, rect, text)

OUT = os.path.join(ROOT, "content", "templates", "widgets")

# Slides in from below and out to the right (screen fractions), a short scale pop on the others.
SLIDE = {"IsPosition": True, "sPosition": [0.5, -0.5, 0], "ePosition": [0.5, 0.5, 0],
         "TweenType": "easeOutBack", "Time": 0.35}
POP = {"IsScale": True, "sScale": [0.6, 0.6, 1], "eScale": [1, 1, 1], "TweenType": "easeOutBack", "Time": 0.25}


def panel(name, widget, title, size, buttons, tween=None, extra=None):
    """A card with a title and a column of buttons; `widget` names the panel's component, whose
    fields point at the buttons (field -> button name)."""
    w, h = size
    kids = [text("Title", title, HEADING, rect((0.5, 1), (w - 40, 60), (0, -20)), bold=True)]
    fields = {}
    y = -100
    for field, label, primary in buttons:
        bname = label.title().replace(" ", "") + "Button"
        kids.append(button(bname, label, rect((0.5, 1), (w - 120, 64), (0, y)), [],
                           color=PRIMARY if primary else SECONDARY))
        fields[field] = bname
        y -= 80
    kids += extra or []
    comps = {"Image": {"sprite": "panel", "type": "Sliced", "color": CARD, "raycastTarget": True},
             "CanvasGroup": {}, widget: fields}
    if tween:
        comps["WidgetTween"] = tween
    return obj(name, rect(size=size), comps, kids)


def panels():
    return {
        "wMainMenu": panel("wMainMenu", "wMainMenu", "WIDGETS", (520, 290),
                           [("m_settingButton", "Settings", True), ("m_miniGameButton", "Mini Game", False)],
                           POP),
        "wSetting": panel("wSetting", "wSetting", "SETTINGS", (480, 460),
                          [("m_audioButton", "Audio", False), ("m_gameButton", "Game", False),
                           ("m_saveButton", "Save", False), ("m_closeButton", "Close", True)], POP),
        "wAudioSettings": panel("wAudioSettings", "wAudioSettings", "AUDIO", (420, 240),
                                [("m_closeButton", "Close", True)]),
        "wGameSettings": panel("wGameSettings", "wGameSettings", "GAME", (420, 240),
                               [("m_closeButton", "Close", True)], SLIDE),
        "wSaveChanges": panel("wSaveChanges", "wSaveChanges", "SAVE CHANGES?", (420, 320),
                              [("m_yesButton", "Yes", True), ("m_noButton", "No", False)]),
        "wMiniGame": panel("wMiniGame", "wMiniGame", "MINI GAME", (560, 380),
                           [("m_closeButton", "Close", True)], SLIDE,
                           [text("Lucky", "Press space", BODY, rect((0.5, 0), (500, 120), (0, 40)), color=DIM)]),
        "wPopUp": panel("wPopUp", "wPopUp", "NOTICE", (420, 240), [("m_closeButton", "Close", True)], POP),
    }


def database():
    rows = [("MainMenu", "wMainMenu", True), ("Setting", "wSetting", True), ("AudioSetting", "wAudioSettings", False),
            ("GameSetting", "wGameSettings", False), ("SaveSetting", "wSaveChanges", False),
            ("MiniGame", "wMiniGame", False)]
    return {"_note": "The widget stack's panels: Id (a WidgetName), perfabPath (the template), PoolOnLoad (kept "
                     "for reuse once popped). Written by tools/make_widget_content.py.",
            "database": [{"Id": i, "perfabPath": "widgets/" + p, "PoolOnLoad": pool} for i, p, pool in rows]}


def scene():
    # The mini game's text field points inside its own panel.
    return {
        "name": "Widgets",
        "_note": "The widget stack on its own: LoadMainMenuWidget pushes the widget main menu on the canvas tagged "
                 "Parent. Written by tools/make_widget_content.py.",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
             "components": {"Camera": {"clearFlags": "SolidColor", "backgroundColor": [0.09, 0.11, 0.13]}}},
            {"name": "Canvas", "tag": "Parent",
             "components": {"RectTransform": {}, "Canvas": {"referenceResolution": [1280, 720],
                                                            "matchWidthOrHeight": 0.5}},
             "children": [text("Caption", "Widget stack", BUTTON, rect((0.5, 1), (600, 60), (0, -20)), color=INK)]},
            {"name": "WidgetManager", "components": {"WidgetManager": {}}},
            {"name": "WidgetLoader", "components": {"LoadMainMenuWidget": {}}},
        ],
    }


def dump(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
    print(os.path.relpath(path, ROOT))


def main():
    for name, tree in panels().items():
        if name == "wMiniGame":
            tree["components"]["wMiniGame"]["m_text"] = "Lucky"
        dump(os.path.join(OUT, name + ".json"), tree)
    dump(os.path.join(ROOT, "content", "settings", "WidgetDatabase.json"), database())
    dump(os.path.join(ROOT, "content", "scenes", "Widgets.json"), scene())
    return 0


if __name__ == "__main__":
    sys.exit(main())
