# One piece of tools/manifests/paint.py (run that from the repository root).
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from outlines import fmt, r

W, H = 2048, 1200
ops = [{"op": "fill", "paint": {"linear": [0, 0, 0, 1000], "stops": [[0, "#FFF7E6"], [1, "#FFE6C7"]]}}]
# soft wallpaper: pale dots in staggered rows
ops.append({"op": "repeat", "count": [16, 8], "step": [128, 120], "ops": [
    {"op": "circle", "cx": 64, "cy": 70, "r": 9, "fill": "#FFD9A880"},
    {"op": "circle", "cx": 0, "cy": 10, "r": 6, "fill": "#FFFFFFA0"}]})
# bunting along the top in the eight paint colours
colours = ["#FFF200", "#2AB8EA", "#F7941D", "#F93E93", "#ED1C24", "#8DC63F", "#1B75BC", "#C13AC1"]
p0, c, p1 = (-20, 40), (1024, 190), (2068, 40)
def q(t): return ((1-t)**2*p0[0] + 2*(1-t)*t*c[0] + t*t*p1[0], (1-t)**2*p0[1] + 2*(1-t)*t*c[1] + t*t*p1[1])
ops.append({"op": "path", "d": f"M {fmt(*p0)} Q {fmt(*c)} {fmt(*p1)}", "stroke": "#B0846080", "lineWidth": 5})
n = 22
flags = []
for k in range(n):
    t0 = (k + 0.5) / n - 0.014; t1 = (k + 0.5) / n + 0.014
    a, b = q(t0), q(t1)
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    flags.append({"op": "poly", "points": [[r(a[0]), r(a[1])], [r(b[0]), r(b[1])], [r(mx), r(my + 78)]], "fill": colours[k % 8]})
ops.append({"op": "group", "shadow": {"dx": 0, "dy": 5, "blur": 6, "color": "#00000025"}, "ops": flags})
# skirting board and a wooden floor
ops += [{"op": "rect", "x": 0, "y": 1000, "w": W, "h": 200, "fill": {"linear": [0, 1000, 0, 1200], "stops": [[0, "#EDBF88"], [1, "#D9A066"]]}},
        {"op": "rect", "x": 0, "y": 984, "w": W, "h": 26, "fill": "#FFFFFF"},
        {"op": "line", "points": [[0, 1010], [W, 1010]], "stroke": "#D8B48A", "lineWidth": 3}]
for y in (1062, 1128):
    ops.append({"op": "line", "points": [[0, y], [W, y]], "stroke": "#C98E55", "lineWidth": 3})
for k in range(9):
    x = 110 + 230 * k + (60 if k % 2 else 0)
    ops.append({"op": "line", "points": [[x, 1012], [x, 1062]], "stroke": "#C98E55", "lineWidth": 3})
    ops.append({"op": "line", "points": [[x + 115, 1062], [x + 115, 1128]], "stroke": "#C98E55", "lineWidth": 3})
    ops.append({"op": "line", "points": [[x + 40, 1128], [x + 40, 1200]], "stroke": "#C98E55", "lineWidth": 3})
# framed pictures on the wall at both sides, paint things on the floor
def shadowed(op): return {"op": "group", "shadow": {"dx": 0, "dy": 8, "blur": 10, "color": "#00000035"}, "ops": [op]}
ops += [shadowed({"op": "emoji", "code": "1f5bc", "x": 70, "y": 330, "w": 260, "h": 260}),
        shadowed({"op": "rect", "x": 1750, "y": 300, "w": 210, "h": 250, "r": 10, "fill": "#C98E55", "stroke": "#A86F3C", "lineWidth": 6}),
        {"op": "rect", "x": 1772, "y": 322, "w": 166, "h": 206, "r": 4, "fill": "#FFFFFF"},
        {"op": "emoji", "code": "1f33b", "x": 1785, "y": 355, "w": 140, "h": 140},
        {"op": "ellipse", "cx": 200, "cy": 1110, "rx": 110, "ry": 26, "fill": "#F93E9350"},
        shadowed({"op": "emoji", "code": "1f3a8", "x": 120, "y": 930, "w": 180, "h": 180, "rotate": -12}),
        shadowed({"op": "emoji", "code": "1f58c", "x": 300, "y": 1000, "w": 130, "h": 130, "rotate": 20}),
        shadowed({"op": "emoji", "code": "1f58d", "x": 1700, "y": 1010, "w": 130, "h": 130, "rotate": -25}),
        shadowed({"op": "emoji", "code": "1f58d", "x": 1830, "y": 990, "w": 130, "h": 130, "rotate": 35})]
entry = {"name": "backGround.png",
         "about": "The painting room behind the board, stretched to the whole stage: a warm cream wall with pale dots, bunting in the eight paint colours along the top, a framed picture and a sunflower drawing on the sides and a wooden floor with a palette, a brush and crayons. The middle stays plain, as the board and its controls lie over it.",
         "size": [W, H]}
s = '{\n  "kind": "pictures",\n  "folder": "paint",\n  "about": "The painting screen\'s background.",\n  "entries": [\n    {\n'
s += "\n".join(f'      {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)},' for k, v in entry.items())
s += '\n      "draw": [\n' + ",\n".join("        " + json.dumps(o, ensure_ascii=False) for o in ops) + "\n      ]\n    }\n  ]\n}\n"
json.loads(s)
open(sys.argv[1] + "/background.json", "w").write(s)
