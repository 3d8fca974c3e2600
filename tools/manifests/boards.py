#!/usr/bin/env python3
"""Writes the manifests of the parent-child races and the picture-without-a-twin game: the 61
characters, the label, the two race atlases and the twelve faces. Run from the repository root."""
from manifest_json import write


CHARACTERS = ["1f436", "1f431", "1f42d", "1f439", "1f430", "1f98a", "1f43b", "1f43c", "1f428", "1f42f", "1f981",
              "1f42e", "1f437", "1f438", "1f435", "1f414", "1f427", "1f426", "1f424", "1f986", "1f989", "1f434",
              "1f984", "1f41d", "1f41b", "1f98b", "1f40c", "1f41e", "1f422", "1f40d", "1f419", "1f991", "1f980",
              "1f420", "1f42c", "1f433", "1f988", "1f40a", "1f993", "1f992", "1f418", "1f99b", "1f42a", "1f998",
              "1f994", "1f98e", "1f99c", "1f9a9", "1f47b", "1f916", "1f47d", "1f383", "26c4", "1f9da", "1f9de",
              "1f9dc", "1f478", "1f934", "1f9d9", "1f385", "1f921"]
FACES = {"a": ("happy", ["1f600", "1f60a"]), "b": ("sad", ["1f622", "1f61e"]), "c": ("angry", ["1f620", "1f621"]),
         "d": ("surprised", ["1f62e", "1f632"]), "e": ("scared", ["1f628", "1f631"]),
         "f": ("in love", ["1f60d", "1f970"])}


def label(name, text, w, h, colour, aspect):
    return {"name": name, "about": f"The label \"{text}\" on a {colour} ribbon.", "size": [w, h], "aspect": aspect,
            "draw": [{"op": "rect", "x": 3, "y": 3, "w": w - 6, "h": h - 6, "r": h * 0.3, "fill": colour,
                      "stroke": "#FFFFFF", "lineWidth": 5},
                     {"op": "text", "text": text, "x": 0, "y": 0, "w": w, "h": h, "size": h * 0.62,
                      "color": "#FFFFFF", "weight": "heavy"}]}


def race_pieces(parent_aspect, kid_aspect, parent_size, kid_size):
    return [
        {"name": "whiteSquare", "about": "A white panel with softly rounded corners.", "size": [400, 400],
         "draw": [{"op": "rect", "x": 0, "y": 0, "w": 400, "h": 400, "r": 18, "fill": "#FFFFFF"}]},
        label("parent", "הורה", parent_size[0], parent_size[1], "#E8743B", parent_aspect),
        label("kid", "ילד", kid_size[0], kid_size[1], "#3B8EE8", kid_aspect),
        {"name": "backScore", "about": "The dark plate under a score.", "size": [331, 100], "aspect": 3.311594,
         "draw": [{"op": "rect", "x": 2, "y": 2, "w": 327, "h": 96, "r": 30, "fill": "#0E3D44",
                   "stroke": "#FFFFFF", "lineWidth": 3}]},
        {"name": "firstPlace", "about": "First place: a golden trophy over the figure 1 on a podium.",
         "size": [255, 364], "aspect": "1:1.427451",
         "draw": [{"op": "emoji", "code": "1f3c6", "x": 20, "y": 10, "w": 215, "h": 215},
                  {"op": "rect", "x": 30, "y": 230, "w": 195, "h": 130, "r": 12, "fill": "#F2C230"},
                  {"op": "text", "text": "1", "x": 30, "y": 230, "w": 195, "h": 130, "size": 100,
                   "color": "#FFFFFF", "weight": "heavy"}]},
        {"name": "secondPlace", "about": "Second place: a silver medal over the figure 2 on a lower podium.",
         "size": [255, 364], "aspect": "1:1.427451",
         "draw": [{"op": "emoji", "code": "1f948", "x": 40, "y": 60, "w": 175, "h": 175},
                  {"op": "rect", "x": 30, "y": 260, "w": 195, "h": 100, "r": 12, "fill": "#B8C2CC"},
                  {"op": "text", "text": "2", "x": 30, "y": 260, "w": 195, "h": 100, "size": 80,
                   "color": "#FFFFFF", "weight": "heavy"}]},
    ]


def main():
    assert len(set(CHARACTERS)) == 61
    pictures = [{"name": f"{n}.png", "about": f"Character {n}, on a transparent background.", "size": [256, 256],
                 "aspect": "1:1", "draw": {"emoji": code, "margin": 0.04}} for n, code in enumerate(CHARACTERS, 1)]
    pictures.append({"name": "label.png", "about": "The label \"מצאו את האחד!\" on a card.", "size": [480, 360],
                     "aspect": "4:3", "draw": [
                         {"op": "rect", "x": 6, "y": 6, "w": 468, "h": 348, "r": 40, "fill": "#FFF3B0",
                          "stroke": "#F29F05", "lineWidth": 10},
                         {"op": "emoji", "code": "1f50d", "x": 180, "y": 30, "w": 120, "h": 120},
                         {"op": "text", "text": "מצאו את האחד!", "x": 20, "y": 160, "w": 440, "h": 170, "size": 70,
                          "color": "#C0392B", "weight": "heavy"}]})
    write("assets/findImagesCopy/characters.json",
          {"kind": "pictures", "folder": "findImagesCopy/characters",
           "about": "61 distinct square characters for the boards of the races and the picture-without-a-twin game, and that game's label.",
           "entries": pictures})
    write("assets/findSameImage/atlas.json",
          {"kind": "atlas", "output": "findSameImage", "padding": 2,
           "about": "The find-the-same race: panels, the two players' labels, score plates and the place pictures.",
           "entries": race_pieces(3.911123, 3.911123, (626, 160), (626, 160))})
    emotions = race_pieces(3.899327, 4.210144, (624, 160), (674, 160))
    emotions += [
        {"name": "true", "about": "The tick: a green button with a white check mark.", "size": [340, 295],
         "aspect": 1.1525423728,
         "draw": [{"op": "rect", "x": 6, "y": 6, "w": 328, "h": 283, "r": 50, "fill": "#2FB35A", "stroke": "#FFFFFF",
                   "lineWidth": 8},
                  {"op": "line", "points": [[95, 150], [150, 205], [250, 95]], "stroke": "#FFFFFF", "lineWidth": 34}]},
        {"name": "false", "about": "The cross: a red button with a white X.", "size": [340, 295], "aspect": 1.1525423728,
         "draw": [{"op": "rect", "x": 6, "y": 6, "w": 328, "h": 283, "r": 50, "fill": "#E0403A", "stroke": "#FFFFFF",
                   "lineWidth": 8},
                  {"op": "line", "points": [[110, 88], [230, 208]], "stroke": "#FFFFFF", "lineWidth": 34},
                  {"op": "line", "points": [[230, 88], [110, 208]], "stroke": "#FFFFFF", "lineWidth": 34}]},
        {"name": "equal", "about": "The sign = in a yellow circle.", "size": [296, 300], "aspect": "1:1.01418",
         "draw": [{"op": "circle", "cx": 148, "cy": 150, "r": 140, "fill": "#FFD23F", "stroke": "#FFFFFF",
                   "lineWidth": 8},
                  {"op": "rect", "x": 68, "y": 100, "w": 160, "h": 32, "r": 10, "fill": "#1D3557"},
                  {"op": "rect", "x": 68, "y": 168, "w": 160, "h": 32, "r": 10, "fill": "#1D3557"}]},
        {"name": "notEqual", "about": "The sign ≠ in a yellow circle.", "size": [296, 300], "aspect": "1:1.01418",
         "draw": [{"op": "circle", "cx": 148, "cy": 150, "r": 140, "fill": "#FFD23F", "stroke": "#FFFFFF",
                   "lineWidth": 8},
                  {"op": "rect", "x": 68, "y": 100, "w": 160, "h": 32, "r": 10, "fill": "#1D3557"},
                  {"op": "rect", "x": 68, "y": 168, "w": 160, "h": 32, "r": 10, "fill": "#1D3557"},
                  {"op": "line", "points": [[190, 50], [106, 250]], "stroke": "#1D3557", "lineWidth": 26}]},
    ]
    write("assets/emotions/atlas.json",
          {"kind": "atlas", "output": "emotions/atlas", "padding": 2,
           "about": "The emotions race: panels, labels, score plates, place pictures, the tick and cross, and the signs = and ≠.",
           "entries": emotions})
    faces = []
    for letter, (feeling, codes) in FACES.items():
        for digit, code in enumerate(codes, 1):
            faces.append({"name": f"{letter}{digit}.png", "about": f"A {feeling} face ({'first' if digit == 1 else 'second'} of two different ones).",
                          "size": [400, 400], "aspect": "1:1", "draw": {"emoji": code, "margin": 0.03}})
    write("assets/emotions/faces.json",
          {"kind": "pictures", "folder": "emotions",
           "about": "Twelve faces: happy (a), sad (b), angry (c), surprised (d), scared (e) and in love (f), each as two different faces.",
           "entries": faces})


if __name__ == "__main__":
    main()
