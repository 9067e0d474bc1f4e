#!/usr/bin/env python3
"""Checks the cut fonts of the web build: every face that holds Arabic letters keeps the forms and
rules that join them, which the canvas's shaping needs (without them each letter stands alone).

  check_fonts.py FONTS_DIR
"""
import json
import os
import sys

from fontTools.ttLib import TTFont

JOINING = {"init", "medi", "fina"}


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = argv[1]
    with open(os.path.join(folder, "fonts.json"), encoding="utf-8") as f:
        faces = json.load(f)
    problems = []
    for face in faces:
        points = [int(p[2:], 16) for p in face["unicodeRange"].split(",")]
        if not any(0x0621 <= p <= 0x064A for p in points):
            continue
        font = TTFont(os.path.join(folder, face["file"]))
        tags = {r.FeatureTag for r in font["GSUB"].table.FeatureList.FeatureRecord} if "GSUB" in font else set()
        if not JOINING <= tags:
            problems.append("%s holds Arabic letters but lacks %s" % (face["file"], ", ".join(sorted(JOINING - tags))))
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
