#!/usr/bin/env python3
"""Writes assets/complicatedPuzzle/Cpuzzle1..31.json: 31 scenes, each cut into its pieces.

Each scene is a drawn background with objects (Twemoji) standing on it; every object is one
piece. The layouts are drawn once from a fixed seed, so a rerun writes the same manifests.
Usage: tools/manifests/complicated_puzzle.py TWEMOJI_DIR
"""
import os, random, sys

from manifest_json import write

W, H = 1500, 1000
COUNTS = [13, 13, 10, 11, 10, 9, 9, 10, 10, 13, 11, 17, 11, 13, 10, 12, 9, 11, 11, 9, 7, 6, 12, 11, 16, 12, 13, 14, 16, 12, 10]
# Puzzle 22's places are fixed; its sizes fit them without overlaps.
FIXED22 = [(0.3856795378534509, 0.5850717631983945, 300), (0.0060488710374294015, 0.3106970216747232, 280),
           (0.49354707077819204, 0.11622790662987544, 240), (0.385127458354003, 0.021352687136861923, 150),
           (0.2100722504040582, 0.11466857402423065, 240), (0.6463470739786529, 0.4726947301337636, 300)]

def sky(top, bottom, ground, groundTop=0.68, extra=()):
    ops = [{"op": "fill", "paint": {"linear": [0, 0, 0, H], "stops": [[0, top], [1, bottom]]}},
           {"op": "rect", "x": 0, "y": H * groundTop, "w": W, "h": H * (1 - groundTop), "fill": ground}]
    return ops + list(extra)

SUN = {"op": "glow", "cx": 1380, "cy": 110, "r": 150, "color": "#FFE36E", "core": 0.35}
CLOUDS = [{"op": "ellipse", "cx": 260, "cy": 120, "rx": 120, "ry": 42, "fill": "#FFFFFFD0"},
          {"op": "ellipse", "cx": 900, "cy": 80, "rx": 150, "ry": 40, "fill": "#FFFFFFC0"}]
STARS = [{"op": "star", "cx": x, "cy": y, "r": 9, "fill": "#FFF8C0"} for x, y in
         [(120, 80), (420, 160), (760, 60), (1040, 190), (1320, 90), (230, 420), (980, 470), (620, 330)]]
WAVES = [{"op": "path", "d": f"M 0 {y} C 250 {y-30} 500 {y+30} 750 {y} C 1000 {y-30} 1250 {y+30} 1500 {y}",
          "stroke": "#FFFFFF40", "lineWidth": 6} for y in (180, 420, 660)]

BACKS = {
    "meadow": sky("#8FD3FF", "#D8F1FF", "#7CCB5B", 0.62, [SUN] + CLOUDS),
    "sea": [{"op": "fill", "paint": {"linear": [0, 0, 0, H], "stops": [[0, "#4FC3F7"], [1, "#0D47A1"]]}}] + WAVES +
           [{"op": "rect", "x": 0, "y": 900, "w": W, "h": 100, "fill": "#F2D59A"}],
    "night": [{"op": "fill", "paint": {"linear": [0, 0, 0, H], "stops": [[0, "#0B1340"], [1, "#3B2A7A"]]}}] + STARS,
    "desert": sky("#FFD89B", "#FFF1D6", "#E9B96E", 0.7, [SUN]),
    "snow": sky("#B3E5FC", "#E1F5FE", "#FFFFFF", 0.6, CLOUDS),
    "room": [{"op": "fill", "paint": "#FCE9C8"},
             {"op": "rect", "x": 0, "y": 700, "w": W, "h": 300, "fill": "#C98B55"},
             {"op": "rect", "x": 560, "y": 90, "w": 380, "h": 260, "r": 12, "fill": "#BFE6FF", "stroke": "#8D5A2B", "lineWidth": 14}],
    "kitchen": [{"op": "fill", "paint": "#E8F6EF"},
                {"op": "repeat", "count": [15, 6], "step": [100, 100],
                 "ops": [{"op": "rect", "x": 4, "y": 4, "w": 92, "h": 92, "fill": "#FFFFFF80"}]},
                {"op": "rect", "x": 0, "y": 640, "w": W, "h": 360, "fill": "#B07A4F"}],
    "beach": sky("#7FD8FF", "#CDEFFF", "#F6D98B", 0.55,
                 [{"op": "rect", "x": 0, "y": 450, "w": W, "h": 100, "fill": "#3FA9F5"}, SUN]),
    "jungle": sky("#A5E887", "#D9F7C8", "#4E9F3D", 0.66,
                  [{"op": "circle", "cx": x, "cy": 600, "r": 170, "fill": "#3E8E41A0"} for x in (150, 600, 1050, 1450)]),
    "city": sky("#9ED8FF", "#E3F4FF", "#9E9E9E", 0.75,
                [{"op": "rect", "x": x, "y": 750 - h, "w": 160, "h": h, "fill": c} for x, h, c in
                 [(40, 320, "#B0BEC5"), (260, 420, "#CFD8DC"), (520, 260, "#B0BEC5"), (820, 380, "#CFD8DC"), (1120, 300, "#B0BEC5")]]),
    "garden": sky("#CFF3FF", "#F3FCFF", "#9ADB6A", 0.5, CLOUDS + [SUN]),
    "party": [{"op": "fill", "paint": {"linear": [0, 0, W, H], "stops": [[0, "#FFD1E8"], [1, "#D7C8FF"]]}}] +
             [{"op": "circle", "cx": (i * 137) % W, "cy": (i * 211) % H, "r": 12, "fill": c}
              for i, c in enumerate(["#FF8A80", "#FFD54F", "#81D4FA", "#A5D6A7"] * 6)],
}

THEMES = [
    ("farm", "meadow", "🐄 🐖 🐑 🐓 🐎 🐐 🦆 🐇 🐕 🌻 🚜 🏡 🌳 🐈 🐤 🥕 🌽"),
    ("sea", "sea", "🐠 🐟 🐙 🦀 🐬 🐳 🦈 🐚 🐢 🦑 🦐 🐡 ⚓ 🐋 🦞 🪼 🐊"),
    ("space", "night", "🚀 🌙 ⭐ 🪐 ☄ 🛸 🌍 🛰 🌟 👽 🔭 🌠"),
    ("fruit", "kitchen", "🍎 🍌 🍇 🍓 🍉 🍍 🍒 🍐 🍑 🍋 🥝 🥭 🍊"),
    ("safari", "desert", "🦁 🦒 🐘 🦓 🦏 🐪 🦛 🐆 🦘 🌵 🦅 🐍"),
    ("winter", "snow", "⛄ 🐧 🐻‍❄ 🎿 🧣 🧤 ⛷ 🦌 🌲 ❄ 🛷"),
    ("toys", "room", "🧸 🪀 🎈 🪁 🚂 🎲 🧩 🪆 🎨 🥁 🎺"),
    ("beach", "beach", "🏖 🦩 ⛱ 🩴 🦀 🐚 🪣 ⛵ 🌴 🦭 🐬 🕶"),
    ("jungle", "jungle", "🐒 🦜 🐯 🐍 🦎 🐸 🦋 🦥 🐊 🦧 🌴 🍌"),
    ("city", "city", "🚗 🚌 🚓 🚑 🚒 🚲 🚦 🛴 🚕 🏍 🚚 🚛 🚜 🛵"),
    ("garden", "garden", "🌷 🌹 🌻 🌼 🐝 🐞 🦋 🐌 🐛 🍄 🌳 🐦"),
    ("breakfast", "kitchen", "🥐 🥞 🧇 🍳 🥛 🧀 🍞 🥯 🍯 🍓 🍌 ☕ 🥣 🧃 🥚 🫐 🍎 🥑"),
    ("music", "party", "🎸 🎹 🥁 🎷 🎺 🎻 🪗 🎤 🎧 🪘 🪕 🎵"),
    ("birds", "garden", "🦉 🦅 🦆 🦢 🦜 🐧 🐓 🦚 🦩 🕊 🐦 🐤 🦤 🐥"),
    ("vegetables", "garden", "🥕 🌽 🥦 🍆 🥔 🍅 🥒 🫑 🧅 🧄 🥬"),
    ("party", "party", "🎂 🎁 🎈 🎉 🧁 🍭 🍬 🎊 🍩 🍪 🥳 🎀 🪅"),
    ("pond", "meadow", "🐸 🦆 🐟 🐢 🦢 🪷 🐌 🦋 🐞 🌾"),
    ("forest", "jungle", "🦊 🐻 🦔 🐿 🦉 🍄 🌲 🦌 🐺 🦝 🐗 🌰"),
    ("sports", "meadow", "⚽ 🏀 🏈 ⚾ 🎾 🏐 🏓 🏸 🥅 🛹 🏆 🥇"),
    ("sky", "meadow", "✈ 🚁 🎈 🪁 🦅 🌈 ☁ 🛩 🪂 🐦"),
    ("night", "night", "🦉 🌙 ⭐ 🦇 🛏 🕯 🌛 🧸"),
    ("farmyard", "meadow", "🐄 🐖 🐑 🐓 🐎 🐐"),
    ("clothes", "room", "👕 👖 👗 🧦 👟 🧢 🧥 👒 🧤 🧣 👓 🎒 👢"),
    ("tools", "room", "🔨 🪛 🔧 🪚 🧰 📏 ✂ 🖌 🖍 📎 🔑 🪣"),
    ("pets", "room", "🐕 🐈 🐹 🐰 🐠 🦜 🐢 🐁 🦎 🐶 🐱 🦮 🐇 🐾 🦴 🧶 🐟"),
    ("transport", "city", "🚂 🚃 🚌 🚎 🚗 🚕 🚙 🚚 🚲 🛵 🚀 ⛵ 🚤"),
    ("ocean", "sea", "🐳 🐬 🐟 🐠 🐡 🦈 🐙 🦑 🦐 🦞 🦀 🐚 🪸 🐢"),
    ("picnic", "garden", "🧺 🥪 🍉 🍎 🧃 🍪 🥤 🧀 🍇 🐜 🐝 🌳 🦋 🌼"),
    ("dinosaurs", "jungle", "🦕 🦖 🌋 🥚 🦴 🌴 🐊 🦎 🐢 🪨 🌿 🐉 🦤 🪺 🐍 🦩 🦜"),
    ("bakery", "kitchen", "🎂 🍰 🧁 🥧 🍩 🍪 🥐 🥖 🥨 🥯 🍞 🥞 🧇"),
    ("camping", "night", "⛺ 🔥 🔦 🎒 🗺 🧭 🦉 🌲 🪵 🌙 ⭐"),
]

def code(ch, lib):
    cps = [f"{ord(c):x}" for c in ch]
    for variant in ("-".join(cps), "-".join(c for c in cps if c != "fe0f"), "-".join(cps + ["fe0f"])):
        if os.path.exists(os.path.join(lib, variant + ".svg")):
            return variant
    return None

def layout(rng, n):
    for _ in range(2000):
        rects = []
        for _ in range(n):
            for _ in range(400):
                side = rng.randint(150, 215) if n > 12 else rng.randint(170, 240)
                x = rng.randint(int(0.006 * W), int(min(0.85 * W, W - side - 8)))
                y = rng.randint(int(0.006 * H), int(min(0.85 * H, H - side - 8)))
                if all(x + side + 12 < rx or rx + rs + 12 < x or y + side + 12 < ry or ry + rs + 12 < y
                       for rx, ry, rs in rects):
                    rects.append((x, y, side))
                    break
            else:
                break
        if len(rects) == n:
            return [(x / W, y / H, s) for x, y, s in rects]
    raise SystemExit(f"no layout for {n} pieces")

def main():
    lib = sys.argv[1]
    out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "complicatedPuzzle")
    rng = random.Random(20261227)
    for number, (theme, back, pool) in enumerate(THEMES, start=1):
        n = COUNTS[number - 1]
        codes = []
        for ch in pool.split():
            c = code(ch, lib)
            if c and c not in codes:
                codes.append(c)
        if len(codes) < n:
            raise SystemExit(f"puzzle {number}: {len(codes)} objects for {n} pieces")
        places = [(fx, fy, s) for fx, fy, s in FIXED22] if number == 22 else layout(rng, n)
        pieces = [{"at": [fx, fy], "size": [s, s], "about": f"Piece {k}: emoji {c} of the {theme} scene.",
                   "draw": {"emoji": c}} for k, ((fx, fy, s), c) in enumerate(zip(places, codes[:n]), start=1)]
        doc = {"kind": "atlas", "output": f"complicatedPuzzle/Cpuzzle{number}", "padding": 2,
               "about": f"Pre-cut puzzle {number}, the {theme} scene: the board with its pieces' places and its {n} pieces.",
               "entries": [{"name": "thePuzzle", "about": f"The {theme} scene with a shadow where each piece goes.",
                            "size": [W, H], "draw": BACKS[back],
                            "cut": {"prefix": "part", "place": "#1B1B3A70", "pieces": pieces}}]}
        write(os.path.join(out, f"Cpuzzle{number}.json"), doc)

main()
