"""Writes every SVG source under art/ from the drawing code in this folder.

Usage: make_svgs.py ART_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import children  # noqa: E402
import pages  # noqa: E402
import scenes  # noqa: E402
import sweets  # noqa: E402
import ui  # noqa: E402


def pictures():
    yield "bg.svg", scenes.porch()
    yield "bg_startscreen.svg", scenes.garden()
    yield from pages.pictures()
    yield from sweets.pictures()
    yield from children.pictures()
    yield from ui.pictures()


def main():
    out = sys.argv[1]
    for name, text in pictures():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
    print("make_svgs: wrote the SVG sources")


if __name__ == "__main__":
    main()
