#pragma once

#include <QWidget>

class CommonDialog;
class QAction;
class QMenu;
class QPlainTextEdit;
class QLabel;
class RichTextBox;
class cGdiPlus;
class frmGDIPlus;

// The guide editor's menu form: never shown, it owns every menu of frmGDIPlus and the commands
// behind them. Menus and items carry their design names as objectName.
//
//   mnuFile          New Project, Open Project, PNG Snap, Save Project, Save Project As, Exit
//   mnuEdit          UnDo, Cut, Copy, Paste, Clear, Select All, Clean Paste
//   mnuFormat        Color, Bold, Italic, Underline, StrikeThru, Font
//   mnuInsert        Hanging Indent, Indent, Bullet, Insert Image
//   mnuTools         Transparency, Options, DocMaker, PNG Renamer
//   mnuHelp          About, ctrl-Short Cuts, Help
//   mnuImages        Toggle Background and the eight section backgrounds
//   mnuSmall_Image, mnuLarge_Image   Insert Image, Paste Image, Clear (the overlay)
//
// The commands are split by concern:
//   frmGDIMenu.cpp          the menu tree, Load, help, exit, and the picture and tool commands
//   frmGDIMenu_project.cpp  New, Open, Save, Save As
//   frmGDIMenu_format.cpp   Bold ... StrikeThru, Color, Font, Bullet, Indent, Hanging Indent
//   frmGDIMenu_edit.cpp     UnDo, Cut, Copy, Paste, Clear, Select All, Clean Paste
//   frmGDIMenu_pictures.cpp PNG Snap, Insert Image, Transparency, the overlay and background
//                           pictures, and the tool launchers
class frmGDIMenu : public QWidget
{
    Q_OBJECT
public:
    frmGDIMenu();
    ~frmGDIMenu() override;

    static frmGDIMenu *get();
    static frmGDIMenu *existing();

    // --- menus ---
    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuFormat = nullptr;
    QMenu *mnuInsert = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuImages = nullptr;
    QMenu *mnuSmall_Image = nullptr;
    QMenu *mnuLarge_Image = nullptr;

    // --- items ---
    QAction *mnuNew = nullptr;
    QAction *mnuCOpen = nullptr;
    QAction *mnuPNGSnap = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuSaveAs = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuUndo = nullptr;
    QAction *mnuCut = nullptr;
    QAction *mnuCopy = nullptr;
    QAction *mnuPaste = nullptr;
    QAction *mnuDelete = nullptr;
    QAction *mnuSelectAll = nullptr;
    QAction *mnuPasteClean = nullptr;
    QAction *mnuColor = nullptr;
    QAction *mnuBold = nullptr;
    QAction *mnuItalic = nullptr;
    QAction *mnuUnderline = nullptr;
    QAction *mnuStrike = nullptr;
    QAction *mnuDialog = nullptr;
    QAction *mnuHIndent = nullptr;
    QAction *mnuIndent = nullptr;
    QAction *mnuBullet = nullptr;
    QAction *mnuCInsert = nullptr;
    QAction *mnuTransparent = nullptr;
    QAction *mnuOptions = nullptr;
    QAction *mnuDoc_Maker = nullptr;
    QAction *mnuReNamer = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuShortCuts = nullptr;
    QAction *mnuCHelp = nullptr;
    QAction *mnuBackGround = nullptr;
    QAction *mnuInsert_Intro = nullptr;
    QAction *mnuInsert_Cntrls = nullptr;
    QAction *mnuInsert_Char = nullptr;
    QAction *mnuInsert_Cheats = nullptr;
    QAction *mnuInsert_Guide = nullptr;
    QAction *mnuInsert_SideQuest = nullptr;
    QAction *mnuInsert_Encyclo = nullptr;
    QAction *mnuInsert_History = nullptr;
    QAction *mnuSmall_Insert = nullptr;
    QAction *mnuSmall_Paste = nullptr;
    QAction *mnuSmall_Clear = nullptr;
    QAction *mnuLarge_Insert = nullptr;
    QAction *mnuLarge_Paste = nullptr;
    QAction *mnuLarge_Clear = nullptr;

    // The holder of Clean Paste and the picture holder of Insert Image.
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Picture1 = nullptr;

    // True until a project is opened: Save Project then asks for a name.
    bool NewProject = true;

    // The page encoder of PNG Snap, and the name Snap proposed last.
    cGdiPlus *gdip = nullptr;
    QString snapName;

    // Pops `menu` up at the mouse pointer.
    void popup(QMenu *menu);
    // A menu of this form by its design name (nullptr when unknown).
    QMenu *menuNamed(const QString &name) const;

    // --- test seam ---
    // Whether the project's text changed since it was last opened, saved or started.
    bool isDirty() const;
    // Marks the current text as saved.
    void markClean();

    // Asks before text changed since the last save is dropped (Yes saves first, No drops it);
    // false when the user keeps it (Cancel, or a save that did not go through). New, Open, Exit
    // and closing the editor ask it.
    bool mayDiscard(const QString &procedure);
    // The program's end asks the same, the editor brought forward; the shell finds these two
    // by name, as it does on every window whose work the end could lose.
    Q_INVOKABLE bool hasUnsavedChanges() const { return isDirty(); }
    Q_INVOKABLE bool mayEndProgram();

public slots:
    Q_INVOKABLE void Form_Load();

    void mnuNew_Click();
    void mnuCOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuExit_Click();
    void mnuPNGSnap_Click();

    void mnuUndo_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDelete_Click();
    void mnuSelectAll_Click();
    void mnuPasteClean_Click();

    void mnuBold_Click();
    void mnuItalic_Click();
    void mnuUnderline_Click();
    void mnuStrike_Click();
    void mnuColor_Click();
    void mnuDialog_Click();
    void mnuBullet_Click();
    void mnuHIndent_Click();
    void mnuIndent_Click();

    void mnuAbout_Click();
    void mnuShortCuts_Click();
    void mnuCHelp_Click();

    void mnuCInsert_Click();
    void mnuTransparent_Click();
    void mnuOptions_Click();
    void mnuDoc_Maker_Click();
    void mnuReNamer_Click();
    void mnuBackGround_Click();
    void mnuInsert_Section_Click(int section);
    void mnuSmall_Insert_Click();
    void mnuSmall_Paste_Click();
    void mnuSmall_Clear_Click();
    void mnuLarge_Insert_Click();
    void mnuLarge_Paste_Click();
    void mnuLarge_Clear_Click();

    // The encoder's failures reach here; PNG Snap says what went wrong itself.
    void gdip_Error(const QString &description, long status);

private:
    void buildMenus();
    frmGDIPlus *editor() const;
    RichTextBox *text() const;
    CommonDialog &dialog() const;
    // Writes the project to `path` as plain text or RTF; raises an AppException on failure.
    void writeProject(const QString &path, bool rtf);
    // Save Project As; `procedure` names the command in the error box.
    bool saveAs(const QString &procedure);
    // The overlay commands: transparency required, then a picture from a file or the clipboard
    // at the small (by the settings window's corner) or the large placement.
    bool transparencyRequired() const;
    void placeOverlay(bool large);
    void overlayInsert(bool large);
    void overlayPaste(bool large);

    QList<QMenu *> m_menus;
    int m_savedRevision = -1;
};
