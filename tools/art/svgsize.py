"""Prints the pixel width and height an SVG source declares."""
import re
import sys

head = open(sys.argv[1], encoding="utf-8").read(600)
w = re.search(r'\swidth="(\d+)"', head).group(1)
h = re.search(r'\sheight="(\d+)"', head).group(1)
print(w, h)
