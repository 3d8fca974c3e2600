# One piece of tools/manifests/paint.py (run that from the repository root).
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from outlines import fmt, polyd, r

COLOURS = [("colorYellow", "#FFF200", "yellow"), ("colorBlueLight", "#2AB8EA", "light blue"), ("colorOrange", "#F7941D", "orange"),
           ("colorPink", "#F93E93", "pink"), ("colorRed", "#ED1C24", "red"), ("colorGreen", "#8DC63F", "green"),
           ("colorBlue", "#1B75BC", "blue"), ("colorPurple", "#C13AC1", "purple")]

def blob_path():
    c = (95, 92)
    pts = []
    for k in range(120):
        t = 2 * math.pi * k / 120
        rr = 64 + 6 * math.sin(5 * t + 0.4) + 4 * math.sin(3 * t + 1.3) + 2.5 * math.sin(8 * t)
        pts.append((c[0] + rr * math.cos(t), c[1] + rr * math.sin(t)))
    return polyd(pts, True)

blob = [{"op": "group", "shadow": {"dx": 0, "dy": 5, "blur": 7, "color": "#00000055"}, "ops": [
            {"op": "path", "d": blob_path(), "fill": "$color", "stroke": "#FFFFFF", "lineWidth": 7},
            {"op": "circle", "cx": 160, "cy": 150, "r": 11, "fill": "$color", "stroke": "#FFFFFF", "lineWidth": 5},
            {"op": "circle", "cx": 28, "cy": 150, "r": 8, "fill": "$color", "stroke": "#FFFFFF", "lineWidth": 5},
            {"op": "circle", "cx": 165, "cy": 38, "r": 7, "fill": "$color", "stroke": "#FFFFFF", "lineWidth": 4}]},
        {"op": "ellipse", "cx": 66, "cy": 62, "rx": 17, "ry": 10, "rotate": -35, "fill": "#FFFFFF80"},
        {"op": "circle", "cx": 88, "cy": 48, "r": 5, "fill": "#FFFFFF70"}]

def entry(name, about, size, draw, aspect=None):
    e = {"name": name, "about": about, "size": size}
    if aspect: e["aspect"] = aspect
    e["draw"] = draw
    return e

entries = []
for name, col, word in COLOURS:
    entries.append(entry(name, f"Colour button: a round splash of {word} paint, {col} at its middle, with a white rim.", [190, 190],
                         [{"op": "use", "template": "paintColorBlob", "with": {"color": col}}], "1:1"))

entries.append(entry("colorPalleteButton", "Button that opens the palette: a painter's palette.", [190, 190],
                     [{"op": "use", "template": "emojiShadowed", "with": {"code": "1f3a8", "x": 14, "y": 12, "w": 162, "h": 162}}], "1:1"))

entries.append(entry("eraser", "The eraser: a pink rubber block in a blue sleeve, tilted; width 1.0155 x height.", [262, 258], [
    {"op": "group", "rotate": -28, "origin": [131, 129], "shadow": {"dx": 0, "dy": 6, "blur": 8, "color": "#00000050"}, "ops": [
        {"op": "rect", "x": 26, "y": 82, "w": 210, "h": 94, "r": 20, "fill": {"linear": [0, 82, 0, 176], "stops": [[0, "#FFC2DA"], [1, "#FF7FB0"]]}, "stroke": "#FFFFFF", "lineWidth": 7},
        {"op": "path", "d": "M 118 82 H 216 Q 236 82 236 102 V 156 Q 236 176 216 176 H 118 Z", "fill": {"linear": [0, 82, 0, 176], "stops": [[0, "#7CC4FF"], [1, "#2F7FD8"]]}, "stroke": "#FFFFFF", "lineWidth": 7},
        {"op": "line", "points": [[150, 90], [150, 168]], "stroke": "#FFFFFF90", "lineWidth": 6},
        {"op": "line", "points": [[200, 90], [200, 168]], "stroke": "#FFFFFF90", "lineWidth": 6},
        {"op": "rect", "x": 40, "y": 92, "w": 60, "h": 16, "r": 8, "fill": "#FFFFFF70"}]}], "131:129"))

S = 128
def square(fill): return {"op": "rect", "x": 0, "y": 0, "w": S, "h": S, "fill": fill}

def heart(cx, cy, s, fill):
    d = (f"M {fmt(cx, cy + 0.9*s)} C {fmt(cx - 1.3*s, cy + 0.1*s)} {fmt(cx - 0.9*s, cy - 0.9*s)} {fmt(cx, cy - 0.35*s)} "
         f"C {fmt(cx + 0.9*s, cy - 0.9*s)} {fmt(cx + 1.3*s, cy + 0.1*s)} {fmt(cx, cy + 0.9*s)} Z")
    return {"op": "path", "d": d, "fill": fill}

def flower(cx, cy, s, petal, middle):
    ops = [{"op": "circle", "cx": r(cx + s*math.cos(math.radians(72*k - 90))), "cy": r(cy + s*math.sin(math.radians(72*k - 90))), "r": r(0.62*s), "fill": petal} for k in range(5)]
    return ops + [{"op": "circle", "cx": cx, "cy": cy, "r": r(0.55*s), "fill": middle}]

rainbow = ["#FF595E", "#FF924C", "#FFCA3A", "#8AC926", "#1982C4", "#6A4C93"]
patterns = [
    ("rainbow stripes running diagonally", [square("#FFFFFF"), {"op": "group", "rotate": 45, "origin": [64, 64], "ops": [
        {"op": "rect", "x": -80 + 24*k, "y": -80, "w": 24, "h": 290, "fill": rainbow[k % 6]} for k in range(12)]}]),
    ("white and yellow polka dots on pink", [square("#FF6FAE"),
        {"op": "repeat", "count": [4, 4], "step": [32, 32], "ops": [{"op": "circle", "cx": 16, "cy": 16, "r": 9, "fill": "#FFFFFF"}]},
        {"op": "repeat", "count": [4, 4], "step": [32, 32], "ops": [{"op": "circle", "cx": 32, "cy": 32, "r": 4, "fill": "#FFE66D"}]}]),
    ("a yellow and orange checkerboard", [square("#FFE066"),
        {"op": "repeat", "count": [4, 4], "step": [32, 32], "ops": [{"op": "rect", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#FF8C42"}, {"op": "rect", "x": 16, "y": 16, "w": 16, "h": 16, "fill": "#FF8C42"}]}]),
    ("yellow stars and white dots on night blue", [square("#24408E"),
        {"op": "repeat", "count": [3, 3], "step": [43, 43], "ops": [{"op": "star", "cx": 21, "cy": 21, "r": 15, "inner": 0.45, "fill": "#FFD93D"}, {"op": "circle", "cx": 42, "cy": 40, "r": 3, "fill": "#FFFFFF"}]}]),
    ("red hearts on light pink", [square("#FFD6E5"),
        {"op": "repeat", "count": [3, 3], "step": [43, 43], "ops": [heart(21, 22, 15, "#E63946")]}]),
    ("white and dark blue waves on sky blue", [square("#5CC8F0"),
        {"op": "repeat", "count": [1, 6], "step": [0, 22], "vary": [{"c": "#FFFFFF"}, {"c": "#1D5FA8"}], "ops": [
            {"op": "path", "d": "M -8 10 Q 8 0 24 10 Q 40 20 56 10 Q 72 0 88 10 Q 104 20 120 10 Q 136 0 152 10", "stroke": "$c", "lineWidth": 6}]}]),
    ("white flowers with yellow middles on green", [square("#7BC96F"),
        {"op": "repeat", "count": [2, 2], "step": [64, 64], "ops": flower(32, 32, 15, "#FFFFFF", "#FFC300")},
        {"op": "repeat", "count": [2, 2], "step": [64, 64], "ops": flower(64, 64, 7, "#FFB3D1", "#FF6FAE")}]),
    ("orange and yellow zigzags on purple", [square("#8E44C9"),
        {"op": "repeat", "count": [1, 4], "step": [0, 32], "vary": [{"c": "#FF9F1C"}, {"c": "#FFE45E"}], "ops": [
            {"op": "line", "points": [[-8, 24], [8, 8], [24, 24], [40, 8], [56, 24], [72, 8], [88, 24], [104, 8], [120, 24], [136, 8]], "stroke": "$c", "lineWidth": 8}]}]),
]
for k, (about, draw) in enumerate(patterns, 1):
    entries.append(entry(f"patern{k}", f"Pattern {k}, its button and the stamp a drag lays: {about}, opaque edge to edge.", [S, S], draw, "1:1"))

frame_d = ("M 0 0 H 128 V 128 H 0 Z "
           "M 14 28 V 100 Q 14 114 28 114 H 100 Q 114 114 114 100 V 28 Q 114 14 100 14 H 28 Q 14 14 14 28 Z")
entries.append(entry("backattern", "The frame laid over each pattern button: a white square border with rounded inner corners, open in the middle so the pattern shows.", [S, S], [
    {"op": "path", "d": frame_d, "fill": "#FFFFFF"},
    {"op": "rect", "x": 14, "y": 14, "w": 100, "h": 100, "r": 14, "stroke": "#B9A6E8", "lineWidth": 4},
    {"op": "rect", "x": 1.5, "y": 1.5, "w": 125, "h": 125, "r": 4, "stroke": "#B9A6E8", "lineWidth": 3}], "1:1"))

def arrow(pointing_left):
    pts = [[36, 149], [188, 36], [188, 262]] if pointing_left else [[188, 149], [36, 36], [36, 262]]
    hi = [[78, 140], [168, 72], [168, 98]] if pointing_left else [[146, 140], [56, 72], [56, 98]]
    return [
        {"op": "group", "shadow": {"dx": 0, "dy": 6, "blur": 7, "color": "#00000055"}, "ops": [
            {"op": "poly", "points": pts, "fill": "#FFFFFF", "stroke": "#FFFFFF", "lineWidth": 56}]},
        {"op": "poly", "points": pts, "fill": {"linear": [0, 36, 0, 262], "stops": [[0, "#FFC04D"], [1, "#F77F00"]]},
         "stroke": {"linear": [0, 36, 0, 262], "stops": [[0, "#FFC04D"], [1, "#F77F00"]]}, "lineWidth": 34},
        {"op": "poly", "points": hi, "fill": "#FFFFFF55", "stroke": "#FFFFFF55", "lineWidth": 14}]
entries.append(entry("changeImageLeft", "The previous-picture arrow: a plump orange triangle with a white rim pointing left; width 0.751 x height.", [224, 298], arrow(True), "187:249"))
entries.append(entry("changeImageRight", "The next-picture arrow: a plump orange triangle with a white rim pointing right; width 0.751 x height.", [224, 298], arrow(False), "187:249"))

entries.append(entry("sendPaint", "The send button: a white paper plane flying up on a green rounded button, the word \"שליחה\" below it; width 0.9812 x height.", [438, 446], [
    {"op": "use", "template": "roundButton", "with": {"x": 18, "y": 14, "w": 402, "h": 408, "r": 80, "bottomY": 422, "top": "#7EE081", "bottom": "#2A9D4B", "rim": 12, "shadowDy": 7, "blur": 9}},
    {"op": "rect", "x": 50, "y": 32, "w": 338, "h": 90, "r": 45, "fill": "#FFFFFF30"},
    {"op": "line", "points": [[86, 262], [140, 236]], "stroke": "#FFFFFFB0", "lineWidth": 12},
    {"op": "line", "points": [[100, 300], [168, 266]], "stroke": "#FFFFFFB0", "lineWidth": 12},
    {"op": "group", "shadow": {"dx": 0, "dy": 5, "blur": 6, "color": "#00000045"}, "ops": [
        {"op": "poly", "points": [[108, 190], [350, 72], [200, 228]], "fill": "#FFFFFF", "stroke": "#FFFFFF", "lineWidth": 10},
        {"op": "poly", "points": [[200, 228], [350, 72], [244, 300]], "fill": "#D9ECFF", "stroke": "#D9ECFF", "lineWidth": 10},
        {"op": "poly", "points": [[200, 228], [244, 300], [206, 290]], "fill": "#A9CDEB", "stroke": "#A9CDEB", "lineWidth": 8}]},
    {"op": "text", "text": "שליחה", "x": 30, "y": 312, "w": 378, "h": 100, "size": 86, "color": "#FFFFFF", "weight": "heavy", "outline": {"color": "#1E7A3A", "width": 8}}], "365:372"))

entries.append(entry("closePallete", "Close button of the palette: a red round button with a white cross, in the lower part of a tall box; height 1.14925 x width.", [134, 154], [
    {"op": "group", "shadow": {"dx": 0, "dy": 4, "blur": 6, "color": "#00000055"}, "ops": [
        {"op": "circle", "cx": 67, "cy": 84, "r": 58, "fill": {"radial": [55, 70, 6, 67, 84, 62], "stops": [[0, "#FF8A8A"], [1, "#E02F3A"]]}, "stroke": "#FFFFFF", "lineWidth": 8}]},
    {"op": "line", "points": [[45, 62], [89, 106]], "stroke": "#FFFFFF", "lineWidth": 14},
    {"op": "line", "points": [[89, 62], [45, 106]], "stroke": "#FFFFFF", "lineWidth": 14}], "67:77"))

def dump_entry(e):
    head = {k: v for k, v in e.items() if k != "draw"}
    s = json.dumps(head, ensure_ascii=False)[:-1] + ', "draw": [\n'
    s += ",\n".join("        " + json.dumps(o, ensure_ascii=False) for o in e["draw"])
    return "    " + s + "\n      ]}"

doc = ('{\n  "kind": "atlas",\n  "output": "paint/atlas",\n  "padding": 2,\n'
       '  "about": "The painting screen\'s controls: eight colour splashes, the palette button, the eraser, eight pattern tiles and their frame, the two picture arrows, the send button and the palette\'s close button.",\n'
       '  "entries": [\n' + ",\n".join(dump_entry(e) for e in entries) + "\n  ]\n}\n")
open(sys.argv[1] + "/atlas.json", "w").write(doc)
json.loads(doc)
BLOB = blob
