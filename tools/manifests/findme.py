#!/usr/bin/env python3
"""Writes assets/findMe/pictures.json: Nitzi, and three busy scenes with their 19 hiding spots each.

A spot is Nitzi's top-left corner as fractions of the scene; at every spot a bush of leaves is
drawn behind where Nitzi stands, so the green figure blends in. Run from the repository root.
"""
import json
import random

from manifest_json import write

W, H = 1250, 880                      # 1.42045 : 1
FIG_W, FIG_H = 0.02933, 0.02933 * 2.183908045977011 * W / H
FIRST = [[0.048, 0.345714286], [0.883333333, 0.234741784], [0.260666667, 0.239396795]]
SCENES = [
    {"about": "a flower meadow under a blue sky", "sky": ["#8FD3FF", "#D8F1FF"], "ground": "#7CC36B",
     "top": "#E8524A", "things": ["1f33c", "1f337", "1f33b", "1f98b", "1f41e", "1f41d", "1f344", "1f407", "1f98a",
                                  "1f426", "1f333", "1f332", "1f31e", "1f3e1", "1f40c", "1f414"]},
    {"about": "a busy toy room", "sky": ["#FFE6B8", "#FFF6E0"], "ground": "#C98A5A", "top": "#3A6FD8",
     "things": ["1f9f8", "1fa80", "1f3b2", "1f697", "1f682", "1f388", "1f381", "26bd", "1f3c0", "1f58d", "1f4da",
                "1fa81", "1f3a8", "1f9e9", "1f6f4", "1f941"]},
    {"about": "a sea shore with fish and shells", "sky": ["#6EC6F0", "#BFE9FF"], "ground": "#F3D38B", "top": "#F2B705",
     "things": ["1f420", "1f421", "1f419", "1f980", "1f41a", "1f42c", "1f433", "1f334", "26f1", "1f3d6", "2693",
                "1f6a4", "1f985", "1f422", "1f30a", "1f99e"]},
]
LEAVES = ["1f33f", "1f331", "1f340", "1f33e"]


def spots(rng, first):
    out = [first]
    while len(out) < 19:
        p = [round(rng.uniform(0.01, 0.95), 6), round(rng.uniform(0.08, 0.89), 6)]
        if all(abs(p[0] - q[0]) > 0.06 or abs(p[1] - q[1]) > 0.12 for q in out):
            out.append(p)
    return out


def scene(rng, s, spot_list):
    ops = [
        {"op": "rect", "x": 0, "y": 0, "w": W, "h": H,
         "fill": {"linear": [0, 0, 0, H * 0.55], "stops": [[0, s["sky"][0]], [1, s["sky"][1]]]}},
        {"op": "rect", "x": 0, "y": H * 0.55, "w": W, "h": H * 0.45, "fill": s["ground"]},
    ]
    for _ in range(90):
        side = rng.uniform(48, 96)
        ops.append({"op": "emoji", "code": rng.choice(s["things"]), "x": round(rng.uniform(-10, W - side + 10), 1),
                    "y": round(rng.uniform(H * 0.05, H - side + 10), 1), "w": round(side, 1), "h": round(side, 1),
                    "rotate": round(rng.uniform(-25, 25), 1)})
    for fx, fy in spot_list:
        x, y, w, h = fx * W, fy * H, FIG_W * W, FIG_H * H
        side = h * 1.1
        ops.append({"op": "emoji", "code": rng.choice(LEAVES), "x": round(x + w / 2 - side / 2, 1),
                    "y": round(y + h / 2 - side / 2, 1), "w": round(side, 1), "h": round(side, 1)})
    ops.append({"op": "rect", "x": 0, "y": 0, "w": W, "h": H * 0.045, "fill": s["top"]})
    return ops


def main():
    rng = random.Random(17)
    entries = [{
        "name": "findMe.png",
        "about": "Nitzi, the green sprout, drawn tall to fill a 1 : 2.1839 box, on a transparent background.",
        "size": [229, 500], "aspect": "1:2.1839",
        "draw": [{"op": "group", "scale": [1, 500 / 274.8], "ops": [
            {"op": "mascot", "x": 0, "y": 0, "w": 229, "h": 274.8, "pose": "happy"}]}],
    }]
    for n, s in enumerate(SCENES):
        spot_list = spots(rng, FIRST[n])
        entries.append({
            "name": f"back{n}.png",
            "about": f"A busy scene of {s['about']}, its top edge in its own colour, with a leafy bush at each of Nitzi's hiding spots.",
            "size": [W, H], "aspect": 1.42045,
            "posibbleLocations": spot_list,
            "draw": scene(rng, s, spot_list),
        })
    doc = {"kind": "pictures", "folder": "findMe",
           "about": "The hidden-mascot game: Nitzi and three scenes to hide in. Each scene lists its 19 hiding spots "
                    "(Nitzi's top-left corner in fractions of the scene), which the screen's table repeats.",
           "entries": entries}
    write("assets/findMe/pictures.json", doc)
    for n, e in enumerate(entries[1:]):
        print(n, json.dumps(e["posibbleLocations"]))


if __name__ == "__main__":
    main()
