"""What the two campaign generators write the same way: a JSON file in the content's own
layout, and the Levels template that lists a campaign's 36 missions for the GameController."""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "content", "templates", "levels")


def write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_campaign(prefix, build, note, count=36):
    """levels/<prefix>01..NN.json from build(n) (stale ones of that name removed first), then
    the campaign's Levels list."""
    for name in os.listdir(LEVELS):
        # only the generated two-digit names: hand-made levels (Sniper2.json) are read, not written
        number = name[len(prefix):-len(".json")]
        if name.startswith(prefix) and name.endswith(".json") and len(number) == 2 and number.isdigit():
            os.remove(os.path.join(LEVELS, name))
    for n in range(1, count + 1):
        write_json(os.path.join(LEVELS, "%s%02d.json" % (prefix, n)), build(n))
    write_levels_list(prefix, note, count)


def write_levels_list(prefix, note, count=36):
    """content/templates/<prefix>Levels.json: "Level 1".."Level N", each the template
    levels/<prefix>NN, inactive until the controller picks it, and the bullet camera's object."""
    levels = {
        "name": "Levels",
        "_note": note,
        "components": {"GameController": {"levels": ["Level %d" % n for n in range(1, count + 1)]},
                       "CustomActionCamera": {"ActionCam": "ActionCam"}},
        "children": [{"template": "levels/%s%02d" % (prefix, n), "name": "Level %d" % n, "active": False}
                     for n in range(1, count + 1)]
        + [{"name": "ActionCam", "active": False}],
    }
    write_json(os.path.join(ROOT, "content", "templates", "%sLevels.json" % prefix), levels)
