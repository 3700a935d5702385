"""A screen-reader user changes a setting and saves it, with no pointer at all.

Through the accessibility bus only: find the main window, press its "Tools" button, choose
"Options" in the menu that opens, untick "Stay Ontop", press "Save", hear the button say
"Saving" / "Finished", and find the change in Opt.ini.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

OPT_INI = sys.argv[1]
CONTEXT = GLib.MainContext.default()
names_heard = []
popups = []


def on_name(event):
    try:
        names_heard.append((event.source.getRoleName(), event.source.name))
    except Exception:
        pass


def on_showing(event):
    try:
        if event.detail1 == 1 and event.source.getRoleName() in ("popup menu", "menu"):
            popups.append(event.source)
    except Exception:
        pass


def wait_for(what, condition, seconds=20.0):
    """Polls `condition` while the bus's events are dispatched, until it holds or time runs out."""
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


def find(root, role, name):
    """The first showing object under `root` with this role and name."""
    if root is None:
        return None
    try:
        if root.getRoleName() == role and root.name == name and showing(root):
            return root
        for child in root:
            found = find(child, role, name)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def do(acc, *names):
    action = acc.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for wanted in names:
        if wanted in available:
            action.doAction(available.index(wanted))
            return
    raise AssertionError("%s %r has no action %r (only %r)" % (acc.getRoleName(), acc.name, names, available))


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for a in desktop:
        if a is not None and a.name == "Quorvane":
            return a
    return None


def main():
    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

    program = wait_for("the program on the bus", app)
    main_window = wait_for("the main window", lambda: find(program, "frame", "PSP Quorvane"))

    # The menu bar's buttons are push buttons named by their captions; Press opens the menu.
    tools = wait_for("the Tools button", lambda: find(main_window, "push button", "Tools"))

    def options_item():
        for p in popups:
            item = find(p, "menu item", "Options")
            if item is not None:
                return item
        return None
    options = None
    for attempt in range(3):  # the window may still be settling when first pressed
        do(tools, "Press")
        try:
            options = wait_for("Options in the Tools menu", options_item, 15)
            break
        except AssertionError:
            if attempt == 2:
                raise
    do(options, "Press", "Toggle")

    settings = wait_for("the settings window", lambda: find(app(), "frame", "Quorvane: Options"))
    # The settings page with the "Stay Ontop" box: its name in the page list.
    pages = wait_for("the page list", lambda: find(settings, "list", "Settings pages"))
    row = wait_for("the Settings row", lambda: find(pages, "list item", "Settings"))
    # Selecting the row shows its page (through the list's table interface: Qt's lists have no
    # selection interface on the bus).
    table = pages.queryTable()
    index = row.getIndexInParent()
    table.addRowSelection(table.getRowAtIndex(index))
    stay = wait_for("the Stay Ontop box", lambda: find(settings, "check box", "Stay Ontop"))
    assert stay.getState().contains(pyatspi.STATE_CHECKED), "Stay Ontop starts ticked"
    do(stay, "Toggle", "Press")
    wait_for("Stay Ontop unticked", lambda: not stay.getState().contains(pyatspi.STATE_CHECKED))

    save = wait_for("the Save button", lambda: find(settings, "push button", "Save"))
    assert save.description == "Save Settings Made", save.description
    heard_before = len(names_heard)
    do(save, "Press")

    def saved():
        with open(OPT_INI, encoding="utf-8", errors="replace") as f:
            return "Stay Ontop=0" in f.read().replace(" = ", "=")
    wait_for("Opt.ini with the change", saved)
    # The button's caption changes ("Saving", "Finished", "Save" again) are announced as name
    # changes. (By the time they are read the button says "Save" again: the count tells.)
    def save_renamed():
        return sum(1 for role, name in names_heard[heard_before:] if role == "push button" and name == "Save")
    try:
        wait_for("the Save button's caption changes announced", lambda: save_renamed() >= 2, 10)
    except AssertionError:
        raise AssertionError("heard only %r" % names_heard[heard_before:])
    print("saved through the accessibility bus; %d caption changes announced" % save_renamed())
    return 0


if __name__ == "__main__":
    sys.exit(main())
