#!/usr/bin/env python3
"""The Windows program on a screen of another DPI, under a Wine prefix of its own set to that DPI:
the windows' outer sizes, every control's rectangle, the fonts, the edit frames and the banner are
the designs' scaled by DPI/96, and a move to a screen of another DPI (WM_GETDPISCALEDSIZE and
WM_DPICHANGED, sent by the driver: Wine has one DPI for all its screens and never sends them)
lays the window out again.

Two short runs: the program itself with driver.exe beside it, and the program with the driver on
a thread inside it, which alone can read the fonts of its controls."""

import argparse
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
from e2e_win32 import (  # noqa: E402
    ABOUT_LABEL1, BUTTON1, BUTTON2, BUTTON3, BUTTON4, BUTTON5, EDIT1, EDIT2, EDIT3, EDIT4, EDIT6,
    GROUP1, GROUP2, LABEL1, LABEL2, LABEL3, LABEL4, LABEL6, LABEL7, LAYOUT, PICBOX1)

ARGS = None
ENV = {}

MAIN_SIZE, ABOUT_SIZE = (537, 295), (322, 250)
ABOUT_LAYOUT = [(PICBOX1, None, 13, 8, 304, 100), (ABOUT_LABEL1, None, 13, 107, 291, 98)]
BANNER_SIZE = (290, 90)
SKIN_FRAME = (123, 158, 189)

# The controls' own fonts: face and character height at 96 DPI. The others use the default GUI
# font.
SONG, TAHOMA = "宋体", "Tahoma"
OWN_FONTS = {EDIT1: (TAHOMA, 14), EDIT2: (TAHOMA, 13), EDIT3: (TAHOMA, 13), EDIT4: (TAHOMA, 13),
             EDIT6: (TAHOMA, 13), LABEL1: (SONG, 14), LABEL2: (SONG, 14), LABEL3: (SONG, 14),
             LABEL4: (SONG, 14), LABEL6: (SONG, 14)}
GUI_FONT_CONTROLS = [GROUP1, GROUP2, BUTTON1, BUTTON2, BUTTON3, BUTTON4, BUTTON5, LABEL7]


def mul_div(a: int, b: int, c: int) -> int:
    """Windows' MulDiv: a * b / c rounded to the nearest, halves away from zero."""
    q, r = divmod(abs(a * b), abs(c))
    n = q + (1 if 2 * r >= abs(c) else 0)
    return n if (a * b >= 0) == (c > 0) else -n


def at(pixels: int, dpi: int) -> int:
    """A design length at a DPI."""
    return mul_div(pixels, dpi, 96)


def control_rects(d, layout) -> dict:
    """Each control's (x, y, width, height) in its container's client area."""
    cl, ct, _, _ = d.ints("client main" if layout is LAYOUT else "client about")
    origin, rects = {}, {}
    for control, container, *_ in layout:
        left, top, right, bottom = d.ints(f"ctlrect {control}")
        ox, oy = origin.get(container, (cl, ct))
        rects[control] = (left - ox, top - oy, right - left, bottom - top)
        origin[control] = (left, top)
    return rects


def scaled_rects(layout, dpi: int) -> dict:
    return {c: (at(x, dpi), at(y, dpi), at(w, dpi), at(h, dpi)) for c, _, x, y, w, h, *_ in layout}


def image_stat(args) -> str:
    return subprocess.run(["convert", *map(str, args)], capture_output=True, text=True,
                          check=True).stdout.strip()


class ProgramAtDpi(unittest.TestCase):
    """kelo.exe itself: its manifest makes it aware of the DPI, and it lays its windows out so."""

    @classmethod
    def setUpClass(cls):
        cls.d = ENV["driver"]
        cls.program = harness.Program(ENV["wine"], ARGS.exe, cls.d)

    @classmethod
    def tearDownClass(cls):
        for which in ("about", "main"):
            try:
                cls.d(f"close {which}")
            except AssertionError:
                pass
        try:
            cls.program.exit_code(timeout=20)
        except Exception:
            cls.program.kill()

    def test_1_main_window_is_the_design_scaled_and_centred(self):
        dpi = ARGS.dpi
        sw, sh = self.d.ints("screen")
        left, top, right, bottom = self.d.ints("rect main")
        size = (at(MAIN_SIZE[0], dpi), at(MAIN_SIZE[1], dpi))
        self.assertEqual((right - left, bottom - top), size)
        self.assertEqual((left, top), ((sw - size[0]) // 2, (sh - size[1]) // 2))
        self.assertEqual(control_rects(self.d, LAYOUT), scaled_rects(LAYOUT, dpi))
        shot = ARGS.work / f"main-window-{dpi}dpi.png"
        harness.screenshot(ENV["display"], shot)
        # The skin's frame of an edit box is two design pixels, its outer one in the frame colour.
        line, frame = at(1, dpi), at(2, dpi)
        for box in (EDIT1, EDIT2, EDIT6):
            l, t, r, b = self.d.ints(f"ctlrect {box}")
            self.assertEqual(self.d.ints(f"ctlclient {box}"), [l + frame, t + frame, r - frame, b - frame])
            mid = (t + b) // 2
            across = [harness.pixel(shot, l + i, mid) for i in range(frame + 1)]
            self.assertEqual(across[:line], [SKIN_FRAME] * line, box)
            self.assertEqual(across[line:frame], [(255, 255, 255)] * (frame - line), box)
            self.assertEqual(harness.pixel(shot, r - 1 - (line - 1), mid), SKIN_FRAME, box)

    def test_2_about_window_and_its_banner_are_scaled(self):
        dpi = ARGS.dpi
        self.d(f"post-click {BUTTON5}")
        self.d("wait about 10000")
        self.d("sync")
        sw, sh = self.d.ints("screen")
        left, top, right, bottom = self.d.ints("rect about")
        size = (at(ABOUT_SIZE[0], dpi), at(ABOUT_SIZE[1], dpi))
        self.assertEqual((right - left, bottom - top), size)
        self.assertEqual((left, top), ((sw - size[0]) // 2, (sh - size[1]) // 2))
        self.assertEqual(control_rects(self.d, ABOUT_LAYOUT), scaled_rects(ABOUT_LAYOUT, dpi))
        shot = ARGS.work / f"about-window-{dpi}dpi.png"
        harness.screenshot(ENV["display"], shot)

        # The banner fills the scaled size and is resampled smoothly: it looks like the picture
        # scaled by ImageMagick and has more colours than the GIF's 256 (a blocky, pixel-doubled
        # banner has none but the GIF's).
        l, t, _, _ = self.d.ints(f"ctlrect {PICBOX1}")
        w, h = at(BANNER_SIZE[0], dpi), at(BANNER_SIZE[1], dpi)
        drawn = ARGS.work / f"banner-{dpi}dpi.png"
        reference = ARGS.work / f"banner-reference-{dpi}dpi.png"
        image_stat([shot, "-crop", f"{w}x{h}+{l}+{t}", "+repage", drawn])
        image_stat([ARGS.banner, "-filter", "Triangle", "-resize", f"{w}x{h}!", reference])
        colours = int(image_stat([drawn, "-format", "%k", "info:"]))
        self.assertGreater(colours, 256)
        error = subprocess.run(["compare", "-metric", "MAE", str(drawn), str(reference), "null:"],
                               capture_output=True, text=True).stderr
        self.assertLess(float(error.split("(")[1].split(")")[0]), 0.03, error)
        # Right of and below the banner: the box's own background, as at 96 DPI.
        face = harness.pixel(shot, l + at(304, dpi) - 2, t + 2)
        self.assertEqual(harness.pixel(shot, l + w + 2, t + h // 2), face)
        self.assertEqual(harness.pixel(shot, l + w // 2, t + h + 2), face)


class FontsAndDpiChanges(unittest.TestCase):
    """The program with the driver inside it: the fonts its controls draw with, and a move to a
    screen of another DPI."""

    @classmethod
    def setUpClass(cls):
        cls.d = harness.Driver(ENV["wine"], ARGS.program_with_driver)
        cls.d("wait main 30000")
        cls.d("sync")
        cls.gui = int(cls.d("gui-font"))

    @classmethod
    def tearDownClass(cls):
        try:
            cls.d("close main")
            cls.d.proc.wait(timeout=20)
        except Exception:
            cls.d.proc.kill()

    def fonts(self, controls) -> dict:
        out = {}
        for control in controls:
            height, _, face = self.d(f"font {control}").split()
            out[control] = (bytes.fromhex(face).decode("gbk"), int(height))
        return out

    def check_main(self, dpi: int, gui: int):
        """MainWindow laid out at `dpi`, its default GUI font `gui` pixels high."""
        own = {c: (face, -at(h, dpi)) for c, (face, h) in OWN_FONTS.items()}
        default = {c: gui for c in GUI_FONT_CONTROLS}
        self.assertEqual(self.fonts(own), own)
        self.assertEqual({c: h for c, (_, h) in self.fonts(default).items()}, default)
        self.assertEqual(control_rects(self.d, LAYOUT), scaled_rects(LAYOUT, dpi))

    def test_fonts_are_the_designs_heights_scaled(self):
        # The default GUI font is the system's own, which Wine makes for the prefix's DPI.
        self.check_main(ARGS.dpi, self.gui)
        self.d(f"post-click {BUTTON5}")
        self.d("wait about 10000")
        self.d("sync")
        self.assertEqual(self.fonts([ABOUT_LABEL1]), {ABOUT_LABEL1: (SONG, -at(12, ARGS.dpi))})
        self.d("close about")
        self.d("gone about 10000")

    def test_the_manifest_makes_the_program_aware_of_each_monitors_dpi(self):
        # Per monitor (2). Wine keeps the awareness, not which version was asked for, so the
        # second version cannot be told from the first here.
        self.assertEqual(self.d("dpi-awareness").split()[0], "2")

    def test_before_a_move_the_window_asks_for_the_designs_size_at_the_new_dpi(self):
        for new_dpi in (96, 120, 144, 192, 240):
            self.assertEqual(self.d.ints(f"dpi-scaled-size main {new_dpi}"),
                             [1, at(MAIN_SIZE[0], new_dpi), at(MAIN_SIZE[1], new_dpi)], new_dpi)

    def test_a_move_to_a_screen_of_another_dpi_lays_the_window_out_again(self):
        dpi = ARGS.dpi
        left, top, _, _ = self.d.ints("rect main")
        for new_dpi in (96, 192, dpi):
            w, h = at(MAIN_SIZE[0], new_dpi), at(MAIN_SIZE[1], new_dpi)
            # Where Windows suggests: here, the design's size at the new DPI.
            self.d(f"dpi-changed main {new_dpi} {left} {top} {left + w} {top + h}")
            self.d("sync")
            self.assertEqual(self.d.ints("rect main"), [left, top, left + w, top + h], new_dpi)
            # The default GUI font is the system's scaled from the system's DPI to the screen's.
            self.check_main(new_dpi, mul_div(self.gui, new_dpi, dpi))
            if new_dpi == 96:
                harness.screenshot(ENV["display"], ARGS.work / "main-window-moved-to-96dpi.png")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", type=Path, required=True)
    parser.add_argument("--driver", type=Path, required=True)
    parser.add_argument("--program-with-driver", type=Path, required=True)
    parser.add_argument("--banner", type=Path, required=True)
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--locale", default="zh_CN.UTF-8")
    parser.add_argument("--work", type=Path, required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.work.mkdir(parents=True, exist_ok=True)
    # A prefix of its own: the DPI is the whole Wine session's.
    sys.exit(harness.run_session(ENV, rest, prefix=ARGS.work / "prefix", locale=ARGS.locale,
                                 driver_exe=ARGS.driver, dpi=ARGS.dpi))


if __name__ == "__main__":
    main()
