// The guide editor's menu form: the menu tree, Load, help, exit, and the picture and tool
// commands.
#include "frmGDIMenu.h"

#include "AppError.h"
#include "Forms.h"
#include "Prompts.h"
#include "RichTextBox.h"
#include "SharedLook.h"
#include "cGdiPlus.h"
#include "frmGDIPlus.h"
#include "frmOptions.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

} // namespace

// The form is set never to appear on screen even if shown, because it exists only to own the menus
// and their commands. The menus are built before the hidden helper widgets and the encoder are
// created.
frmGDIMenu::frmGDIMenu()
{
    setObjectName(QStringLiteral("frmGDIMenu"));
    setAttribute(Qt::WA_DontShowOnScreen);
    buildMenus();

    // Text1 and Picture1 are hidden children. Clean Paste loads the clipboard's plain text into
    // Text1, and Insert Image shows the chosen picture in Picture1 while it is placed.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();

    gdip = new cGdiPlus(this);
    connect(gdip, &cGdiPlus::Error, this, &frmGDIMenu::gdip_Error);
}

frmGDIMenu::~frmGDIMenu() = default;

// Both lookups use the same name the constructor gives as objectName, so each finds this one form
// in Forms.
frmGDIMenu *frmGDIMenu::get()
{
    return Forms::get<frmGDIMenu>(QStringLiteral("frmGDIMenu"));
}

frmGDIMenu *frmGDIMenu::existing()
{
    return Forms::existing<frmGDIMenu>(QStringLiteral("frmGDIMenu"));
}

// Items appear in each menu in the order they are added here, with separators placed between the
// calls. Every menu also goes into m_menus, which menuNamed searches later.
void frmGDIMenu::buildMenus()
{
    const auto menu = [this](const char *name, const char *caption) {
        QMenu *m = PopupMenu(this, QLatin1String(name), QLatin1String(caption));
        m_menus.append(m);
        return m;
    };
    // Captions go through fromUtf8 because the Bullet caption holds a middle dot (U+00B7);
    // QLatin1String would read its two UTF-8 bytes as two characters. The section captions below
    // are plain ASCII, so QLatin1String is enough there.
    const auto add = [this](QMenu *m, const char *name, const char *caption, void (frmGDIMenu::*slot)()) {
        QAction *a = PopupItem(this, m, QLatin1String(name), QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    mnuFile = menu("mnuFile", "Menu");
    mnuNew = add(mnuFile, "mnuNew", "New Project", &frmGDIMenu::mnuNew_Click);
    mnuCOpen = add(mnuFile, "mnuCOpen", "Open Project", &frmGDIMenu::mnuCOpen_Click);
    PopupSeparator(this, mnuFile);
    mnuPNGSnap = add(mnuFile, "mnuPNGSnap", "PNG Snap", &frmGDIMenu::mnuPNGSnap_Click);
    PopupSeparator(this, mnuFile);
    mnuSave = add(mnuFile, "mnuSave", "Save Project", &frmGDIMenu::mnuSave_Click);
    mnuSaveAs = add(mnuFile, "mnuSaveAs", "Save Project As", &frmGDIMenu::mnuSaveAs_Click);
    PopupSeparator(this, mnuFile);
    mnuExit = add(mnuFile, "mnuExit", "Exit", &frmGDIMenu::mnuExit_Click);

    mnuEdit = menu("mnuEdit", "Menu");
    mnuUndo = add(mnuEdit, "mnuUndo", "UnDo", &frmGDIMenu::mnuUndo_Click);
    PopupSeparator(this, mnuEdit);
    mnuCut = add(mnuEdit, "mnuCut", "Cut", &frmGDIMenu::mnuCut_Click);
    mnuCopy = add(mnuEdit, "mnuCopy", "Copy", &frmGDIMenu::mnuCopy_Click);
    mnuPaste = add(mnuEdit, "mnuPaste", "Paste", &frmGDIMenu::mnuPaste_Click);
    mnuDelete = add(mnuEdit, "mnuDelete", "Clear", &frmGDIMenu::mnuDelete_Click);
    PopupSeparator(this, mnuEdit);
    mnuSelectAll = add(mnuEdit, "mnuSelectAll", "Select All", &frmGDIMenu::mnuSelectAll_Click);
    PopupSeparator(this, mnuEdit);
    mnuPasteClean = add(mnuEdit, "mnuPasteClean", "Clean Paste", &frmGDIMenu::mnuPasteClean_Click);

    mnuFormat = menu("mnuFormat", "Format");
    mnuColor = add(mnuFormat, "mnuColor", "Color", &frmGDIMenu::mnuColor_Click);
    PopupSeparator(this, mnuFormat);
    mnuBold = add(mnuFormat, "mnuBold", "Bold", &frmGDIMenu::mnuBold_Click);
    mnuItalic = add(mnuFormat, "mnuItalic", "Italic", &frmGDIMenu::mnuItalic_Click);
    mnuUnderline = add(mnuFormat, "mnuUnderline", "Underline", &frmGDIMenu::mnuUnderline_Click);
    mnuStrike = add(mnuFormat, "mnuStrike", "StrikeThru", &frmGDIMenu::mnuStrike_Click);
    PopupSeparator(this, mnuFormat);
    mnuDialog = add(mnuFormat, "mnuDialog", "Font", &frmGDIMenu::mnuDialog_Click);

    mnuInsert = menu("mnuInsert", "Menu");
    mnuHIndent = add(mnuInsert, "mnuHIndent", "   Hanging Indent", &frmGDIMenu::mnuHIndent_Click);
    mnuIndent = add(mnuInsert, "mnuIndent", "   Indent", &frmGDIMenu::mnuIndent_Click);
    mnuBullet = add(mnuInsert, "mnuBullet", " \u00B7      Bullet", &frmGDIMenu::mnuBullet_Click);
    PopupSeparator(this, mnuInsert);
    mnuCInsert = add(mnuInsert, "mnuCInsert", "Insert Image", &frmGDIMenu::mnuCInsert_Click);

    mnuTools = menu("mnuTools", "Menu");
    mnuTransparent = add(mnuTools, "mnuTransparent", "Transparency", &frmGDIMenu::mnuTransparent_Click);
    PopupSeparator(this, mnuTools);
    mnuOptions = add(mnuTools, "mnuOptions", "Options", &frmGDIMenu::mnuOptions_Click);
    mnuDoc_Maker = add(mnuTools, "mnuDoc_Maker", "DocMaker", &frmGDIMenu::mnuDoc_Maker_Click);
    mnuReNamer = add(mnuTools, "mnuReNamer", "PNG Renamer", &frmGDIMenu::mnuReNamer_Click);

    mnuHelp = menu("mnuHelp", "Menu");
    mnuAbout = add(mnuHelp, "mnuAbout", "About", &frmGDIMenu::mnuAbout_Click);
    mnuShortCuts = add(mnuHelp, "mnuShortCuts", "ctrl-Short Cuts", &frmGDIMenu::mnuShortCuts_Click);
    PopupSeparator(this, mnuHelp);
    mnuCHelp = add(mnuHelp, "mnuCHelp", "Help", &frmGDIMenu::mnuCHelp_Click);

    mnuImages = menu("mnuImages", "Images");
    mnuBackGround = add(mnuImages, "mnuBackGround", "Toggle Background", &frmGDIMenu::mnuBackGround_Click);
    PopupSeparator(this, mnuImages);
    const struct
    {
        QAction **target;
        const char *name;
        const char *caption;
    } sections[] = {
        {&mnuInsert_Intro, "mnuInsert_Intro", "Introduction"},
        {&mnuInsert_Cntrls, "mnuInsert_Cntrls", "Controls"},
        {&mnuInsert_Char, "mnuInsert_Char", "Characters"},
        {&mnuInsert_Cheats, "mnuInsert_Cheats", "Cheats"},
        {&mnuInsert_Guide, "mnuInsert_Guide", "Walktrough"},
        {&mnuInsert_SideQuest, "mnuInsert_SideQuest", "Side Quests"},
        {&mnuInsert_Encyclo, "mnuInsert_Encyclo", "Encyclopaedia"},
        {&mnuInsert_History, "mnuInsert_History", "History"},
    };
    // Each section item passes its own index to mnuInsert_Section_Click, and that index picks the
    // file from kSections. The order of this table must therefore match kSections: for example,
    // Cheats is the fourth row and passes 3, which is cheats.bmp.
    int section = 0;
    for (const auto &s : sections) {
        QAction *a = PopupItem(this, mnuImages, QLatin1String(s.name), QLatin1String(s.caption));
        // The index is captured by value, so each lambda keeps the value it had when connected
        // rather than the final count.
        connect(a, &QAction::triggered, this, [this, section] { mnuInsert_Section_Click(section); });
        *s.target = a;
        ++section;
    }

    mnuSmall_Image = menu("mnuSmall_Image", "Menu");
    mnuSmall_Insert = add(mnuSmall_Image, "mnuSmall_Insert", "Insert Image", &frmGDIMenu::mnuSmall_Insert_Click);
    mnuSmall_Paste = add(mnuSmall_Image, "mnuSmall_Paste", "Paste Image", &frmGDIMenu::mnuSmall_Paste_Click);
    PopupSeparator(this, mnuSmall_Image);
    mnuSmall_Clear = add(mnuSmall_Image, "mnuSmall_Clear", "Clear", &frmGDIMenu::mnuSmall_Clear_Click);

    mnuLarge_Image = menu("mnuLarge_Image", "Menu");
    mnuLarge_Insert = add(mnuLarge_Image, "mnuLarge_Insert", "Insert Image", &frmGDIMenu::mnuLarge_Insert_Click);
    mnuLarge_Paste = add(mnuLarge_Image, "mnuLarge_Paste", "Paste Image", &frmGDIMenu::mnuLarge_Paste_Click);
    PopupSeparator(this, mnuLarge_Image);
    mnuLarge_Clear = add(mnuLarge_Image, "mnuLarge_Clear", "Clear", &frmGDIMenu::mnuLarge_Clear_Click);

    // Check items: the commands flip their mark themselves, as the design's handlers do, so the
    // flip a check item makes on its own before triggered() is taken back first.
    const struct
    {
        QAction *item;
        void (frmGDIMenu::*command)();
    } checks[] = {
        {mnuBold, &frmGDIMenu::mnuBold_Click},
        {mnuItalic, &frmGDIMenu::mnuItalic_Click},
        {mnuUnderline, &frmGDIMenu::mnuUnderline_Click},
        {mnuStrike, &frmGDIMenu::mnuStrike_Click},
        {mnuHIndent, &frmGDIMenu::mnuHIndent_Click},
        {mnuIndent, &frmGDIMenu::mnuIndent_Click},
        {mnuBullet, &frmGDIMenu::mnuBullet_Click},
        {mnuTransparent, &frmGDIMenu::mnuTransparent_Click},
        {mnuBackGround, &frmGDIMenu::mnuBackGround_Click},
    };
    // Worked example for an unchecked Bold: Qt first marks it checked, the lambda sets it back to
    // unchecked, and mnuBold_Click flips it to checked and calls setSelBold(true).
    // mnuTransparent_Click and mnuBackGround_Click likewise set the mark themselves from its
    // current state.
    for (const auto &c : checks) {
        QAction *a = c.item;
        a->setCheckable(true);
        // This removes the connection that add made to the plain handler. Without it, the handler
        // would run a second time, flip the mark back and undo the change it just applied.
        disconnect(a, &QAction::triggered, this, nullptr);
        const auto command = c.command;
        connect(a, &QAction::triggered, this, [this, a, command] {
            a->setChecked(!a->isChecked());
            (this->*command)();
        });
    }
}

// Each call resets the flag, whatever an earlier Open left in it.
void frmGDIMenu::Form_Load()
{
    NewProject = true;
}

// Only the nine menus registered in buildMenus can be found here, not their items. The search
// walks them in build order, and the first menu with a matching objectName wins.
QMenu *frmGDIMenu::menuNamed(const QString &name) const
{
    for (QMenu *m : m_menus)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

// A null menu, such as menuNamed returns for an unknown name, is ignored. QMenu::popup opens the
// menu at the pointer and returns without waiting for a choice.
void frmGDIMenu::popup(QMenu *menu)
{
    if (!menu)
        return;
    menu->popup(QCursor::pos());
}

// The editor is looked up on every call rather than kept, so commands always reach whatever form
// frmGDIPlus::get returns at that moment.
frmGDIPlus *frmGDIMenu::editor() const
{
    return frmGDIPlus::get();
}

// Null when there is no editor; every command that uses the text checks for this or runs inside a
// wrapper that catches errors.
RichTextBox *frmGDIMenu::text() const
{
    frmGDIPlus *e = editor();
    return e ? e->RichTextBox1 : nullptr;
}

// The shared file, colour and font dialog lives on the options form. Without that form this raises
// ObjectNotSet, which the command wrappers report in the error box because it is neither 0 nor the
// Cancel number.
CommonDialog &frmGDIMenu::dialog() const
{
    frmOptions *options = frmOptions::instance();
    if (!options)
        raiseError(AppError::ObjectNotSet, QStringLiteral("GDIMnu"));
    return options->CDialog1;
}

// --- help ---

void frmGDIMenu::mnuAbout_Click()
{
    // The help boxes take the editor as their parent, which frmGDIPlus::existing supplies.
    Prompts::MsgBox(QStringLiteral("Quorvane: Guide+ v2.0"), Prompts::OKOnly + Prompts::Information,
                    QStringLiteral("Quorvane: PNG Imager"), frmGDIPlus::existing());
}

void frmGDIMenu::mnuShortCuts_Click()
{
    // \r separates the lines of the box's text.
    Prompts::MsgBox(QStringLiteral("Short Cuts\rCTRL-B     Bold\rCTRL-I     Italic\rCTRL-U     Underline\r"
                                   "CTRL-Z     Undo/Redo\rCTRL-X     Cut\rCTRL-C     Copy\rCTRL-V     Paste"),
                    Prompts::OKOnly + Prompts::Question, QStringLiteral("Quorvane: Guide+ "), frmGDIPlus::existing());
}

void frmGDIMenu::mnuCHelp_Click()
{
    Prompts::MsgBox(QStringLiteral("Seriously?"), Prompts::OKOnly + Prompts::Question, QStringLiteral("Quorvane: Guide+"),
                    frmGDIPlus::existing());
}

// --- exit ---

void frmGDIMenu::mnuExit_Click()
{
    // When the user keeps unsaved text, by Cancel or by a save that failed, nothing is unloaded.
    // Otherwise the editor form is unloaded by name, and this menu form is left alone.
    if (!mayDiscard(QStringLiteral("mnuExit_Click")))
        return;
    Forms::unload(QStringLiteral("frmGDIPlus"));
}
