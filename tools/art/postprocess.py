"""Finishes a rendered PNG in place.

- Opaque pure black becomes (1, 1, 1): the game's mask colour is black, and a
  masked load would punch holes into outlines otherwise.
- A source that declares a nine-patch (a comment
  "ninepatch stretch-x=A-B stretch-y=A-B content-x=A-B content-y=A-B", ranges
  in picture pixels, inclusive) gets its one-pixel marker frame: the frame is
  cleared, then the top row and left column mark the stretchable middle and
  the bottom row and right column the content area. Corners stay clear.
"""
import re
import sys

from PIL import Image

MARK = (43, 26, 20, 255)


def parse_ninepatch(svg_text):
    m = re.search(r"ninepatch\s+stretch-x=(\d+)-(\d+)\s+stretch-y=(\d+)-(\d+)\s+"
                  r"content-x=(\d+)-(\d+)\s+content-y=(\d+)-(\d+)", svg_text)
    return [int(v) for v in m.groups()] if m else None


def main():
    png, src = sys.argv[1], sys.argv[2]
    img = Image.open(png).convert("RGBA")
    px = img.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            if a > 0 and r == 0 and g == 0 and b == 0:
                px[x, y] = (1, 1, 1, a)
    np_ = parse_ninepatch(open(src, encoding="utf-8").read())
    if np_:
        sx0, sx1, sy0, sy1, cx0, cx1, cy0, cy1 = np_
        for x in range(w):
            px[x, 0] = (0, 0, 0, 0)
            px[x, h - 1] = (0, 0, 0, 0)
        for y in range(h):
            px[0, y] = (0, 0, 0, 0)
            px[w - 1, y] = (0, 0, 0, 0)
        for x in range(sx0, sx1 + 1):
            px[x, 0] = MARK
        for y in range(sy0, sy1 + 1):
            px[0, y] = MARK
        for x in range(cx0, cx1 + 1):
            px[x, h - 1] = MARK
        for y in range(cy0, cy1 + 1):
            px[w - 1, y] = MARK
    img.save(png, "PNG")


if __name__ == "__main__":
    main()
