#!/usr/bin/env python3
"""Writes assets/paint/: the painting board's outline pictures and their templates, the atlas of
its controls and patterns, and its background. The drawings are in paint/. Run from the
repository root."""
import os
import runpy
import sys

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "paint")
sys.argv = [sys.argv[0], "assets/paint"]
for script in ("outlines_manifest.py", "atlas.py", "background.py"):
    runpy.run_path(os.path.join(here, script), run_name="__main__")
