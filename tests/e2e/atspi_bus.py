"""What the accessibility-bus tests share: waiting on the bus, finding objects by role and name,
their actions, and choosing menu items as a keyboard user does.

Call `listen()` first: it registers the event listeners and only then tells the session script
(through the file named by QUORVANE_BUS_READY) to start the program. A Qt program asks the
registry which events anybody listens to when it starts; a listener registered while it starts can
slip between that question and its subscription to later registrations, and then the program
never announces a popup menu on the bus.
"""
import os
import time

import pyatspi
from gi.repository import GLib

CONTEXT = GLib.MainContext.default()
# X key codes.
RETURN = 36
ESCAPE = 9
UP = 111
DOWN = 116

popups = []        # popup menus announced as showing, in order
names_heard = []   # (role, name) of every announced name change


def _on_showing(event):
    try:
        if event.detail1 == 1 and event.source.getRoleName() in ("popup menu", "menu"):
            popups.append(event.source)
    except Exception:
        pass


def _on_name(event):
    try:
        names_heard.append((event.source.getRoleName(), event.source.name))
    except Exception:
        pass


def listen():
    """Registers the listeners, then lets the session start the program."""
    pyatspi.Registry.registerEventListener(_on_showing, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(_on_name, "object:property-change:accessible-name")
    ready = os.environ.get("QUORVANE_BUS_READY")
    if ready:
        with open(ready, "w") as f:
            f.write("listening\n")


def wait_for(what, condition, seconds=20.0):
    """Polls `condition` while the bus's events are dispatched, until it holds or time runs out."""
    deadline = time.monotonic() + seconds
    while True:
        while CONTEXT.pending():
            CONTEXT.iteration(False)
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _roles(roles):
    return (roles,) if isinstance(roles, str) else tuple(roles)


def first(root, test):
    """The first showing object under `root` (itself included) that passes `test`."""
    if root is None:
        return None
    try:
        if showing(root) and test(root):
            return root
        for child in root:
            found = first(child, test)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def find(root, roles, name):
    """The first showing object under `root` with one of these roles (a role or a tuple of them)
    and this name."""
    wanted = _roles(roles)
    return first(root, lambda acc: acc.getRoleName() in wanted and acc.name == name)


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


def actions(acc):
    action = acc.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do(acc, *names):
    """Runs the first of these actions that `acc` offers."""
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


def main_button(name):
    """The push button `name` of the program's main window, once the program is on the bus."""
    program = wait_for("the program on the bus", app)
    main_window = wait_for("the main window", lambda: find(program, "frame", "PSP Quorvane"))
    return wait_for("the %s button" % name, lambda: find(main_window, "push button", name))


def window(role, name):
    """The program's showing top-level window of this role and name."""
    program = app()
    if program is None:
        return None
    for w in program:
        try:
            if w is not None and w.getRoleName() in _roles(role) and w.name == name and showing(w):
                return w
        except Exception:
            pass
    return None


def menu_item(name, since=0):
    """The item of this name in a popup announced after the first `since` ones."""
    for p in reversed(popups[since:]):
        item = find(p, "menu item", name)
        if item is not None:
            return item
    return None


def key(code):
    pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_PRESSRELEASE)


def _active(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def _active_name(menu):
    for child in menu:
        if _active(child):
            return child.name
    return None


def _move_to(item):
    """Moves the active item of an open menu down to `item`, one key at a time."""
    menu = item.parent
    for _ in range(2 * menu.childCount + 1):
        now = wait_for("an active item in the menu", lambda: _active_name(menu), 5)
        if now == item.name:
            return
        key(DOWN)
        wait_for("the next item active", lambda: _active_name(menu) not in (None, now), 5)
    raise AssertionError("the keys never reach %r in its menu" % item.name)


def choose(button, item_name, keys, done, what, attempts=4):
    """Chooses a menu item as a keyboard user does: Press opens the button's menu under it with its
    first enabled item active, the arrow keys move to the item and Return chooses it, until `done`
    holds. When the menu is announced on the bus the keys go down until the item named
    `item_name` is the active one; when it is not, `keys` (X key codes) are pressed, the item's
    place in the menu, and the effect `done` tells whether the right item was chosen. A menu that
    did not open is closed with Escape and tried again."""
    for attempt in range(attempts):
        seen = len(popups)
        do(button, "Press")
        try:
            item = wait_for(item_name + " in the menu", lambda: menu_item(item_name, seen), 3)
        except AssertionError:
            item = None
        if item is not None:
            _move_to(item)
        else:
            print("the menu of %r was not announced: %r chosen by its place" % (button.name, item_name))
            for code in keys:
                key(code)
        key(RETURN)
        try:
            return wait_for(what, done, 10)
        except AssertionError:
            if attempt == attempts - 1:
                raise
            key(ESCAPE)
    return None


def open_window(button_name, item_name, keys, title, what):
    """Opens the program's window `title` (a frame) as a keyboard user does: Press on the main
    window's button `button_name`, then `item_name` chosen in its menu (`keys` as for `choose`).
    Returns the window."""
    return choose(main_button(button_name), item_name, keys, lambda: window("frame", title), what)
