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
