"""A screen-reader user opens the game records and works its menus, with no pointer at all.

Through the accessibility bus only: press the main window's "View" button, choose "Game Records",
find the records window and its named controls, open the "Help" menu's "About" box and close it,
open a record list by selecting its name (the list is put in the record folder first), hear the
counts line change, then choose "Exit" in the "File" menu and find the window gone.
"""
import os
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import save_setting as bus  # noqa: E402  (the bus helpers: wait_for, find, do, app, popups)

HOME = os.path.dirname(sys.argv[1])
RETURN = 36  # X key codes
ESCAPE = 9
UP = 111


def menu_item(name):
    def found():
        for p in reversed(bus.popups):
            item = bus.find(p, "menu item", name)
            if item is not None:
                return item
        return None
    return found


def first(root, test):
    """The first showing object under `root` that passes `test`."""
    try:
        if bus.showing(root) and test(root):
            return root
        for child in root:
            found = first(child, test)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def labelled(root, label):
    """The showing control under `root` that a label of this text names."""
    def named(acc):
        for relation in acc.getRelationSet():
            if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                continue
            for i in range(relation.getNTargets()):
                if relation.getTarget(i).name == label:
                    return True
        return False
    return first(root, named)


def choose(button, item_name, keys, done, what):
    """Chooses a menu item with the keyboard: the button's menu opens under it with its first item
    active; `keys` (X key codes) reach the item and Return chooses it. Works also when the menu's
    appearance is not announced on the bus; tries again (after Escape) until `done` holds."""
    for attempt in range(4):
        bus.do(button, "Press")
        try:
            bus.wait_for(item_name + " in the menu", menu_item(item_name), 3)
        except AssertionError:
            pass
        for key in list(keys) + [RETURN]:
            pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_PRESSRELEASE)
        try:
            return bus.wait_for(what, done, 5)
        except AssertionError:
            if attempt == 3:
                raise
            pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_PRESSRELEASE)
    return None


def main():
    # A list in the record folder before the records window reads it.
    folder = os.path.join(HOME, "Game Record")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "psp.lst"), "wb") as f:
        f.write(b"Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                b"Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n")

    pyatspi.Registry.registerEventListener(bus.on_showing, "object:state-changed:showing")
    program = bus.wait_for("the program on the bus", bus.app)
    main_window = bus.wait_for("the main window", lambda: bus.find(program, "frame", "PSP Quorvane"))
    view = bus.wait_for("the View button", lambda: bus.find(main_window, "push button", "View"))

    def records_window():
        return bus.find(bus.app(), "frame", "Quorvane: Game Records")
    # "Game Records" is the View menu's first item.
    records = choose(view, "Game Records", [], records_window, "the records window")
    for role, name in (("push button", "File"), ("push button", "Notes"), ("push button", "Help"),
                       ("text", "Word search"), ("list", "Record lists")):
        bus.wait_for("%s %r" % (role, name), lambda: bus.find(records, role, name), 5)
    # The editors are named by their labels (a combo box's own name is its text on this desktop).
    for name in ("Genre", "Region", "Date"):
        bus.wait_for("the editor labelled %r" % name, lambda: labelled(records, name), 5)
    games = bus.wait_for("the games list", lambda: first(records, lambda a: a.name == "Games"
                                                          and a.getRoleName() in ("tree table", "table", "tree")), 5)

    # Help > About: the about box, closed with its OK button ("About" is the first item; the box
    # is modal, so an action call on the item would wait for it to close).
    help_button = bus.find(records, "push button", "Help")

    def about_box():
        for window in bus.app():
            try:
                if window.getRoleName() in ("dialog", "alert") and window.name == "Quorvane Records":
                    return window
            except Exception:
                pass
        return None
    choose(help_button, "About", [], about_box, "the About box")
    box = bus.wait_for("the About box", about_box)
    bus.do(bus.wait_for("its OK button", lambda: bus.find(box, "push button", "OK")), "Press")
    bus.wait_for("the About box closed", lambda: about_box() is None)

    # The list file, opened by selecting its name.
    files = bus.find(records, "list", "Record lists")
    entry = bus.wait_for("psp.lst in the list", lambda: bus.find(files, "list item", "psp.lst"))
    table = files.queryTable()
    table.addRowSelection(table.getRowAtIndex(entry.getIndexInParent()))

    def counts():
        # Names are cached on this side: read them afresh.
        pyatspi.clearCache()
        return first(records, lambda acc: acc.getRoleName() == "label"
                     and acc.name == "Notes: 1 Files - ISO: 1 - CSO: 1 - Unknown: 0 = 2")
    bus.wait_for("the counts line of the opened list", counts, 10)

    # File > Exit (the menu's last item: Up from the first wraps to it) hides the window.
    file_button = bus.find(records, "push button", "File")
    choose(file_button, "Exit", [UP], lambda: records_window() is None, "the records window hidden")
    print("records opened, a list read and the window closed through the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
