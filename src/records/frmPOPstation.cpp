// The PS1 conversion wizard: controls, Load, pages, dragging and the game-ID fields.
#include "frmPOPstation.h"

#include "AppSettings.h"
#include "ButtonEx.h"
#include "CsoUi.h"
#include "FileListBox.h"
#include "Forms.h"
#include "PopstationSteps.h"
#include "ResourceImage.h"
#include "SettingsStore.h"
#include "ShellWindows.h"
#include "Twips.h"
#include "WinColor.h"
#include "frmPOPstationMnu.h"
#include "ucUpDownBox.h"
#include "ArtPalette.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

using namespace CsoUi;

namespace {

// Path of the skin image that the constructor passes to SkinnedForm, along with the design size
// converted from twips to pixels.
constexpr const char *kSkin = "images/background.bmp";

// A page: no border or title of its own; a thin rectangle around each of its text rows.
class PageFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    // Each rectangle is the child's geometry moved out one pixel up and left. A one-pixel pen also
    // strokes one pixel past the right and bottom edges, so the frame sits just outside the child
    // on every side: a field at x 10 and 100 wide gives lines at x 9 and x 110. Children hidden
    // within the page get no frame.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(ArtPalette::border());
        const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *w : children) {
            if (w->isVisibleTo(this) && (qobject_cast<QLineEdit *>(w) || qobject_cast<ucUpDownBox *>(w)
                                         || qobject_cast<FileListBox *>(w)))
                p.drawRect(w->geometry().adjusted(-1, -1, 0, 0));
        }
    }
};

// All three pages get the same twips rectangle, so showing one and hiding the others swaps them in
// place.
QGroupBox *page(QWidget *parent, const char *name)
{
    auto *g = new PageFrame(parent);
    g->setObjectName(QLatin1String(name));
    g->setFlat(true);
    g->setGeometry(Twips::rect(50, 360, 3450, 2460));
    return g;
}

// The spoken name serves as both the accessible name and the tooltip. A read-only field can be
// changed only from code.
QLineEdit *field(QWidget *parent, const char *name, const QRect &r, const QString &text, const char *spoken,
                 bool readOnly = false)
{
    QLineEdit *t = textBox(parent, name, r, text);
    t->setAccessibleName(QLatin1String(spoken));
    t->setToolTip(QLatin1String(spoken));
    t->setReadOnly(readOnly);
    return t;
}

// The design texts of the tool and folder fields.
const char *kNoPopstation = "Select POPstation";
// These design texts stay in their fields until Form_Load finds a non-empty remembered value for
// the field.
const char *kNoDocMaker = "Select Document Maker";
const char *kNoDocDir = "Select Doc IMG PATH";

} // namespace

// The order matters: buildWindow creates Frame1 to Frame3 before the page builders fill them, and
// the builders store their buttons into m_buttons by index.
frmPOPstation::frmPOPstation()
    : SkinnedForm(QString::fromLatin1(kSkin), Twips::toPx(QSize(DesignWidth, DesignHeight)))
{
    setObjectName(QStringLiteral("frmPOPstation"));
    setWindowTitle(QStringLiteral("Quorvane: POPstation"));
    // The list is filled with nullptr before any arrayButton call writes into it by index.
    m_buttons.resize(Buttons, nullptr);
    buildWindow();
    buildPage1();
    buildPage2();
    buildPage3();
    // One handler serves the whole button array: each button's Click calls ButtonEx3_Click with
    // that button's own index.
    for (int i = 0; i < Buttons; ++i)
        connect(m_buttons[i], &ButtonEx::Click, this, [this, i] { ButtonEx3_Click(i); });

    // A window the window system moved is pulled back on screen once it rests.
    ShellWindows::keepOnScreenAfterMoves(this, 300);
}

frmPOPstation::~frmPOPstation() = default;

// get and existing both look the window up in the registry under the same name that the
// constructor sets as object name.
frmPOPstation *frmPOPstation::get()
{
    return Forms::get<frmPOPstation>(QStringLiteral("frmPOPstation"));
}

frmPOPstation *frmPOPstation::existing()
{
    return Forms::existing<frmPOPstation>(QStringLiteral("frmPOPstation"));
}

// The button is named "ButtonEx3(index)", like an element of a control array. A "..." button takes
// its tooltip as its accessible name. Any other button takes its caption without the access-key
// marker, so "&Next" reads as "Next".
ButtonEx *frmPOPstation::arrayButton(QWidget *parent, int index, const QRect &twips, const QString &caption,
                                     const QString &tip, bool enabled)
{
    ButtonEx *b = button(parent, qPrintable(QStringLiteral("ButtonEx3(%1)").arg(index)), twips, caption, enabled);
    b->setToolTipText(tip);
    b->setAccessibleName(caption == QLatin1String("...") ? tip : QString(caption).remove(QLatin1Char('&')));
    b->setAccessibleDescription(tip);
    m_buttons[index] = b;
    return b;
}

void frmPOPstation::buildWindow()
{
    btnFile = button(this, "btnFile", Twips::rect(50, 50, 450, 210), QStringLiteral("&File"));
    btnFile->setToolTipText(QStringLiteral("Menu"));
    btnFile->setAccessibleName(QStringLiteral("File menu"));
    // The mouse pops the menu up where it is (on the release); Space, Return, the access key and
    // the accessibility Press action open it under the button with its first item active.
    connect(btnFile, &ButtonEx::MouseUp, this, [this](short b, short, float, float) {
        // The menu pops up only when the reported button number is 1. Both this handler and the
        // Click handler leave an already visible menu alone, so neither reopens it over the other.
        if (b == 1 && menus() && !menus()->mnuMenu->isVisible())
            menus()->mnuMenu->popup(QCursor::pos());
    });
    // The menu opens at the button's bottom-left corner, mapped to screen coordinates.
    connect(btnFile, &ButtonEx::Click, this, [this] {
        QMenu *menu = menus() ? menus()->mnuMenu : nullptr;
        if (!menu || menu->isVisible())
            return;
        menu->popup(btnFile->mapToGlobal(QPoint(0, btnFile->height())));
        menu->setActiveAction(menus()->mnuPostation);
    });

    // The caption starts with page 1's title, matching the one page that starts out visible.
    lblCaption = label(this, "lblCaption", Twips::rect(540, 60, 1620, 195), pageTitle(1));
    lblCaption->setFont(captionFont());
    lblADD = label(this, "lblADD", Twips::rect(240, 3600, 75, 195), QStringLiteral("\""));
    lblADD->hide();

    // Only Frame1 stays visible after construction, so the wizard starts on page 1.
    Frame1 = page(this, "Frame1");
    Frame2 = page(this, "Frame2");
    Frame3 = page(this, "Frame3");
    Frame2->hide();
    Frame3->hide();
    // Pages 2 and 3 keep the mouse: a press there does not drag the window (page 1 and the strip
    // above the pages do).
    Frame2->installEventFilter(this);
    Frame3->installEventFilter(this);
}

void frmPOPstation::buildPage1()
{
    // Page 1: the tool path, the title, the game ID with its compression level, and the disc
    // image. Below them sit Preview, Execute and Next.
    QWidget *f = Frame1;
    // The field is read-only, so its path is set from code: by Form_Load from the settings, or
    // through the "..." button beside it.
    txtPopstation = field(f, "txtPopstation", Twips::rect(130, 150, 2460, 225), QLatin1String(kNoPopstation),
                          "PopStation program", true);
    arrayButton(f, 1, Twips::rect(2760, 135, 600, 240), QStringLiteral("..."), QStringLiteral("Select PopStation.exe"));
    txtTitle = field(f, "txtTitle", Twips::rect(130, 510, 3165, 225), QLatin1String(PopstationSteps::kTitlePlaceholder),
                     "Game title");
    txtGameID = field(f, "txtGameID", Twips::rect(130, 870, 1480, 225),
                      QLatin1String(PopstationSteps::kGameIdPlaceholder), "Game ID");
    txtGameID->setAlignment(Qt::AlignCenter);
    // Wide enough for its text: up to the spin box.
    Label1 = label(f, "Label1", Twips::rect(1720, 880, 940, 195), QStringLiteral("Compress:"));
    // The range is 0 to 9, and the control starts at 9, the highest level the tooltip names.
    ucUpDnCompress = spin(f, "ucUpDnCompress", Twips::rect(2670, 850, 495, 255));
    ucUpDnCompress->setMin(0);
    ucUpDnCompress->setMax(9);
    ucUpDnCompress->setValue(9);
    ucUpDnCompress->setAccessibleName(QStringLiteral("Compression level"));
    ucUpDnCompress->setToolTip(QStringLiteral("Compression level: 0 (none) to 9 (smallest)"));
    Label1->setBuddy(ucUpDnCompress);
    txtISO = field(f, "txtISO", Twips::rect(130, 1230, 2580, 225), QLatin1String(PopstationSteps::kIsoPlaceholder),
                   "PS1 disc image");
    arrayButton(f, 2, Twips::rect(2760, 1215, 600, 240), QStringLiteral("..."), QStringLiteral("Select Game Image"));
    Image1 = new QLabel(f);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips::rect(60, 1920, 480, 480));
    Image1->setPixmap(ResourceImage::pixmap(QStringLiteral("images/popstation-disc.png")));
    arrayButton(f, 18, Twips::rect(720, 2160, 900, 240), QStringLiteral("Preview"), QStringLiteral("Preview ICON0, PIC1, PIC0"));
    // Execute starts disabled. Only this page's Execute button is created disabled.
    arrayButton(f, 0, Twips::rect(1740, 2160, 900, 240), QStringLiteral("Execute"), QStringLiteral("Execute PopStation"), false);
    arrayButton(f, 11, Twips::rect(2760, 2160, 600, 240), QStringLiteral("&Next"), QStringLiteral("Next"));

    // Every edit of the game ID is cleaned there and then copied to page 2's ID field and page 3's
    // folder name.
    connect(txtGameID, &QLineEdit::textChanged, this, &frmPOPstation::txtGameID_Change);
    // These filters let a mouse press clear the placeholder text (see eventFilter).
    txtGameID->installEventFilter(this);
    txtTitle->installEventFilter(this);
    // Only the text fields and the spin box are chained; the buttons are left out of this chain.
    setTabOrder(txtPopstation, txtTitle);
    setTabOrder(txtTitle, txtGameID);
    setTabOrder(txtGameID, ucUpDnCompress);
    setTabOrder(ucUpDnCompress, txtISO);
}

void frmPOPstation::buildPage2()
{
    QWidget *f = Frame2;
    txtDocMaker = field(f, "txtDocMaker", Twips::rect(130, 150, 2580, 225), QLatin1String(kNoDocMaker),
                        "DocMaker program", true);
    arrayButton(f, 5, Twips::rect(2760, 135, 600, 240), QStringLiteral("..."), QStringLiteral("Select DocMaker.exe"));
    txtDocDir = field(f, "txtDocDir", Twips::rect(130, 510, 2580, 225), QLatin1String(kNoDocDir), "Document pages folder");
    arrayButton(f, 6, Twips::rect(2760, 495, 600, 240), QStringLiteral("..."), QStringLiteral("Select Image Folder"));
    // Starts with the same placeholder as txtGameID, until a clean game ID is copied over it.
    txtSlu = field(f, "txtSlu", Twips::rect(1450, 870, 1245, 225), QLatin1String(PopstationSteps::kGameIdPlaceholder),
                   "Document game ID");
    txtSlu->setAlignment(Qt::AlignCenter);
    arrayButton(f, 4, Twips::rect(2520, 1200, 900, 240), QStringLiteral("Execute"), QStringLiteral("Execute DocMaker"));
    File1 = new FileListBox(f);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(Twips::rect(130, 1440, 1095, 1005));
    // The list shows only PNG files of the folder it is pointed at.
    File1->setPattern(QStringLiteral("*.png"));
    File1->setFont(uiFont(7.0));
    File1->setAccessibleName(QStringLiteral("Document pages"));
    File1->setToolTip(QStringLiteral("The PNG pages of the document folder (right button: Refresh)"));
    // The file list draws no frame of its own; PageFrame paints the thin rectangle around it
    // instead.
    File1->setFrameShape(QFrame::NoFrame);
    {
        // The page list uses the skin's colours: the body's bottom colour as background, and the
        // accent colour for the selection.
        QPalette p = File1->palette();
        p.setColor(QPalette::Base, ArtPalette::bodyBottom());
        p.setColor(QPalette::Text, ArtPalette::text());
        p.setColor(QPalette::Highlight, ArtPalette::accent());
        p.setColor(QPalette::HighlightedText, ArtPalette::text());
        File1->setPalette(p);
    }
    // The filter goes on the viewport, which is where the list's mouse events arrive, so a
    // right-button release can open the file menu.
    File1->viewport()->installEventFilter(this);
    arrayButton(f, 15, Twips::rect(2040, 2160, 600, 240), QStringLiteral("&Back"), QStringLiteral("Back"));
    arrayButton(f, 14, Twips::rect(2760, 2160, 600, 240), QStringLiteral("&Next"), QStringLiteral("Next"));

    // Text typed here is cleaned the same way as the game ID but is not copied anywhere.
    connect(txtSlu, &QLineEdit::textChanged, this, &frmPOPstation::txtSlu_Change);
    setTabOrder(txtDocMaker, txtDocDir);
    setTabOrder(txtDocDir, txtSlu);
    setTabOrder(txtSlu, File1);
}

void frmPOPstation::buildPage3()
{
    // Page 3: the folder name, the three file names, their Create, Copy, Move and Del buttons,
    // then Back and the final Copy.
    QWidget *f = Frame3;
    // Receives each clean game ID from txtGameID_Change.
    Text1 = field(f, "Text1", Twips::rect(135, 150, 1500, 225), QLatin1String(PopstationSteps::kFolderPlaceholder),
                  "Game folder name");
    arrayButton(f, 3, Twips::rect(1740, 120, 900, 240), QStringLiteral("Create"), QStringLiteral("Create the PSxPSP Folder"));
    arrayButton(f, 9, Twips::rect(2760, 120, 600, 240), QStringLiteral("Del"), QStringLiteral("Delete Created Folder"));
    Text2 = field(f, "Text2", Twips::rect(135, 510, 1500, 225), QStringLiteral("KEYS.BIN"), "Key file", true);
    // Copy, both Move buttons, the EBOOT and DOCUMENT.DAT Del buttons, and the final Copy all
    // start disabled.
    arrayButton(f, 7, Twips::rect(1740, 480, 900, 240), QStringLiteral("Copy"), QStringLiteral("Copy KEYS.BIN to Created Folder"), false);
    Text3 = field(f, "Text3", Twips::rect(135, 870, 1500, 225), QStringLiteral("EBOOT.PBP"), "Game file", true);
    arrayButton(f, 8, Twips::rect(1740, 840, 900, 240), QStringLiteral("Move"),
                QStringLiteral("Move Created EBOOT to Created PSxPSP Folder"), false);
    arrayButton(f, 10, Twips::rect(2760, 840, 600, 240), QStringLiteral("Del"), QStringLiteral("Delete EBOOT inside Created Folder"), false);
    Text4 = field(f, "Text4", Twips::rect(135, 1230, 1500, 225), QStringLiteral("DOCUMENT.DAT"), "Document file", true);
    arrayButton(f, 12, Twips::rect(1740, 1200, 900, 240), QStringLiteral("Move"),
                QStringLiteral("Move Created DOCUMENT.DAT to Created PSxPSP Folder"), false);
    arrayButton(f, 13, Twips::rect(2760, 1200, 600, 240), QStringLiteral("Del"),
                QStringLiteral("Delete DOCUMENT.DAT inside Created Folder"), false);
    arrayButton(f, 16, Twips::rect(2040, 2160, 600, 240), QStringLiteral("&Back"), QStringLiteral("Back"));
    arrayButton(f, 17, Twips::rect(2760, 2160, 600, 240), QStringLiteral("&Copy"), QStringLiteral("Copy Finished folder to PSP"), false);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
}

// QList::value gives nullptr for an index outside the list, not undefined behaviour.
ButtonEx *frmPOPstation::ButtonEx3(int index) const
{
    return m_buttons.value(index);
}

// The menus window is fetched fresh on every call. Callers check the result for nullptr before
// using its menus.
frmPOPstationMnu *frmPOPstation::menus() const
{
    return frmPOPstationMnu::get();
}

// Reads the POP folder from the shared settings each time it is called.
QString frmPOPstation::popFolder()
{
    return AppSettings::get().lblPopFolder;
}

// --- Load ---

void frmPOPstation::Form_Load()
{
    // Every step goes on whatever the one before did. The shape comes with the skin; the tool
    // paths and the page folder of the settings (as loaded, or as this window chose them since)
    // are shown again in a window made anew.
    const AppSettings &settings = AppSettings::get();
    // The entries hold references into the settings rather than copies; they are used only within
    // this function.
    const struct
    {
        QLineEdit *field;
        const QString &value;
    } remembered[] = {{txtPopstation, settings.frmPOPstation.txtPopstation},
                      {txtDocMaker, settings.frmPOPstation.txtDocMaker},
                      {txtDocDir, settings.frmPOPstation.txtDocDir}};
    for (const auto &r : remembered) {
        // An empty remembered value keeps the field's design text.
        if (!r.value.isEmpty())
            r.field->setText(r.value);
    }
    // The page list shows the page folder; without one it stays empty (listing whatever folder
    // the program runs in would only cost start-up time).
    try {
        // Any exception from checking the folder or listing it is caught and dropped, so Form_Load
        // still finishes.
        if (QFileInfo(txtDocDir->text()).isDir())
            File1->setPath(txtDocDir->text());
    } catch (...) {
    }
}

// --- pages ---

QString frmPOPstation::pageTitle(int page)
{
    // Page numbers outside 1 to 3 get an empty title.
    switch (page) {
    case 1: return QStringLiteral("POPstation v2");
    case 2: return QStringLiteral("DocMaker v1");
    case 3: return QStringLiteral("Create Copy");
    default: return QString();
    }
}

// Every other page is hidden before the asked one is shown. A number outside 1 to 3, such as 0,
// hides all three and leaves the caption as it was.
void frmPOPstation::showPage(int page)
{
    QGroupBox *frames[] = {Frame1, Frame2, Frame3};
    for (int i = 1; i <= 3; ++i) {
        if (i != page)
            frames[i - 1]->hide();
    }
    if (page >= 1 && page <= 3) {
        frames[page - 1]->show();
        lblCaption->setText(pageTitle(page));
    }
}

// Unlike showPage, this touches only the two named pages and indexes the array directly, so both
// numbers must lie in 1 to 3.
void frmPOPstation::turnPage(int from, int to)
{
    QGroupBox *frames[] = {Frame1, Frame2, Frame3};
    frames[from - 1]->hide();
    frames[to - 1]->show();
    lblCaption->setText(pageTitle(to));
}

// Returns the single page visible within the window, ignoring whether the window itself is shown.
// Returns 0 when no page is visible or when more than one is: Frame1 and Frame3 both shown gives
// 0.
int frmPOPstation::currentPage() const
{
    const bool shown[] = {Frame1->isVisibleTo(this), Frame2->isVisibleTo(this), Frame3->isVisibleTo(this)};
    int page = 0;
    for (int i = 0; i < 3; ++i) {
        if (shown[i]) {
            if (page)
                return 0;
            page = i + 1;
        }
    }
    return page;
}

// --- game-ID fields ---

void frmPOPstation::txtGameID_Change()
{
    // Characters that cleanGameId removes are dropped, and the caret keeps its place among the
    // kept ones. With the caret at 5 and two characters removed before it, the caret ends at 3.
    const QString text = txtGameID->text();
    const QString clean = PopstationSteps::cleanGameId(text);
    if (clean != text) {
        // The caret is worked out before setText, because setText moves the caret to the end of
        // the text.
        const int caret = txtGameID->cursorPosition() - PopstationSteps::removedBefore(text, txtGameID->cursorPosition());
        txtGameID->setText(clean);   // raises this reaction again, which finds nothing more
        txtGameID->setCursorPosition(caret);
        return;
    }
    // Only a text that is already clean reaches here, so page 2 and page 3 always receive the
    // cleaned ID.
    txtSlu->setText(clean);
    Text1->setText(clean);
}

// Applies the same caret-keeping clean-up as txtGameID_Change, but does not propagate the text.
void frmPOPstation::txtSlu_Change()
{
    const QString text = txtSlu->text();
    const QString clean = PopstationSteps::cleanGameId(text);
    if (clean == text)
        return;
    const int caret = txtSlu->cursorPosition() - PopstationSteps::removedBefore(text, txtSlu->cursorPosition());
    txtSlu->setText(clean);
    txtSlu->setCursorPosition(caret);
}

// The placeholder is cleared on the first press only; typed text stays. Clearing raises
// textChanged, so txtGameID_Change runs with the empty text.
void frmPOPstation::txtGameID_Click()
{
    if (txtGameID->text() == QLatin1String(PopstationSteps::kGameIdPlaceholder))
        txtGameID->clear();
}

// Same as txtGameID_Click, for the title's placeholder.
void frmPOPstation::txtTitle_Click()
{
    if (txtTitle->text() == QLatin1String(PopstationSteps::kTitlePlaceholder))
        txtTitle->clear();
}

// --- mouse: dragging, clicks into the fields, the file list's menu ---

bool frmPOPstation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Frame2 || watched == Frame3)
            return true;   // no drag from pages 2 and 3
        // The field still gets its press: after the placeholder is cleared, the event goes on to
        // SkinnedForm::eventFilter.
        if (watched == txtGameID)
            txtGameID_Click();
        else if (watched == txtTitle)
            txtTitle_Click();
    }
    // A right-button release on the page list's viewport pops the file menu at the cursor, and the
    // event is still passed on.
    if (event->type() == QEvent::MouseButtonRelease && File1 && watched == File1->viewport()
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && menus()) {
        menus()->mnuFile->popup(QCursor::pos());
    }
    return SkinnedForm::eventFilter(watched, event);
}

// SkinnedForm handles the press first; only then is ShellWindows::keepOnScreen applied to the
// window.
void frmPOPstation::mousePressEvent(QMouseEvent *event)
{
    SkinnedForm::mousePressEvent(event);
    ShellWindows::keepOnScreen(this);
}
