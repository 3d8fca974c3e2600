#!/usr/bin/env python3
"""Writes assets/shapes/pictures.json and assets/shapes/audio.json: the 40 shapes of the shape
outlines game, each as its loose shape (n-a), its empty outline (n-b) and its filled outline
(n-c), all square and of one silhouette, and the spoken name of each.
Usage: tools/manifests/shapes.py TWEMOJI_DIR
"""
import json, math, os, sys

S = 512
C = S / 2
OUTLINE = "#5C6B7A"
EMPTY = "#F1F4F7"

def poly(n, r, rot=-90):
    return [[round(C + r * math.cos(math.radians(rot + i * 360 / n)), 2),
             round(C + r * math.sin(math.radians(rot + i * 360 / n)), 2)] for i in range(n)]

# Each geometric shape: (Hebrew name, phonemes, colour, [ops without paint]).
GEOMETRIC = [
    ("עיגול", "ig'ul", "#E53935", [{"op": "circle", "cx": C, "cy": C, "r": 200}]),
    ("ריבוע", "Qib'ua", "#1E88E5", [{"op": "rect", "x": 66, "y": 66, "w": 380, "h": 380}]),
    ("משולש", "meSul'aS", "#43A047", [{"op": "poly", "points": [[C, 50], [466, 440], [46, 440]]}]),
    ("מלבן", "malb'en", "#FB8C00", [{"op": "rect", "x": 36, "y": 136, "w": 440, "h": 240}]),
    ("כוכב", "koX'av", "#FDD835", [{"op": "star", "cx": C, "cy": 270, "r": 220, "inner": 0.45}]),
    ("לב", "l'ev", "#D81B60", [{"op": "path", "d": "M 256 450 C 120 350 40 280 50 180 C 60 90 170 50 256 140 C 342 50 452 90 462 180 C 472 280 392 350 256 450 Z"}]),
    ("אליפסה", "el'ipsa", "#8E24AA", [{"op": "ellipse", "cx": C, "cy": C, "rx": 220, "ry": 140}]),
    ("מעוין", "meuj'an", "#00ACC1", [{"op": "poly", "points": [[C, 36], [436, C], [C, 476], [76, C]]}]),
    ("מחומש", "meXum'aS", "#7CB342", [{"op": "poly", "points": poly(5, 220)}]),
    ("משושה", "meSuS'e", "#F4511E", [{"op": "poly", "points": poly(6, 215, 0)}]),
    ("חצי עיגול", "Xats'i ig'ul", "#3949AB", [{"op": "arc", "cx": C, "cy": 340, "r": 220, "from": 180, "to": 360, "pie": True}]),
    ("ירח", "jaQ'eaX", "#FFB300", [{"op": "path", "d": "M 330 60 C 180 80 110 200 130 300 C 150 400 250 470 370 450 C 250 420 200 330 210 250 C 220 160 270 90 330 60 Z"}]),
    ("פלוס", "pl'us", "#E53935", [{"op": "poly", "points": [[196, 46], [316, 46], [316, 196], [466, 196], [466, 316], [316, 316], [316, 466], [196, 466], [196, 316], [46, 316], [46, 196], [196, 196]]}]),
    ("חץ", "X'ets", "#00897B", [{"op": "poly", "points": [[36, 196], [296, 196], [296, 86], [476, C], [296, 426], [296, 316], [36, 316]]}]),
    ("טרפז", "tQap'ez", "#6D4C41", [{"op": "poly", "points": [[156, 116], [356, 116], [466, 396], [46, 396]]}]),
    ("מתומן", "metum'an", "#C62828", [{"op": "poly", "points": poly(8, 215, 22.5)}]),
    ("טיפה", "tip'a", "#039BE5", [{"op": "path", "d": "M 256 40 C 330 160 420 250 420 330 C 420 420 345 476 256 476 C 167 476 92 420 92 330 C 92 250 182 160 256 40 Z"}]),
    ("ענן", "an'an", "#90A4AE", [{"op": "path", "d": "M 120 380 C 50 380 30 300 90 270 C 80 200 160 170 200 200 C 220 120 330 110 360 190 C 430 170 480 240 440 290 C 490 320 470 390 400 380 Z"}]),
]

# Objects shown by their plain silhouettes: (Hebrew name, phonemes, emoji).
OBJECTS = [
    ("תפוח", "tap'uaX", "🍎"), ("בננה", "ban'ana", "🍌"), ("חתול", "Xat'ul", "🐈"), ("כלב", "k'elev", "🐕"),
    ("דג", "d'ag", "🐟"), ("ציפור", "tsip'oQ", "🐦"), ("פרפר", "paQp'aQ", "🦋"), ("מכונית", "meXon'it", "🚗"),
    ("מטוס", "mat'os", "✈"), ("בית", "b'ajit", "🏠"), ("עץ", "'ets", "🌳"), ("מטרייה", "mitQij'a", "☂"),
    ("מפתח", "maft'eaX", "🔑"), ("מספריים", "mispaQ'ajim", "✂"), ("פעמון", "paam'on", "🔔"), ("גיטרה", "git'aQa", "🎸"),
    ("טיל", "t'il", "🚀"), ("חילזון", "Xilaz'on", "🐌"), ("פיל", "p'il", "🐘"), ("ברווז", "baQv'az", "🦆"),
    ("עוגן", "'ogen", "⚓"), ("סוס", "s'us", "🐎"),
]

def code(ch, lib):
    cps = [f"{ord(c):x}" for c in ch]
    for variant in ("-".join(cps), "-".join(cps + ["fe0f"])):
        if os.path.exists(os.path.join(lib, variant + ".svg")):
            return variant
    raise SystemExit(f"no emoji for {ch}")

def darker(colour):
    r, g, b = (int(colour[i:i + 2], 16) * 2 // 3 for i in (1, 3, 5))
    return f"#{r:02X}{g:02X}{b:02X}"

def painted(ops, fill, stroke):
    return [dict(o, fill=fill, stroke=stroke, lineWidth=14) for o in ops]

def main():
    lib = sys.argv[1]
    out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "shapes")
    os.makedirs(out, exist_ok=True)
    entries = [{"name": "backGround.png", "about": "A calm play-room wall: soft sky colours, a shelf line and a few dots.",
                "size": [1600, 1000],
                "draw": [{"op": "fill", "paint": {"linear": [0, 0, 0, 1000], "stops": [[0, "#FFF6E0"], [1, "#DDF3FF"]]}},
                         {"op": "rect", "x": 0, "y": 560, "w": 1600, "h": 16, "fill": "#E6CFA8"}] +
                        [{"op": "circle", "cx": (i * 233) % 1600, "cy": 60 + (i * 149) % 880, "r": 10 + i % 3 * 4,
                          "fill": ["#FFD7D7", "#D7F0FF", "#E2FFD7", "#FFF0C7"][i % 4]} for i in range(26)]}]
    sounds = [{"name": "shapes", "about": "Instruction of the shape outlines.", "say": "גררו כל צורה אל הצללית שלה.",
               "phonemes": "[[geQ'u k'ol tsuQ'a 'el hatslal'it Sel'a.]]"}]
    n = 0
    for name, ph, colour, ops in GEOMETRIC:
        n += 1
        for suffix, fill, stroke, about in (("a", colour, darker(colour), "the loose shape in colour"),
                                            ("b", EMPTY, OUTLINE, "its empty outline"),
                                            ("c", colour, OUTLINE, "its outline filled with the shape")):
            entries.append({"name": f"{n}-{suffix}.png", "about": f"Shape {n} ({name}): {about}.",
                            "size": [S, S], "draw": painted(ops, fill, stroke)})
        sounds.append({"name": f"{n}-a", "about": f"Name of shape {n}.", "say": name, "phonemes": f"[[{ph}]]"})
    for name, ph, ch in OBJECTS:
        n += 1
        c = code(ch, lib)
        box = {"x": 30, "y": 30, "w": S - 60, "h": S - 60}
        entries.append({"name": f"{n}-a.png", "about": f"Shape {n} ({name}): the loose picture in colour.",
                        "size": [S, S], "draw": [dict({"op": "emoji", "code": c}, **box)]})
        entries.append({"name": f"{n}-b.png", "about": f"Shape {n} ({name}): its plain silhouette.",
                        "size": [S, S], "draw": [dict({"op": "emoji", "code": c, "silhouette": OUTLINE}, **box)]})
        entries.append({"name": f"{n}-c.png", "about": f"Shape {n} ({name}): the silhouette filled with the picture.",
                        "size": [S, S], "draw": [dict({"op": "emoji", "code": c}, **box)]})
        sounds.append({"name": f"{n}-a", "about": f"Name of shape {n}.", "say": name, "phonemes": f"[[{ph}]]"})
    assert n == 40
    with open(os.path.join(out, "pictures.json"), "w") as f:
        json.dump({"kind": "pictures", "folder": "shapes",
                   "about": "Shape outlines: the background and the 40 shapes, each loose, as an outline and filled.",
                   "entries": entries}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(out, "audio.json"), "w") as f:
        json.dump({"kind": "sounds", "folder": "audio", "about": "Shape outlines: the instruction and the 40 shapes' names.",
                   "entries": sounds}, f, ensure_ascii=False, indent=1)
        f.write("\n")

main()
