#!/usr/bin/env python3
"""Contact sheets of a built asset folder, to look the generated art over: for each folder one or
more PNG pages with every picture in it, loose files and each atlas's sub-pictures, labelled with
their names and sizes. Needs ImageMagick's montage.

    tools/contact_sheets.py build/GeneralAssets /tmp/sheets
"""
import os
import re
import subprocess
import sys

PER_PAGE = 40


def pictures(folder):
    """(label, montage source) for each picture of one folder, in name order."""
    out = []
    names = sorted(os.listdir(folder))
    atlases = {n[:-4] for n in names if n.endswith(".xml")}
    for n in names:
        path = os.path.join(folder, n)
        stem, ext = os.path.splitext(n)
        if ext not in (".png", ".jpg") or not os.path.isfile(path):
            continue
        if stem in atlases:
            with open(os.path.join(folder, stem + ".xml"), encoding="utf-8") as f:
                xml = f.read()
            for m in re.finditer(r"<SubTexture\s+([^>]*)/?>", xml):
                a = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
                w, h = int(float(a["width"])), int(float(a["height"]))
                x, y = int(float(a["x"])), int(float(a["y"]))
                out.append((f"{stem}:{a['name']}\n{w}x{h}", f"{path}[{w}x{h}+{x}+{y}]"))
        else:
            out.append((f"{n}\n%wx%h", path))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for root, dirs, _ in os.walk(assets):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        items = pictures(root)
        if not items:
            continue
        name = os.path.relpath(root, assets).replace(os.sep, "_")
        name = "top" if name == "." else name
        for page in range(0, len(items), PER_PAGE):
            args = ["montage", "-background", "#9a9a9a", "-fill", "black", "-pointsize", "12",
                    "-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
            for label, source in items[page:page + PER_PAGE]:
                args += ["-label", label, source]
            suffix = f"-{page // PER_PAGE + 1}" if len(items) > PER_PAGE else ""
            args += ["-geometry", "220x220+6+6", "-tile", "8x", os.path.join(out, name + suffix + ".png")]
            subprocess.run(args, check=True)


if __name__ == "__main__":
    main()
