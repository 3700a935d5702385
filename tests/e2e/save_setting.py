"""A screen-reader user changes a setting and saves it, with no pointer at all.

Through the accessibility bus only: find the main window, press its "Tools" button, choose
"Options" in the menu that opens, untick "Stay Ontop", press "Save", hear the button say
"Saving" / "Finished", and find the change in Opt.ini.
"""
import os
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_bus as bus  # noqa: E402

OPT_INI = sys.argv[1]


def main():
    bus.listen()
    # The menu bar's buttons are push buttons named by their captions; Press opens the menu.
    # "Options" follows "Eject PSP", the Tools menu's first enabled item while no compressor is set.
    settings = bus.open_window("Tools", "Options", [bus.DOWN], "Quorvane: Options", "the settings window")

    # The settings page with the "Stay Ontop" box: its name in the page list.
    pages = bus.wait_for("the page list", lambda: bus.find(settings, "list", "Settings pages"))
    row = bus.wait_for("the Settings row", lambda: bus.find(pages, "list item", "Settings"))
    # Selecting the row shows its page (through the list's table interface: Qt's lists have no
    # selection interface on the bus).
    table = pages.queryTable()
    table.addRowSelection(table.getRowAtIndex(row.getIndexInParent()))
    stay = bus.wait_for("the Stay Ontop box", lambda: bus.find(settings, "check box", "Stay Ontop"))
    assert stay.getState().contains(pyatspi.STATE_CHECKED), "Stay Ontop starts ticked"
    bus.do(stay, "Toggle", "Press")
    bus.wait_for("Stay Ontop unticked", lambda: not stay.getState().contains(pyatspi.STATE_CHECKED))

    save = bus.wait_for("the Save button", lambda: bus.find(settings, "push button", "Save"))
    assert save.description == "Save Settings Made", save.description
    heard_before = len(bus.names_heard)
    bus.do(save, "Press")

    def saved():
        with open(OPT_INI, encoding="utf-8", errors="replace") as f:
            return "Stay Ontop=0" in f.read().replace(" = ", "=")
    bus.wait_for("Opt.ini with the change", saved)

    # The button's caption changes ("Saving", "Finished", "Save" again) are announced as name
    # changes. (A change may be read after the next one: the count of all three tells.)
    def save_renamed():
        return sum(1 for role, name in bus.names_heard[heard_before:]
                   if role == "push button" and name in ("Saving", "Finished", "Save"))
    try:
        bus.wait_for("the Save button's caption changes announced", lambda: save_renamed() >= 2, 10)
    except AssertionError:
        raise AssertionError("heard only %r" % bus.names_heard[heard_before:])
    print("saved through the accessibility bus; %d caption changes announced" % save_renamed())
    return 0


if __name__ == "__main__":
    sys.exit(main())
