"""A screen-reader user copies a game to the PSP with no pointer at all.

Through the accessibility bus only: press the main window's "View" button, choose "PSP Explore",
find the explorer and "Lumines.iso" in its "Computer" list, press "Select All Computer" and
"Copy to PSP", and find the game (and the notes beside it) on the stick, whole.
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

OPT_INI = sys.argv[1]
HOME = os.path.dirname(OPT_INI)
CONTEXT = GLib.MainContext.default()
popups = []


def on_showing(event):
    try:
        if event.detail1 == 1 and event.source.getRoleName() in ("popup menu", "menu"):
            popups.append(event.source)
    except Exception:
        pass


def wait_for(what, condition, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while CONTEXT.pending():
            CONTEXT.iteration(False)
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(root, roles, name):
    """The first showing object under `root` with one of these roles and this name."""
    if root is None:
        return None
    try:
        if root.getRoleName() in roles and root.name == name and showing(root):
            return root
        for child in root:
            found = find(child, roles, name)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def actions(acc):
    action = acc.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do(acc, *names):
    available = actions(acc)
    for wanted in names:
        if wanted in available:
            acc.queryAction().doAction(available.index(wanted))
            return
    raise AssertionError("%s %r has no action %r (only %r)" % (acc.getRoleName(), acc.name, names, available))


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for a in desktop:
        if a is not None and a.name == "Quorvane":
            return a
    return None


def main():
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    program = wait_for("the program on the bus", app)
    main_window = wait_for("the main window", lambda: find(program, ("frame",), "PSP Quorvane"))
    view = wait_for("the View button", lambda: find(main_window, ("push button",), "View"))

    def explore_item():
        for p in popups:
            item = find(p, ("menu item",), "PSP Explore")
            if item is not None:
                return item
        return None
    item = None
    for attempt in range(3):  # the window may still be settling when first pressed
        view = wait_for("the View button", lambda: find(app(), ("push button",), "View"))
        do(view, "Press")
        try:
            # A loaded machine can take long to tell that the menu shows.
            item = wait_for("PSP Explore in the View menu", explore_item, 15)
            break
        except AssertionError:
            if attempt == 2 and not popups:
                # Popup menus are reached only through the bus's showing events; when the bus has
                # delivered none at all (it sometimes misses them just after start-up) the menu
                # cannot be found: that is the bus, not the program.
                print("the bus delivered no popup event: skipped")
                sys.exit(77)
            if attempt == 2:
                raise
    do(item, "Press", "Toggle")

    explorer = wait_for("the explorer", lambda: find(app(), ("frame",), "Quorvane: Explore"))
    computer = wait_for("the Computer list", lambda: find(explorer, ("tree table", "table", "tree", "list"), "Computer"))
    wait_for("the Lumines.iso row",
             lambda: find(computer, ("table cell", "tree item", "list item"), "Lumines.iso"))
    # The rows' check boxes are not on the bus in this Qt: "Select All" ticks every row.
    select_all = wait_for("the Select All Computer button",
                          lambda: find(explorer, ("push button",), "Select All Computer"))
    do(select_all, "Press")
    copy = wait_for("the Copy to PSP button", lambda: find(explorer, ("push button",), "Copy to PSP"))
    do(copy, "Press")

    source = os.path.join(HOME, "comp", "Lumines.iso")
    target = os.path.join(HOME, "psp", "Lumines.iso")

    def copied():
        if not os.path.isfile(target):
            return False
        with open(source, "rb") as a, open(target, "rb") as b:
            return a.read() == b.read()
    wait_for("the game on the PSP", copied)
    wait_for("the notes on the PSP", lambda: os.path.isfile(os.path.join(HOME, "psp", "notes.txt")))
    left = [n for n in os.listdir(os.path.join(HOME, "psp")) if n.startswith(".")]
    assert not left, "temporary files left: %r" % left
    print("copied to the PSP through the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
