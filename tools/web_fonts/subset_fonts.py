#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its texts may use, as WOFF2 for the web build.

  subset_fonts.py CHARACTERS OUT_DIR WEIGHT:FONT:FALLBACK...

Each WEIGHT gets a face of FONT holding the characters FONT has, and a face of FALLBACK holding
the rest (the desktop's text falls back the same way, through fontconfig). OUT_DIR/fonts.json lists
the faces with their unicode ranges for the page. A character that neither font has fails the build.
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def ranges(code_points):
    return ",".join("U+%04X" % c for c in sorted(code_points))


def cut(font_path, code_points, out_path):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga", "calt", "ccmp", "locl", "mark", "mkmk"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(code_points))
    subsetter.subset(font)
    subset.save_font(font, out_path, options)


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    characters_file, out_dir, faces = argv[1], argv[2], argv[3:]
    with open(characters_file, encoding="utf-8") as f:
        wanted = {ord(c) for c in f.read() if c != "\n"}
    os.makedirs(out_dir, exist_ok=True)
    listed = []
    for face in faces:
        weight, primary, fallback = face.split(":")
        has = set(TTFont(primary).getBestCmap())
        mine = wanted & has
        rest = wanted - has
        fallback_has = set(TTFont(fallback).getBestCmap())
        missing = rest - fallback_has
        if missing:
            shown = ", ".join("%s (U+%04X)" % (chr(c), c) for c in sorted(missing))
            print("%s: neither %s nor %s has %s" % (characters_file, os.path.basename(primary),
                                                    os.path.basename(fallback), shown), file=sys.stderr)
            return 1
        for path, points in ((primary, mine), (fallback, rest)):
            if not points:
                continue
            name = os.path.splitext(os.path.basename(path))[0] + ".woff2"
            cut(path, points, os.path.join(out_dir, name))
            listed.append({"file": name, "weight": weight, "unicodeRange": ranges(points)})
    with open(os.path.join(out_dir, "fonts.json"), "w", encoding="utf-8") as f:
        json.dump(listed, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
