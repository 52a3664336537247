# Builds the Linux icon theme's pictures of the program icon: PNGs at every size and the SVG.
"""Usage: make_linux_icons.py <out-dir>

Writes <out-dir>/kelo-<size>.png for each size of THEME_SIZES and <out-dir>/kelo.svg; the
install renames them to the desktop entry's id."""

import os
import sys

import eye
import eye_svg
import imagefiles

THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for size in THEME_SIZES:
        imagefiles.write_png(os.path.join(out_dir, f"kelo-{size}.png"), eye.draw_rgba(size), size, size)
    with open(os.path.join(out_dir, "kelo.svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(eye_svg.svg())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
