"""Writes a manifest the way every script here does: UTF-8 JSON with one-space indents and a
closing newline, its folder made first."""
import json
import os


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
