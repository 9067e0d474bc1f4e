#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its texts may use, as WOFF2 for the web build.

  subset_fonts.py CHARACTERS OUT_DIR WEIGHT:FONT:FALLBACK[:FALLBACK...]...

Each WEIGHT gets a face of FONT holding the characters FONT has, and a face of each FALLBACK in
turn holding what the fonts before it lack (the desktop's text falls back the same way, through
fontconfig): DejaVu Sans for signs, Noto Sans Arabic for the Arabic letters. OUT_DIR/fonts.json lists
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
    # Arabic letters join through their initial, medial and final forms and the required ligatures.
    options.layout_features = ["kern", "liga", "calt", "ccmp", "locl", "mark", "mkmk", "init", "medi", "fina",
                               "isol", "rlig", "curs"]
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
        weight, *fonts = face.split(":")
        rest = set(wanted)
        cuts = []
        for path in fonts:
            has = set(TTFont(path).getBestCmap())
            cuts.append((path, rest & has))
            rest -= has
        if rest:
            shown = ", ".join("%s (U+%04X)" % (chr(c), c) for c in sorted(rest))
            print("%s: none of %s has %s" % (characters_file, ", ".join(os.path.basename(f) for f in fonts),
                                             shown), file=sys.stderr)
            return 1
        for path, points in cuts:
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
