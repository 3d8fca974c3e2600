# One piece of tools/manifests/paint.py (run that from the repository root).
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from outlines import pictures, INK, LW
from atlas import BLOB

def dump_ops(ops, indent):
    return (",\n" + indent).join(json.dumps(o, ensure_ascii=False) for o in ops)

entries = []
for n in sorted(pictures):
    about, ops = pictures[n]
    entries.append((n, about, ops))

def manifest():
    out = ['{', '  "kind": "pictures",', '  "folder": "paint",',
           '  "about": "The painting screen\'s outline pictures: bold dark line art on a transparent ground, so the strokes painted beneath show everywhere but on the lines; each drawing lies inside 0.13-0.87 of the width and 0.14-0.85 of the height, where the controls leave the board open.",',
           '  "entries": [']
    items = []
    for n, about, ops in entries:
        if n == 0:
            about += " Its lines have a white halo, so they show on the black board as well as on the white one."
            draw = [{"op": "use", "template": "paintOutline0", "with": {"ink": "#FFFFFF", "w": 27}},
                    {"op": "use", "template": "paintOutline0", "with": {"ink": INK, "w": LW}}]
        else:
            draw = json.loads(json.dumps(ops).replace('"$ink"', json.dumps(INK)).replace('"$w"', json.dumps(LW)))
        items.append('    {\n      "name": "paintBoard%d.png",\n      "about": %s,\n      "size": [1250, 1000],\n      "aspect": 1.25,\n      "draw": [\n        %s\n      ]\n    }'
                     % (n, json.dumps(about, ensure_ascii=False), dump_ops(draw, "        ")))
    out.append(",\n".join(items))
    out += ['  ]', '}']
    return "\n".join(out) + "\n"

def templates():
    t = {"paintOutline0": {"about": "The moon outline of paintBoard0.png in one ink and line width, drawn twice: a wide white halo under the dark line.", "ops": pictures[0][1]},
         "paintColorBlob": {"about": "A colour button of the painting screen: a round splash of paint in \"$color\" with three drops, a white rim, a shadow and a shine off its middle, in a 190x190 box.", "ops": BLOB}}
    parts = []
    for name, v in t.items():
        parts.append('    "%s": {\n      "about": %s,\n      "ops": [\n        %s\n      ]\n    }' % (name, json.dumps(v["about"], ensure_ascii=False), dump_ops(v["ops"], "        ")))
    return ('{\n  "kind": "templates",\n  "about": "Drawings of the painting screen\'s pictures used more than once.",\n  "templates": {\n' + ",\n".join(parts) + '\n  }\n}\n')

open(sys.argv[1] + '/outlines.json', 'w').write(manifest())
open(sys.argv[1] + '/templates.json', 'w').write(templates())
