#!/usr/bin/env python3
"""What the Linux program tells a screen reader: the real program on an X display, with the
AT-SPI registry on a session bus of its own, its accessibility tree read through pyatspi as a
screen reader reads it, and driven through the test driver plugin.

Runs itself again under dbus-run-session, which starts the session bus; the accessibility bus
and its registry are started on demand by the bus."""

import argparse
import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no byte-code caches left in the source tree
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import qt_harness as h  # noqa: E402

ARGS = None
SESSION_MARK = "KELO_A11Y_SESSION"


# The bindings find the session bus when they are loaded: only in the session of our own.
if __name__ == "__main__" and not os.environ.get(SESSION_MARK):
    h.rerun_in_own_session(SESSION_MARK)
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def states(node) -> set:
    return set(node.getState().getStates())


def interfaces(node) -> set:
    return set(node.get_interfaces())


class ScreenReaderTest(unittest.TestCase):
    def setUp(self):
        self.log = tempfile.NamedTemporaryFile(suffix=".log", delete=False)
        self.p = h.Program(ARGS.program, ARGS.plugins, Path(self.log.name))
        self.app = self.application()

    def tearDown(self):
        self.p.close()
        Path(self.log.name).unlink()

    def application(self):
        """The program's node on the desktop, once it has registered with its window."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == self.p.process.pid and app.childCount:
                    return app
            time.sleep(0.1)
        raise AssertionError("the program did not appear on the accessibility bus")

    def window(self, role):
        for _ in range(100):
            self.app.clear_cache()
            for child in self.app:
                if child is not None and child.getRole() == role:
                    return child
            time.sleep(0.1)
        raise AssertionError(f"no window of role {role}")

    def nodes(self, role, under=None):
        return [n for n in walk(under or self.window(pyatspi.ROLE_FRAME)) if n.getRole() == role]

    def focused(self):
        self.app.clear_cache()
        for node in walk(self.app):
            if pyatspi.STATE_FOCUSED in states(node):
                return node
        return None

    def test_boxes_are_named_by_their_captions_and_tied_to_them(self):
        boxes = self.nodes(pyatspi.ROLE_TEXT)
        self.assertEqual([b.name for b in boxes], ["地址", "联通", "电信", "备份", "文件名"])
        for box, caption in zip(boxes, ["地址：", "联通：", "电信：", "备份：", "文件名："]):
            with self.subTest(box=box.name):
                labels = [r.getTarget(0).name for r in box.getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
                self.assertIn(caption, labels)
                read_only = box.name != "地址"
                self.assertEqual(pyatspi.STATE_READ_ONLY in states(box), read_only)
                self.assertEqual(pyatspi.STATE_EDITABLE in states(box), not read_only)
                self.assertEqual("EditableText" in interfaces(box), not read_only)
                self.assertIn("Text", interfaces(box))  # the address can still be read out

    def test_buttons_say_which_line_they_copy(self):
        self.assertEqual([b.name for b in self.nodes(pyatspi.ROLE_PUSH_BUTTON)],
                         ["分析", "复制地址（联通）", "复制地址（电信）", "复制地址（备份）", "关于"])

    def test_tab_walk_announces_every_stop_by_name_and_role(self):
        self.p("activate MainWindow")
        box, button = "text", "push button"
        expected = [("地址", box), ("分析", button), ("复制地址（联通）", button), ("联通", box),
                    ("复制地址（电信）", button), ("电信", box), ("复制地址（备份）", button),
                    ("备份", box), ("文件名", box), ("关于", button), ("地址", box)]
        heard = []
        for i in range(len(expected)):
            if i:
                self.p(f"key MainWindow {h.KEY_TAB} 0")
                self.p("sync")
            # Each stop differs from the one before: wait for the focus to show its move.
            announced = None
            for _ in range(50):
                node = self.focused()
                announced = (node.name, node.getRoleName()) if node is not None else None
                if announced is not None and (not heard or announced != heard[-1]):
                    break
                time.sleep(0.1)
            heard.append(announced)
        self.assertEqual(heard, expected)

    def test_read_only_boxes_refuse_text_set_through_atspi(self):
        boxes = {b.name: b for b in self.nodes(pyatspi.ROLE_TEXT)}
        for name, control in (("联通", h.EDIT2), ("电信", h.EDIT3), ("备份", h.EDIT4),
                              ("文件名", h.EDIT6)):
            with self.subTest(box=name):
                self.p(f"settext {control} {h.hex_text('shown')}")
                with self.assertRaises(NotImplementedError):
                    boxes[name].queryEditableText()
                # A client that writes without asking changes nothing either.
                try:
                    Atspi.EditableText.set_text_contents(boxes[name], "written")
                except GLib.Error:
                    pass
                self.p("sync")
                self.assertEqual(self.p.text(control), "shown")
                self.assertEqual(boxes[name].queryText().getText(0, -1), "shown")
        # The address box takes text that way, as a screen reader's user types.
        boxes["地址"].queryEditableText().setTextContents("http://x/s/a1")
        self.p("sync")
        self.assertEqual(self.p.text(h.EDIT1), "http://x/s/a1")

    def test_read_only_boxes_read_out_by_character_where_they_stand(self):
        # A screen reader reads an address character by character and a magnifier follows it:
        # each character's box lies inside the box on screen and points back to itself.
        address = "http://cu-dl.kelopan.com.example/files/abc123/a.zip"
        boxes = {b.name: b for b in self.nodes(pyatspi.ROLE_TEXT)}
        for name, control in (("联通", h.EDIT2), ("文件名", h.EDIT6)):
            with self.subTest(box=name):
                self.p(f"settext {control} {h.hex_text(address)}")
                self.p("sync")
                text = boxes[name].queryText()
                self.assertEqual((text.characterCount, text.getText(0, -1)), (len(address), address))
                left, top, width, height = boxes[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                for offset in (0, 5, 20, len(address) - 1):
                    x, y, w, hgt = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
                    self.assertTrue(left <= x and x + w <= left + width, (offset, x, w, left, width))
                    self.assertTrue(top <= y and y + hgt <= top + height, (offset, y, hgt))
                    self.assertEqual(text.getOffsetAtPoint(x + w // 2, y + hgt // 2,
                                                           pyatspi.DESKTOP_COORDS), offset)
                self.assertEqual(text.getTextAtOffset(len("http://cu-"), pyatspi.TEXT_BOUNDARY_WORD_START)[0],
                                 "dl")

    def test_each_box_is_one_run_of_text_attributes_from_any_offset(self):
        # A screen reader joins the runs it is told around an offset into the stretch it reads
        # out: a run that stops short of the text's end cuts the last characters off.
        texts = ["请正确输入Kelo网盘地址!!!", "http://kelo.invalid/s/abc123",
                 "http://cu-dl.kelopan.com.example/files/abc123/" + "长" * 20 + "x" * 150 + ".zip"]
        boxes = {b.name: b for b in self.nodes(pyatspi.ROLE_TEXT)}
        for name, control in (("地址", h.EDIT1), ("联通", h.EDIT2), ("电信", h.EDIT3),
                              ("备份", h.EDIT4), ("文件名", h.EDIT6)):
            for shown in texts:
                self.p(f"settext {control} {h.hex_text(shown)}")
                self.p("sync")
                with self.subTest(box=name, text=shown[:12]):
                    text = boxes[name].queryText()
                    n = len(shown)
                    self.assertEqual(text.characterCount, n)
                    offsets = (0, n // 2, n - 1, n)
                    runs = [tuple(text.getAttributeRun(o)[1:]) for o in offsets]
                    runs += [tuple(text.getAttributes(o)[1:]) for o in offsets]
                    self.assertEqual(runs, [(0, n)] * len(runs))

    def test_home_page_label_is_a_link_whose_action_opens_the_page(self):
        self.p("record-urls")
        [link] = self.nodes(pyatspi.ROLE_LINK)
        self.assertEqual(link.name, "访问作者主页：" + ARGS.home_page)
        action = link.queryAction()
        self.assertEqual([action.getName(i) for i in range(action.nActions)], ["Press"])
        self.assertTrue(action.doAction(0))
        for _ in range(100):
            if self.p("opened"):
                break
            time.sleep(0.05)
        self.assertEqual(self.p("opened"), ARGS.home_page)

    def test_about_window_is_a_modal_dialog_with_a_named_banner(self):
        main = self.window(pyatspi.ROLE_FRAME)
        self.assertEqual(main.name, f"Kelo网盘下载助手 {h.VERSION}")
        self.assertNotIn(pyatspi.STATE_MODAL, states(main))
        self.p(f"click {h.BUTTON5}")
        self.p.wait_for_window("AboutWindow")
        dialog = self.window(pyatspi.ROLE_DIALOG)
        self.assertEqual(dialog.name, "关于")
        self.assertIn(pyatspi.STATE_MODAL, states(dialog))
        [banner] = self.nodes(pyatspi.ROLE_IMAGE, under=dialog)
        self.assertEqual(banner.name, "Kelo网盘下载助手")
        self.p(f"key AboutWindow {h.KEY_ESCAPE} 0")
        self.p.wait_for_window("AboutWindow", present=False)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--plugins", type=Path, required=True)
    parser.add_argument("--home-page", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
