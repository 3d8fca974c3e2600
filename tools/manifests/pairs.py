#!/usr/bin/env python3
"""Writes the picture-set manifests of the halves and shadows games (assets/Matching, assets/shadow).

Each set is one atlas of 3 to 6 Twemoji pictures; every picture is two sub-pictures, stem + "L"
and stem + "R". Run from the repository root; the output is deterministic.
"""
import random

from manifest_json import write

EMOJI = {
    "dog": "1f436", "cat": "1f431", "mouse": "1f42d", "hamster": "1f439", "rabbit": "1f430", "fox": "1f98a",
    "bear": "1f43b", "panda": "1f43c", "koala": "1f428", "tiger": "1f42f", "lion": "1f981", "cow": "1f42e",
    "pig": "1f437", "frog": "1f438", "monkey": "1f435", "chicken": "1f414", "penguin": "1f427", "bird": "1f426",
    "chick": "1f424", "duck": "1f986", "owl": "1f989", "horse": "1f434", "unicorn": "1f984", "bee": "1f41d",
    "bug": "1f41b", "butterfly": "1f98b", "snail": "1f40c", "ladybug": "1f41e", "turtle": "1f422",
    "snake": "1f40d", "octopus": "1f419", "squid": "1f991", "crab": "1f980", "fish": "1f420", "dolphin": "1f42c",
    "whale": "1f433", "shark": "1f988", "crocodile": "1f40a", "zebra": "1f993", "giraffe": "1f992",
    "elephant": "1f418", "hippo": "1f99b", "camel": "1f42a", "kangaroo": "1f998", "hedgehog": "1f994",
    "apple": "1f34e", "pear": "1f350", "orange": "1f34a", "lemon": "1f34b", "banana": "1f34c",
    "watermelon": "1f349", "grapes": "1f347", "strawberry": "1f353", "cherries": "1f352", "peach": "1f351",
    "pineapple": "1f34d", "kiwi": "1f95d", "tomato": "1f345", "eggplant": "1f346", "carrot": "1f955",
    "corn": "1f33d", "broccoli": "1f966", "mushroom": "1f344", "bread": "1f35e", "cheese": "1f9c0",
    "pizza": "1f355", "burger": "1f354", "icecream": "1f366", "donut": "1f369", "cookie": "1f36a",
    "cake": "1f382", "lollipop": "1f36d", "car": "1f697", "taxi": "1f695", "bus": "1f68c", "police": "1f693",
    "ambulance": "1f691", "firetruck": "1f692", "tractor": "1f69c", "bicycle": "1f6b2", "rocket": "1f680",
    "plane": "2708", "helicopter": "1f681", "boat": "26f5", "train": "1f682", "house": "1f3e0", "tree": "1f333",
    "cactus": "1f335", "sunflower": "1f33b", "rose": "1f339", "tulip": "1f337", "rainbow": "1f308", "sun": "2600",
    "moon": "1f319", "star": "2b50", "cloud": "2601", "snowman": "26c4", "balloon": "1f388", "gift": "1f381",
    "ball": "26bd", "basketball": "1f3c0", "guitar": "1f3b8", "drum": "1f941", "trumpet": "1f3ba",
    "books": "1f4da", "pencil": "270f", "crayon": "1f58d", "shoe": "1f45f", "shirt": "1f455", "hat": "1f452",
    "glasses": "1f453", "umbrella": "1f302", "key": "1f511", "clock": "23f0", "bulb": "1f4a1", "teddy": "1f9f8",
    "kite": "1fa81", "scooter": "1f6f4", "palette": "1f3a8", "puzzle": "1f9e9", "lizard": "1f98e",
    "parrot": "1f99c", "flamingo": "1f9a9",
}
CARDS = ["#FFF3C4", "#D9F2FF", "#FFE0E9", "#E3F8D6", "#EEE3FF", "#FFE8CC"]
MATCH_SETS = [50, 68, 69, 67, 64, 65, 66, 57, 58, 59, 60, 61, 62, 63, 56, 54, 55, 52, 53, 49, 51,
              2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 25, 26]
# Whole-picture sizes of a set (all its pictures share one proportion).
MATCH_SIZES = [(320, 320), (320, 240), (280, 360), (320, 256)]
SHADOW_SIZES = [(256, 256), (320, 240), (240, 320)]


def card(w, h, colour, code):
    side = min(w, h) * 0.78
    return [
        {"op": "rect", "x": 4, "y": 4, "w": w - 8, "h": h - 8, "r": 26, "fill": colour,
         "stroke": "#FFFFFF", "lineWidth": 6},
        {"op": "emoji", "code": code, "x": (w - side) / 2, "y": (h - side) / 2, "w": side, "h": side},
    ]


def main():
    rng = random.Random(41)
    stems = sorted(EMOJI)
    for i, n in enumerate(MATCH_SETS):
        w, h = MATCH_SIZES[i % len(MATCH_SIZES)]
        count = 3 + rng.randrange(4)
        entries = []
        for k, stem in enumerate(rng.sample(stems, count)):
            ops = card(w, h, CARDS[(i + k) % len(CARDS)], EMOJI[stem])
            half = w // 2
            entries.append({"name": stem + "L", "about": f"The left half of a {stem} on a coloured card.",
                            "size": [half, h], "view": [half, h],
                            "draw": [{"op": "group", "clip": [0, 0, half, h], "ops": ops}]})
            entries.append({"name": stem + "R", "about": f"The right half of the same {stem} card.",
                            "size": [half, h], "view": [half, h],
                            "draw": [{"op": "group", "translate": [-half, 0], "clip": [half, 0, half, h], "ops": ops}]})
        write(f"assets/Matching/halfImages/Ematch{n}.json",
              {"kind": "atlas", "output": f"Matching/halfImages/Ematch{n}", "padding": 2,
               "about": f"Halves picture set {n}: {count} pictures of {w}x{h}, each cut into a left and a right half.",
               "entries": entries})
    for n in range(1, 55):
        w, h = SHADOW_SIZES[(n - 1) % len(SHADOW_SIZES)]
        count = 3 + rng.randrange(4)
        side = min(w, h) * 0.92
        x, y = (w - side) / 2, (h - side) / 2
        entries = []
        for stem in rng.sample(stems, count):
            code = EMOJI[stem]
            entries.append({"name": stem + "L", "about": f"A {stem} in colour (the piece that is dragged).",
                            "size": [w, h], "draw": [{"op": "emoji", "code": code, "x": x, "y": y, "w": side, "h": side}]})
            entries.append({"name": stem + "R", "about": f"The dark silhouette of the same {stem}.",
                            "size": [w, h], "draw": [{"op": "emoji", "code": code, "x": x, "y": y, "w": side, "h": side,
                                                      "silhouette": "#2E2A36"}]})
        write(f"assets/shadow/shadow{n}.json",
              {"kind": "atlas", "output": f"shadow/shadow{n}", "padding": 2,
               "about": f"Shadows picture set {n}: {count} pictures of {w}x{h} with their silhouettes.",
               "entries": entries})


if __name__ == "__main__":
    main()
