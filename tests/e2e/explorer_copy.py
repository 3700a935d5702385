"""A screen-reader user copies a game to the PSP with no pointer at all.

Through the accessibility bus only: press the main window's "View" button, choose "PSP Explore",
find the explorer and "Lumines.iso" in its "Computer" list, press "Select All Computer" and
"Copy to PSP", and find the game (and the notes beside it) on the stick, whole.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_bus as bus  # noqa: E402

OPT_INI = sys.argv[1]
HOME = os.path.dirname(OPT_INI)
LISTS = ("tree table", "table", "tree", "list")


def main():
    bus.listen()
    # "PSP Explore" is the View menu's second item (after "Game Records").
    explorer = bus.open_window("View", "PSP Explore", [bus.DOWN], "Quorvane: Explore", "the explorer")

    computer = bus.wait_for("the Computer list", lambda: bus.find(explorer, LISTS, "Computer"))
    bus.wait_for("the Lumines.iso row",
                 lambda: bus.find(computer, ("table cell", "tree item", "list item"), "Lumines.iso"))
    # The rows' check boxes are not on the bus in this Qt: "Select All" ticks every row.
    select_all = bus.wait_for("the Select All Computer button",
                              lambda: bus.find(explorer, "push button", "Select All Computer"))
    bus.do(select_all, "Press")
    copy = bus.wait_for("the Copy to PSP button", lambda: bus.find(explorer, "push button", "Copy to PSP"))
    bus.do(copy, "Press")

    source = os.path.join(HOME, "comp", "Lumines.iso")
    target = os.path.join(HOME, "psp", "Lumines.iso")

    def copied():
        if not os.path.isfile(target):
            return False
        with open(source, "rb") as a, open(target, "rb") as b:
            return a.read() == b.read()
    bus.wait_for("the game on the PSP", copied)
    bus.wait_for("the notes on the PSP", lambda: os.path.isfile(os.path.join(HOME, "psp", "notes.txt")))
    left = [n for n in os.listdir(os.path.join(HOME, "psp")) if n.startswith(".")]
    assert not left, "temporary files left: %r" % left
    print("copied to the PSP through the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
