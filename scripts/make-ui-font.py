#!/usr/bin/python3
"""Cuts the app's UI font out of the system's CJK collection.

The font holds the printable ASCII range, common CJK punctuation and every
other character found in the given text files (the app's sources, where its
texts live), under the app's own family name. Shipping it lets the first
screen lay its words out without opening the collection (20 MB per weight);
texts from the server that need other characters fall back to the system font.

    make-ui-font.py --collection NotoSansCJK-Regular.ttc --face "Noto Sans CJK SC"
                    --family "Tessara UI" --output ui-regular.otf FILE...
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Punctuation that any Chinese sentence of the app may carry, also when the
# sources do not happen to use it yet.
COMMON_PUNCTUATION = "，。、；：？！…—～·“”‘’（）《》〈〉【】「」『』％＋－×÷￥"

# Name records that carry the family; the rest (copyright, licence,
# designer...) stay as they are.
FAMILY_NAME_IDS = {1, 3, 4, 6, 16, 17}


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(COMMON_PUNCTUATION)
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and (c.isprintable() or c.isspace()))
    return chars


def face_number(collection, face):
    for number in range(64):
        try:
            font = TTFont(collection, fontNumber=number, lazy=True)
        except Exception:
            break
        if font["name"].getDebugName(1) == face or font["name"].getDebugName(16) == face:
            return number
    sys.exit(f"make-ui-font: no face named {face!r} in {collection}")


def rename(font, family):
    name = font["name"]
    style = name.getDebugName(2) or "Regular"
    postscript = (family + "-" + style).replace(" ", "")
    name.names = [n for n in name.names if n.nameID not in FAMILY_NAME_IDS]
    for name_id, text in ((1, family), (4, f"{family} {style}"), (6, postscript), (3, postscript)):
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        for key, value in (("FamilyName", family), ("FullName", f"{family} {style}")):
            if hasattr(top, key):
                setattr(top, key, value)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--collection", required=True)
    parser.add_argument("--face", required=True, help="family of the face to take from the collection")
    parser.add_argument("--family", required=True, help="family name of the cut font")
    parser.add_argument("--output", required=True)
    parser.add_argument("texts", nargs="+", help="files whose characters the font must hold")
    args = parser.parse_args()

    options = subset.Options()
    options.font_number = face_number(args.collection, args.face)
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(args.collection, options)
    cmap = font.getBestCmap()
    wanted = characters(args.texts)
    missing = sorted(c for c in wanted if ord(c) not in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in wanted if ord(c) in cmap])
    subsetter.subset(font)
    rename(font, args.family)
    font.save(args.output)
    if missing:
        print(f"make-ui-font: not in {args.face}, left to the fallback: {''.join(missing)}", file=sys.stderr)


if __name__ == "__main__":
    main()
