"""A screen-reader user opens the game records and works its menus, with no pointer at all.

Through the accessibility bus only: press the main window's "View" button, choose "Game Records",
find the records window and its named controls, open the "Help" menu's "About" box and close it,
open a record list by selecting its name (the list is put in the record folder first), hear the
counts line change, choose a game in the games table and show its notes with "Notes", then
choose "Exit" in the "File" menu and find the window gone. Before a list is open, "Notes" answers
Press at once; its error box follows the answer, never holds it.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_bus as bus  # noqa: E402

HOME = os.path.dirname(sys.argv[1])


def main():
    # A list in the record folder before the records window reads it.
    folder = os.path.join(HOME, "Game Record")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "psp.lst"), "wb") as f:
        f.write(b"Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                b"Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n")

    bus.listen()
    title = "Quorvane: Game Records"
    # "Game Records" is the View menu's first item.
    records = bus.open_window("View", "Game Records", [], title, "the records window")
    for role, name in (("push button", "File"), ("push button", "Notes"), ("push button", "Help"),
                       ("text", "Word search"), ("list", "Record lists")):
        bus.wait_for("%s %r" % (role, name), lambda: bus.find(records, role, name), 5)
    # The editors are named by their labels (a combo box's own name is its text on this desktop).
    for name in ("Genre", "Region", "Date"):
        bus.wait_for("the editor labelled %r" % name, lambda: bus.labelled(records, name), 5)
    games = bus.wait_for("the games list", lambda: bus.first(records, lambda a: a.name == "Games"
                                                          and a.getRoleName() in ("tree table", "table", "tree")), 5)

    # "Notes" before any list is open (no game chosen) opens the error box, which is modal: Press
    # answers at once all the same (a screen reader waits for the answer), and the box follows.
    notes = bus.find(records, "push button", "Notes")
    started = time.monotonic()
    bus.do(notes, "Press")
    took = time.monotonic() - started
    if took > 2:
        raise AssertionError("Press on Notes took %.1f s to answer" % took)

    def error_box():
        return bus.window(("dialog", "alert"), "Quorvane:")
    box = bus.wait_for("the error box of Notes", error_box, 10)
    bus.do(bus.wait_for("its OK button", lambda: bus.find(box, "push button", "OK")), "Press")
    bus.wait_for("the error box closed", lambda: error_box() is None)

    # Help > About: the about box, closed with its OK button ("About" is the first item; the box
    # is modal, so an action call on the item would wait for it to close).
    help_button = bus.find(records, "push button", "Help")

    def about_box():
        return bus.window(("dialog", "alert"), "Quorvane Records")
    bus.choose(help_button, "About", [], about_box, "the About box")
    box = bus.wait_for("the About box", about_box)
    bus.do(bus.wait_for("its OK button", lambda: bus.find(box, "push button", "OK")), "Press")
    bus.wait_for("the About box closed", lambda: about_box() is None)

    # The list file, opened by selecting its name.
    files = bus.find(records, "list", "Record lists")
    entry = bus.wait_for("psp.lst in the list", lambda: bus.find(files, "list item", "psp.lst"))
    table = files.queryTable()
    table.addRowSelection(table.getRowAtIndex(entry.getIndexInParent()))

    def counts():
        # The label's cached name follows its announced changes (the bus module listens to them).
        return bus.first(records, lambda acc: acc.getRoleName() == "label"
                     and acc.name == "Notes: 1 Files - ISO: 1 - CSO: 1 - Unknown: 0 = 2")
    bus.wait_for("the counts line of the opened list", counts, 10)

    # A game chosen in the games table is the row that "Notes" shows the notes of.
    games.queryTable().addRowSelection(1)
    bus.do(bus.find(records, "push button", "Notes"), "Press")

    def notes_shown():
        box = bus.find(records, "text", "Notes")
        return box is not None and box.queryText().getText(0, -1) == "Beaten"
    bus.wait_for("the chosen game's notes in the notes box", notes_shown, 10)

    # File > Exit (the menu's last item: Up from the first wraps to it) hides the window.
    file_button = bus.find(records, "push button", "File")
    bus.choose(file_button, "Exit", [bus.UP], lambda: bus.window("frame", title) is None, "the records window hidden")
    print("records opened, a list read and the window closed through the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
