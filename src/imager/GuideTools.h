#pragma once

class QWidget;

// The tools that go with the guide editor, opened from its Tools menu: the settings window on
// its "Guide+" page, the PS1 converter on its document-maker page (which turns a folder of page
// pictures into a document), and the page renumbering window. `editor` is the guide editor
// window the tools are placed by.
namespace GuideTools {

// "Options": the settings window shows its "Guide+" page (its page list keeps its row); a
// hidden settings window opens at the editor's top-left corner, topmost with "Stay Ontop".
// A visible one is neither moved nor raised.
void Options(const QWidget *editor);

// "DocMaker": a visible converter is hidden (it keeps its fields); otherwise it opens 20 twips
// right of the renumbering window's left edge, at its top (the renumbering window is created
// hidden for it when needed), on its document-maker page, topmost with "Stay Ontop".
// Errors: the error box ("GDIPlus Mnu" / "mnuDoc_Maker_Click").
void DocMaker();

// "PNG Renamer": a visible renumbering window is closed (destroyed); otherwise it opens with
// its right edge against the editor's left edge, at the editor's top, topmost with "Stay Ontop".
void ReNamer(const QWidget *editor);

} // namespace GuideTools
