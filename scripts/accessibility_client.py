#!/usr/bin/python3
"""Reads a running Zelvo the way a screen reader does, over AT-SPI.

Started by scripts/check-accessibility inside its own X display and session bus. It
writes a small list document, opens it in Zelvo, and checks that a client can read a
cell's text, the headings (in the grid's table and in the header above it), find a
cell by its place on the screen, and read the cell being edited; then that a document
without rows still names its columns and that Toggle on a radio button of a dialog
leaves one button of its group on. Exits non-zero with
the reason when any of these fails.
"""
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi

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


def wait_for(what, find, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.25)
    sys.exit(f"accessibility check failed: {what}")


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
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
    zelvo = subprocess.Popen([exe, path], env=env)
    try:
        def started():
            if zelvo.poll() is not None:
                sys.exit(f"accessibility check failed: Zelvo ended at start with status {zelvo.returncode}")
            # Listed under the program's name as users know it, as a screen reader says it.
            return application("Zelvo")
        app = wait_for("Zelvo did not appear on the accessibility bus", started)

        def table():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_TABLE and node.queryTable().nRows == len(ROWS):
                    return node
            return None
        grid = wait_for("no table with the document's rows", table)
        cells = grid.queryTable()

        # Every cell's text, through the table interface and among the table's children.
        for r, row in enumerate(ROWS):
            for c, text in enumerate(row):
                cell = cells.getAccessibleAt(r, c)
                if cell is None or cell.name != text:
                    sys.exit(f"accessibility check failed: cell {r},{c} reads {cell and cell.name!r}, not {text!r}")
        child_names = {grid.getChildAtIndex(i).name for i in range(grid.childCount)}
        missing = {text for row in ROWS for text in row} - child_names
        if missing:
            sys.exit(f"accessibility check failed: cells missing among the table's children: {missing}")

        # The headings: the table's column descriptions and header cells, and the header above.
        for c, heading in enumerate(HEADINGS):
            if cells.getColumnDescription(c) != heading:
                sys.exit(f"accessibility check failed: column {c} is described as {cells.getColumnDescription(c)!r}")
            header = cells.getColumnHeader(c)
            if header is None or header.name != heading:
                sys.exit(f"accessibility check failed: column {c}'s header reads {header and header.name!r}")
        header_roles = (pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_COLUMN_HEADER)
        drawn = [n.name for n in walk(app) if n.getRole() in header_roles and n.parent.getRole() != pyatspi.ROLE_TABLE]
        if drawn != HEADINGS:
            sys.exit(f"accessibility check failed: the header above the grid reads {drawn}")

        # Hit testing: the cell under a point of the screen, then a click there edits it.
        target = cells.getAccessibleAt(1, 1)
        box = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + box.height // 2
        hit = grid.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        if hit is None or hit.name != ROWS[1][1]:
            sys.exit(f"accessibility check failed: the cell at {x},{y} reads {hit and hit.name!r}")
        pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1C)

        def edited():
            for node in walk(app):
                state = node.getState()
                if node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and state.contains(pyatspi.STATE_FOCUSED):
                    text = node.queryText()
                    return text.getText(0, text.characterCount) or None
            return None
        text = wait_for("no focused editor after a click on a cell", edited, 10)
        if text != ROWS[1][1]:
            sys.exit(f"accessibility check failed: the edited cell reads {text!r}")
        if not cells.getAccessibleAt(1, 1).getState().contains(pyatspi.STATE_FOCUSED):
            sys.exit("accessibility check failed: the edited cell is not marked focused")

        # A document without rows still names its columns. A second start hands the file
        # to the running program.
        empty = os.path.join(work, "空.zlv")
        with open(empty, "wb") as f:
            f.write(document_bytes([]))
        subprocess.run([exe, empty], env=env, timeout=30)

        def empty_table():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_TABLE:
                    t = node.queryTable()
                    if t.nRows == 0 and t.nColumns == len(HEADINGS):
                        return node
            return None
        empty_cells = wait_for("no table for the document without rows", empty_table).queryTable()
        for c, heading in enumerate(HEADINGS):
            header = empty_cells.getColumnHeader(c)
            if header is None or header.name != heading:
                sys.exit(f"accessibility check failed: without rows column {c}'s header reads {header and header.name!r}")

        # A screen reader's Toggle on a radio button leaves one button of its group on.
        def export_item():
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name.startswith("テキスト書き出し"):
                    return node
            return None
        item = wait_for("no menu item テキスト書き出し...", export_item)
        # The dialog runs modally inside the press, so its reply comes only once the dialog
        # closes: wait for the dialog instead.
        pyatspi.setTimeout(1000, 0)
        try:
            item.queryAction().doAction(0)
        except Exception:
            pass
        pyatspi.setTimeout(25000, 0)

        def radios():
            found = {}
            for node in walk(app):
                if node.getRole() == pyatspi.ROLE_RADIO_BUTTON and node.name in ("カンマ", "タブ", "スペース"):
                    found[node.name] = node
            return found if len(found) == 3 else None
        group = wait_for("no separator buttons in the export dialog", radios, 10)
        action = group["タブ"].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Toggle" not in names:
            sys.exit(f"accessibility check failed: the radio button offers {names}, no Toggle")
        for _ in range(2):  # the second Toggle of the chosen button leaves it on
            action.doAction(names.index("Toggle"))
            time.sleep(0.5)
            on = [name for name, node in group.items() if node.getState().contains(pyatspi.STATE_CHECKED)]
            if on != ["タブ"]:
                sys.exit(f"accessibility check failed: after Toggle the buttons on are {on}")
    finally:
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
