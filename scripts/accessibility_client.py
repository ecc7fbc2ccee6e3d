#!/usr/bin/python3
"""Reads a running Zelvo the way a screen reader does, over AT-SPI.

Started by scripts/check-accessibility inside its own X display and session bus. It
writes a small list document, opens it in Zelvo, and checks that a client can read a
cell's text, the headings (in the grid's table and in the header above it), find a
cell by its place on the screen, and read the cell being edited; then that a document
without rows still names its columns and that Toggle on a radio button of a dialog
leaves one button of its group on. Each step is tried again, within its bound, while it
reads something else or Zelvo does not answer in time (a loaded machine); once the bound
passes, the check exits non-zero with the step and what it last read.
"""
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

HEADINGS = ["品名", "産地", "Price"]
ROWS = [["りんご", "青森", "120"], ["みかん", "愛媛", "80"], ["ぶどう", "山梨", "350"]]


def document_bytes(rows=ROWS):
    """A list document of three columns and these rows, in the program's own format."""
    def length_byte(text):
        data = text.encode("cp932")
        return bytes([len(data)]) + data

    def counted(text):
        data = text.encode("cp932")
        return struct.pack(">i", len(data)) + data

    settings = {1: str(len(HEADINGS)), 2: str(len(rows)), 7: "18", 12: "12", 31: "250", 50: "12"}
    out = length_byte("zelvo:1") + struct.pack(">i", 51)
    for i in range(51):
        out += length_byte(settings.get(i, "" if 31 <= i <= 38 else "0"))
    out += struct.pack(">i", 21) + length_byte("Osaka") + b"".join(length_byte("") for _ in range(20))
    for heading in HEADINGS:
        out += struct.pack(">i", 120 * 65536) + counted(heading)
    out += b"".join(struct.pack(">i", 0) for _ in HEADINGS)
    for row in rows:
        out += b"".join(counted(cell) for cell in row)
    out += b"".join(struct.pack(">i", 18) for _ in rows)
    return out


# How long one call waits for the program's answer. atspi's own 0.8 s is short of what a
# loaded machine takes now and then; a call that gets no answer in this time is asked again
# within its step's bound, and each bound holds even when the program never answers.
CALL_MS = 5000


class NotYet(Exception):
    """What a step read that is not (yet) what it looks for."""


def unanswered(error):
    """Whether an AT-SPI call failed for want of an answer in time (D-Bus's NoReply, or a
    time-out), as a program busy on a loaded machine lets a call fail now and then."""
    if not isinstance(error, GLib.Error):
        return False
    if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
        return True
    # atspi reports a D-Bus error by its message alone, and a program it found hung so.
    return any(sign in error.message for sign in ("Did not receive a reply", "org.freedesktop.DBus.Error.NoReply",
                                                 "org.freedesktop.DBus.Error.Timeout", "appears to be hung"))


class Steps:
    """Runs each step of the check until it finds what it looks for, within its bound,
    while the program runs."""

    def __init__(self, program):
        self.program = program
        # The program's node on the bus, once it is there.
        self.app = None

    def wait_for(self, what, find, seconds=30):
        """find's first truthy result. A step that reads nothing or the wrong thing (atspi
        reads an unanswered call as nothing: no child, an empty name) or whose call gets no
        answer is run again until the bound passes; then the check fails with what it last
        saw."""
        deadline = time.monotonic() + seconds
        while True:
            seen = "nothing"
            if self.program.poll() is not None:
                sys.exit(f"accessibility check failed: {what}: Zelvo ended with status {self.program.returncode}")
            try:
                found = find()
                if found:
                    return found
            except NotYet as step:
                seen = str(step)
            except NotImplementedError:
                # pyatspi's word for an interface the object does not list, or whose list
                # did not come.
                seen = "an object without the interface asked for"
            except GLib.Error as error:
                if not unanswered(error):
                    raise
                seen = f"no answer from Zelvo ({error.message})"
            if time.monotonic() >= deadline:
                note = "" if seen.startswith("no answer") else self.silent()
                sys.exit(f"accessibility check failed: {what}; after {seconds} s it read {seen}{note}")
            time.sleep(0.25)

    def silent(self):
        """A note for a step that read nothing because the program answers nothing: atspi
        reads most unanswered calls as nothing, not as an error."""
        if self.app is None:
            return ""
        try:
            self.app.getRole()  # not kept by atspi: always a call
        except GLib.Error as error:
            if unanswered(error):
                return "; Zelvo answers no call"
        return ""


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception as error:
        if unanswered(error):
            raise
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception as error:
            if unanswered(error):
                raise
            continue
        yield from walk(child, depth + 1)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def main():
    exe = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zelvo-a11y-")
    path = os.path.join(work, "果物.zlv")
    with open(path, "wb") as f:
        f.write(document_bytes())
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"),
               XDG_STATE_HOME=os.path.join(work, "state"), XDG_RUNTIME_DIR=runtime)
    pyatspi.setTimeout(CALL_MS, 0)
    zelvo = subprocess.Popen([exe, path], env=env)
    steps = Steps(zelvo)
    try:
        # Listed under the program's name as users know it, as a screen reader says it.
        app = steps.app = steps.wait_for("Zelvo did not appear on the accessibility bus", lambda: application("Zelvo"))

        def table():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_TABLE and node.queryTable().nRows == len(ROWS):
                    return node
            return None
        grid = steps.wait_for("no table with the document's rows", table)
        cells = grid.queryTable()

        # Every cell's text, through the table interface and among the table's children.
        def cell_texts():
            for r, row in enumerate(ROWS):
                for c, text in enumerate(row):
                    cell = cells.getAccessibleAt(r, c)
                    if cell is None or cell.name != text:
                        raise NotYet(f"cell {r},{c} as {cell and cell.name!r}, not {text!r}")
            children = (grid.getChildAtIndex(i) for i in range(grid.childCount))
            missing = {text for row in ROWS for text in row} - {child.name for child in children if child}
            if missing:
                raise NotYet(f"no table's child named {missing}")
            return True
        steps.wait_for("the cells do not read as the document", cell_texts)

        # The headings: the table's column descriptions and header cells, and the header above.
        def headings():
            for c, heading in enumerate(HEADINGS):
                if cells.getColumnDescription(c) != heading:
                    raise NotYet(f"column {c} described as {cells.getColumnDescription(c)!r}")
                header = cells.getColumnHeader(c)
                if header is None or header.name != heading:
                    raise NotYet(f"column {c}'s header as {header and header.name!r}")
            header_roles = (pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_COLUMN_HEADER)
            drawn = [n.name for n in walk(app)
                     if n.getRole() in header_roles and not (n.parent and n.parent.getRole() == pyatspi.ROLE_TABLE)]
            if drawn != HEADINGS:
                raise NotYet(f"the header above the grid as {drawn}")
            return True
        steps.wait_for("the headings do not read as the document's", headings)

        # Hit testing: the cell under a point of the screen, then a click there edits it.
        def hit_point():
            target = cells.getAccessibleAt(1, 1)
            if target is None:
                raise NotYet("no cell 1,1")
            box = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            x, y = box.x + box.width // 2, box.y + box.height // 2
            hit = grid.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
            if hit is None or hit.name != ROWS[1][1]:
                raise NotYet(f"the cell at {x},{y} as {hit and hit.name!r}")
            return x, y
        x, y = steps.wait_for("the cell under a point is not the cell drawn there", hit_point)
        pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1C)

        def edited():
            for node in walk(app):
                state = node.getState()
                if node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and state.contains(pyatspi.STATE_FOCUSED):
                    text = node.queryText()
                    text = text.getText(0, text.characterCount)
                    if text != ROWS[1][1]:
                        raise NotYet(f"the focused editor as {text!r}")
                    return True
            return None
        steps.wait_for("no focused editor of the cell clicked", edited, 10)

        def cell_focused():
            cell = cells.getAccessibleAt(1, 1)
            if cell is None or not cell.getState().contains(pyatspi.STATE_FOCUSED):
                raise NotYet("the edited cell without the focused state")
            return True
        steps.wait_for("the edited cell is not marked focused", cell_focused, 10)

        # A document without rows still names its columns. A second start hands the file
        # to the running program.
        empty = os.path.join(work, "空.zlv")
        with open(empty, "wb") as f:
            f.write(document_bytes([]))
        try:
            subprocess.run([exe, empty], env=env, timeout=30)
        except subprocess.TimeoutExpired:
            sys.exit("accessibility check failed: a second start did not hand its document over within 30 s")

        def empty_table():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_TABLE:
                    t = node.queryTable()
                    if t.nRows == 0 and t.nColumns == len(HEADINGS):
                        return t
            return None
        empty_cells = steps.wait_for("no table for the document without rows", empty_table)

        def empty_headers():
            for c, heading in enumerate(HEADINGS):
                header = empty_cells.getColumnHeader(c)
                if header is None or header.name != heading:
                    raise NotYet(f"column {c}'s header as {header and header.name!r}")
            return True
        steps.wait_for("the document without rows does not name its columns", empty_headers)

        # A screen reader's Toggle on a radio button leaves one button of its group on.
        def export_item():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name.startswith("テキスト書き出し"):
                    return node
            return None
        item = steps.wait_for("no menu item テキスト書き出し...", export_item)
        # The dialog runs modally inside the press, so its reply comes only once the dialog
        # closes: wait for the dialog instead.
        pyatspi.setTimeout(1000, 0)
        try:
            item.queryAction().doAction(0)
        except Exception:
            pass
        pyatspi.setTimeout(CALL_MS, 0)

        def radios():
            found = {}
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_RADIO_BUTTON and node.name in ("カンマ", "タブ", "スペース"):
                    found[node.name] = node
            if len(found) != 3:
                raise NotYet(f"the buttons {sorted(found)}")
            return found
        group = steps.wait_for("no separator buttons in the export dialog", radios, 10)

        def toggle_action():
            action = group["タブ"].queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            if "Toggle" not in names:
                raise NotYet(f"a radio button offering {names}, no Toggle")
            return action, names.index("Toggle")
        action, toggle = steps.wait_for("the radio button offers no Toggle", toggle_action, 10)

        def tab_alone_on():
            on = [name for name, node in group.items() if node.getState().contains(pyatspi.STATE_CHECKED)]
            if on != ["タブ"]:
                raise NotYet(f"the buttons {on} on")
            return True
        for _ in range(2):  # the second Toggle of the chosen button leaves it on
            steps.wait_for("Toggle got no answer", lambda: action.doAction(toggle) or True, 10)
            time.sleep(0.5)
            steps.wait_for("after Toggle the button toggled is not alone on", tab_alone_on, 10)
    except BaseException:
        # The check has failed already: how Zelvo would end says nothing more.
        zelvo.kill()
        zelvo.wait()
        raise
    zelvo.terminate()
    try:
        zelvo.wait(10)
    except subprocess.TimeoutExpired:
        zelvo.kill()
        zelvo.wait()
    # Zelvo ends by the signal; any other end (a sanitizer's report, a crash) fails the check.
    if zelvo.returncode != -signal.SIGTERM:
        sys.exit(f"accessibility check failed: Zelvo ended with status {zelvo.returncode} during the check")
    print("accessibility check passed: cells, headings, hit testing, the edited cell, a grid without rows "
          "and a radio group's Toggle")


if __name__ == "__main__":
    main()
