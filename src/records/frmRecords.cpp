// The records window: controls, Load, placement, opacity and the popup menus.
#include "frmRecords.h"

#include "AppSettings.h"
#include "AppPaths.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "CsoUi.h"
#include "FileListBox.h"
#include "Forms.h"
#include "ListLook.h"
#include "ReportError.h"
#include "ResourceImage.h"
#include "ProgramLook.h"
#include "Prompts.h"
#include "RecordRow.h"
#include "SharedLook.h"
#include "ShellWindows.h"
#include "frmOptions.h"
#include "frmRecordsMnu.h"
#include "modOntop.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Records");

const char *const kGenres[] = {
    "Genre", "Action", "Action Adventure", "Action Compilation", "Action RPG", "Adventure", "Card", "Compilation",
    "Extreme Sports", "Fantasy Action Adventure", "Fighting", "Fighting Adventure", "Fighting Compilation",
    "First-Person Shooter", "Flight Action", "Hunting", "Modern Tactical Shooter", "Online Action", "Party",
    "Pinball", "Platformer", "Puzzle", "Racing", "Racing Action", "Racing Simulation", "Real-Time RPG",
    "Real-Time Strategy", "Role Playing(RPG)", "Shooter", "Simulation", "Sports", "Sports Action",
    "Third-Person Action", "Third-Person Action Adventure", "Third-Person Action RPG", "Third-Person Action RPG",
    "Third-Person Action Simulation", "Third-Person Adventure", "Third-Person RPG", "Third-Person Shooter",
    "Turn-Based RPG", "Turn-Based Strategy", "Wrestling", "Other", "Sampler",
};

// A list that knows when it is handling the user's own mouse or keyboard input: a selection that
// changes at any other time came from elsewhere (assistive technology selects rows without the
// pointer or the keys, and without moving the current row).
template <class List>
class InputAware : public List
{
public:
    using List::List;
    bool handlingInput() const { return m_input > 0; }

protected:
    void mousePressEvent(QMouseEvent *e) override { Scope s(this); List::mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent *e) override { Scope s(this); List::mouseMoveEvent(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { Scope s(this); List::mouseReleaseEvent(e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { Scope s(this); List::mouseDoubleClickEvent(e); }
    void keyPressEvent(QKeyEvent *e) override { Scope s(this); List::keyPressEvent(e); }

private:
    // Lasts as long as the handler; a list deleted meanwhile (its window closed in a pause) is
    // not touched again.
    class Scope
    {
    public:
        explicit Scope(InputAware *list) : m_list(list) { ++list->m_input; }
        ~Scope()
        {
            if (m_list)
                --m_list->m_input;
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QPointer<InputAware> m_list;
    };
    int m_input = 0;
};

struct ColumnDesign
{
    const char *header;
    int width;
};
const ColumnDesign kColumns[GameRecord::ColumnCount] = {
    {"File Name", 163}, {"File Size", 67}, {"Ext.", 33}, {"Genre", 67}, {"Loc.", 37}, {"Date", 71}, {"Notes", 0},
};

} // namespace

frmRecords::frmRecords()
    : SkinnedForm(QString::fromLatin1(SkinFile), DesignSize)
{
    setObjectName(QStringLiteral("frmRecords"));
    setWindowTitle(QStringLiteral("Quorvane: Game Records"));
    setPalette(ProgramLook::palette());
    setFont(CsoUi::uiFont());

    m_icons.insert(QStringLiteral("closed"), ResourceImage::icon(QStringLiteral("images/cso-list-folder.png")));
    m_icons.insert(QStringLiteral("cso"), ResourceImage::icon(QStringLiteral("images/cso-list-cso.png")));
    m_icons.insert(QStringLiteral("iso"), ResourceImage::icon(QStringLiteral("images/cso-list-iso.png")));
    m_icons.insert(QStringLiteral("Unknown"), ResourceImage::icon(QStringLiteral("images/cso-list-unknown.png")));

    buildTopRow();
    buildFilePanel();
    buildEditors();
    buildList();
    buildHiddenLabels();

    // A window moved by the window system is put back on the screen once it rests.
    ShellWindows::keepOnScreenAfterMoves(this, 250);
    // The program's end does not wait for a list being read or cleared of repeats; a list being
    // saved is written to its end first.
    ShellWindows::onProgramEnd(this, [this] { stopForProgramEnd(); });
    frmOptions::followOpacity(this, 2);
}

frmRecords::~frmRecords() = default;

frmRecords *frmRecords::get()
{
    return Forms::get<frmRecords>(QStringLiteral("frmRecords"));
}

frmRecords *frmRecords::existing()
{
    return Forms::existing<frmRecords>(QStringLiteral("frmRecords"));
}

QString frmRecords::recordFolder()
{
    return AppPaths::recordFolder();
}

// --- controls ---

void frmRecords::buildTopRow()
{
    struct
    {
        ButtonEx *&button;
        const char *name;
        int left;
        const char *caption;
        const char *tip;
    } buttons[] = {
        {ButtonEx4, "ButtonEx4", 3, "&File", "Menu"},
        {ButtonEx1, "ButtonEx1", 36, "&Notes", "Show or hide the game's notes"},
        {ButtonEx2, "ButtonEx2", 101, "&Help", "Help"},
    };
    for (auto &b : buttons) {
        b.button = CsoUi::button(this, b.name, QRect(b.left, 3, 30, 14), QLatin1String(b.caption));
        b.button->setToolTipText(QLatin1String(b.tip));
    }
    // "&File" and "&Help" pop their menus up when the left button comes up over them; their
    // access keys (Alt+F, Alt+H) pop them up below the button.
    auto popupFrom = [this](ButtonEx *button, QMenu *(frmRecordsMnu::*menu)) {
        connect(button, &ButtonEx::MouseUp, this, [this, menu](short b, short, float, float) {
            if (b != 1 || !menus())
                return;
            m_mousePopup = true;
            popupMenu(menus()->*menu);
        });
        connect(button, &ButtonEx::Click, this, [this, button, menu] {
            if (std::exchange(m_mousePopup, false) || !menus())
                return;
            const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
            popupMenu(menus()->*menu, &at);
        });
    };
    popupFrom(ButtonEx4, &frmRecordsMnu::mnuMenu);
    popupFrom(ButtonEx2, &frmRecordsMnu::mnuHelp);
    connect(ButtonEx1, &ButtonEx::Click, this, &frmRecords::ButtonEx1_Click);

    // The counts line keeps its place: a line too long for it (a list of many games) is shown
    // narrower, or with parts of its middle left out, its total always in sight.
    lblCount = new FittedLabel(QStringLiteral("Game Info"), this);
    CsoUi::styleLabel(lblCount, "lblCount", QRect(139, 4, 329, 14));
    lblCount->setIndent(4);
    lblCount->setPartSeparator(QStringLiteral(" - "));
}

void frmRecords::buildFilePanel()
{
    Frame4 = new QGroupBox(QStringLiteral("Game List"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(3, 23, 128, 306);
    Frame4->setStyleSheet(QStringLiteral("QGroupBox#Frame4 { background: %5; border: 1px solid %2; margin: 0px;"
                                         " padding: 0px; }"
                                         "QGroupBox#Frame4::title { subcontrol-origin: margin; left: 4px; top: 0px;"
                                         " color: %3; }"
                                         "QLineEdit { background: %1; color: %3; border: none;"
                                         " selection-background-color: %4; }")
                              .arg(ArtPalette::bodyBottom().name(), ArtPalette::border().name(),
                                   ArtPalette::text().name(), ArtPalette::accent().name(), ArtPalette::panel().name()));

    QPalette gp = Frame4->palette();
    gp.setColor(QPalette::WindowText, ArtPalette::text());
    Frame4->setPalette(gp);

    Text1 = CsoUi::textBox(Frame4, "Text1", QRect(4, 13, 121, 15), QStringLiteral("WORD SEARCH"));
    Text1->setAccessibleName(QStringLiteral("Word search"));
    Text1->setToolTip(QStringLiteral("Type the start of a title and press Enter"));
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_KeyPress(13); });

    Line1 = new QFrame(Frame4);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(1, 28, 126, 1);
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette lp = Line1->palette();
    lp.setColor(QPalette::Window, ArtPalette::textSecondary());
    Line1->setPalette(lp);

    auto *files = new InputAware<FileListBox>(Frame4);
    File1 = files;
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(3, 29, 123, 275);
    File1->setPattern(QStringLiteral("*.lst"));
    File1->setAccessibleName(QStringLiteral("Record lists"));
    File1->setFrameShape(QFrame::NoFrame);
    QPalette fp = File1->palette();
    fp.setColor(QPalette::Base, ArtPalette::bodyBottom());
    fp.setColor(QPalette::Text, ArtPalette::text());
    fp.setColor(QPalette::Highlight, ArtPalette::accentPressed());
    fp.setColor(QPalette::HighlightedText, ArtPalette::text());
    fp.setColor(QPalette::Disabled, QPalette::Text, ArtPalette::textSecondary());
    File1->setPalette(fp);
    File1->setMouseTracking(true);
    File1->viewport()->setMouseTracking(true);
    File1->installEventFilter(this);
    File1->viewport()->installEventFilter(this);
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    // A file selected by neither the mouse nor the keyboard (assistive technology selects) opens
    // as a click opens it; while the window is busy the list keeps the file it has chosen.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this, files] {
        if (files->handlingInput() || m_quietSelection)
            return;
        if (isBusy()) {
            chooseFileQuietly(m_heldFile);
            return;
        }
        const QList<QListWidgetItem *> chosen = File1->selectedItems();
        if (chosen.size() != 1)
            return;
        selectFileQuietly(chosen.front());
        File1_Click();
    });
}

void frmRecords::buildEditors()
{
    cmboGenre = new QComboBox(this);
    cmboGenre->setObjectName(QStringLiteral("cmboGenre"));
    cmboGenre->setGeometry(139, 25, 153, 20);
    cmboGenre->setEditable(true);
    cmboGenre->setInsertPolicy(QComboBox::NoInsert);
    cmboGenre->setMaxVisibleItems(16);
    for (const char *g : kGenres)
        cmboGenre->addItem(QLatin1String(g));
    cmboGenre->setAccessibleName(QStringLiteral("Genre"));
    cmboGenre->setToolTip(QStringLiteral("Genre"));

    cmboLoc = new QComboBox(this);
    cmboLoc->setObjectName(QStringLiteral("cmboLoc"));
    cmboLoc->setGeometry(292, 25, 79, 20);
    cmboLoc->setEditable(true);
    cmboLoc->setInsertPolicy(QComboBox::NoInsert);
    cmboLoc->addItems({QStringLiteral("NTSC"), QStringLiteral("EUR"), QStringLiteral("JAP")});
    cmboLoc->setAccessibleName(QStringLiteral("Region"));
    cmboLoc->setToolTip(QStringLiteral("Region"));

    cmboYear = new QDateEdit(this);
    cmboYear->setObjectName(QStringLiteral("cmboYear"));
    cmboYear->setGeometry(371, 25, 97, 20);
    cmboYear->setCalendarPopup(true);
    cmboYear->setDateRange(RecordList::MinimumDate, RecordList::MaximumDate);
    cmboYear->setDisplayFormat(RecordList::dateFormat());
    cmboYear->setAccessibleName(QStringLiteral("Date"));
    cmboYear->setToolTip(QStringLiteral("Date"));

    // A screen reader on this desktop names a combo or date box by its label, not its text: each
    // editor has one, kept out of sight (the boxes' placeholders say the same on screen).
    const struct
    {
        QWidget *editor;
        const char *name;
        const char *text;
    } names[] = {{cmboGenre, "lblGenre", "Genre"}, {cmboLoc, "lblLoc", "Region"}, {cmboYear, "lblYear", "Date"}};
    for (const auto &n : names) {
        auto *l = new QLabel(QLatin1String(n.text), this);
        l->setObjectName(QLatin1String(n.name));
        l->setBuddy(n.editor);
        l->setGeometry(-200, -200, 10, 10);
        l->hide();
    }
    setDateQuietly(QDate(1985, 1, 1));
    cmboGenre->setEditText(QStringLiteral("Genre"));
    cmboLoc->setEditText(QStringLiteral("NTSC"));

    // The user's changes only: typing (Change) and picking an entry (Click).
    connect(cmboGenre->lineEdit(), &QLineEdit::textEdited, this, &frmRecords::cmboGenre_Change);
    connect(cmboGenre, &QComboBox::activated, this, &frmRecords::cmboGenre_Click);
    connect(cmboLoc->lineEdit(), &QLineEdit::textEdited, this, &frmRecords::cmboLoc_Change);
    connect(cmboLoc, &QComboBox::activated, this, &frmRecords::cmboLoc_Click);
    connect(cmboYear, &QDateEdit::dateChanged, this, [this] {
        if (!m_fillingEditors)
            cmboYear_Change();
    });
}

void frmRecords::buildList()
{
    auto *games = new InputAware<QTreeWidget>(this);
    ListView1 = games;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(139, 46, 329, ListTallHeight);
    ListView1->setAccessibleName(QStringLiteral("Games"));
    ListView1->setColumnCount(GameRecord::ColumnCount);
    QStringList headers;
    for (const ColumnDesign &c : kColumns)
        headers << QLatin1String(c.header);
    ListView1->setHeaderLabels(headers);
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        ListView1->setColumnWidth(c, kColumns[c].width);
    // The notes are shown in the notes box, not in the list.
    ListView1->setColumnHidden(GameRecord::Notes, true);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setItemDelegate(new RecordRowDelegate(ListView1));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none;"
                       " border-right: 1px solid %3; padding: 1px 4px; }")
            .arg(ArtPalette::border().name(), ArtPalette::text().name(), ArtPalette::panel().name()));
    QPalette hp = ListView1->header()->palette();
    hp.setColor(QPalette::Text, ArtPalette::text());
    hp.setColor(QPalette::ButtonText, ArtPalette::text());
    ListView1->header()->setPalette(hp);
    ListView1->header()->viewport()->setPalette(hp);
    CsoUi::styleList(ListView1);
    ListView1->viewport()->installEventFilter(this);
    ListView1->installEventFilter(this);
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
    // A row selected by neither the mouse nor the keyboard (assistive technology selects it
    // without making it current) becomes the selected row and fills the editors, as a click does.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this, games] {
        if (games->handlingInput() || m_quietSelection)
            return;
        const QList<QTreeWidgetItem *> chosen = ListView1->selectedItems();
        if (chosen.size() != 1)
            return;
        if (ListView1->currentItem() != chosen.front())
            ListView1->setCurrentItem(chosen.front(), 0, QItemSelectionModel::NoUpdate);
        ListView1_Click();
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int logical) { ListView1_ColumnClick(logical + 1); });

    // The notes box lies under the list, which covers it at its full height.
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setGeometry(139, 288, 329, 41);
    // The box shows the row's notes; they are changed with the notes button or "Game Notes".
    txtNotes->setReadOnly(true);
    txtNotes->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtNotes->setAccessibleName(QStringLiteral("Notes"));
    txtNotes->setFrameShape(QFrame::NoFrame);
    QPalette np = txtNotes->palette();
    np.setColor(QPalette::Base, ArtPalette::bodyBottom());
    np.setColor(QPalette::Text, ArtPalette::text());
    txtNotes->setPalette(np);

    ListView1->raise();
}

void frmRecords::buildHiddenLabels()
{
    auto hidden = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(-200, -200, 10, 10);
        l->hide();
        return l;
    };
    lblList = hidden("lblList", QString());
    Label1 = hidden("Label1", QStringLiteral("0"));
    Label2 = hidden("Label2", QStringLiteral("0"));
    Label3 = hidden("Label3", QStringLiteral("0"));
    Label4 = hidden("Label4", QStringLiteral("0"));
}

void frmRecords::selectFileQuietly(QListWidgetItem *item)
{
    const bool was = std::exchange(m_quietSelection, true);
    File1->setCurrentItem(item);
    m_quietSelection = was;
}

void frmRecords::chooseFileQuietly(const QString &name)
{
    const QList<QListWidgetItem *> found = name.isEmpty() ? QList<QListWidgetItem *>()
                                                          : File1->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        selectFileQuietly(found.front());
        return;
    }
    const bool was = std::exchange(m_quietSelection, true);
    File1->clearSelection();
    m_quietSelection = was;
}

frmRecordsMnu *frmRecords::menus() const
{
    return frmRecordsMnu::get();
}

bool frmRecords::mayEndProgram()
{
    // A list being saved is let be written: the program does not end meanwhile, and says so.
    if (m_saving) {
        ShellWindows::bringToFront(this);
        Prompts::MsgBox(busyMessage(), Prompts::OKOnly + Prompts::Information, QStringLiteral("Quorvane"), this);
        return false;
    }
    if (!hasUnsavedChanges())
        return true;
    // The rows in question come into sight, where the main window's menus show the window.
    if (!isVisible()) {
        ShellWindows::showPlaced(this, ShellWindows::Placement::BottomLeft);
        ShellWindows::applyTopmost(this);
    }
    ShellWindows::bringToFront(this);
    QPointer<frmRecords> self(this);
    const int answer = Prompts::MsgBox(
        QStringLiteral("The list has changes that are not saved.\r\n\r\nSave it before the program ends?"),
        Prompts::YesNoCancel + Prompts::Exclamation, QStringLiteral("Quorvane"), this);
    if (!self || answer == Prompts::No)
        return true;
    if (answer != Prompts::Yes)
        return false;
    if (frmRecordsMnu *m = menus())
        m->mnuSaveList_Click();
    // Only a save that went through lets the program end.
    return !self || !hasUnsavedChanges();
}

// --- Load ---

void frmRecords::Form_Load()
{
    // 1. The picture (and the shape cut from it) came with the window.
    // 2. The games list's look (the picture while the settings say so), now and while the
    // window lives.
    SkipOnError([&] { ListLook::follow(ListView1); });
    // 3.
    SkipOnError([&] { resetChoices(QDate(2000, 1, 1)); });
    // 4. The record-file list shows the record folder, made when it is missing so that lists
    // can be saved into it.
    SkipOnError([&] {
        QDir().mkpath(recordFolder());
        File1->setPath(recordFolder());
    });
    // 5.
    SkipOnError([&] {
        if (AppSettings::get().Check4.ticked())
            PutON(this);
    });
    // 6.
    SkipOnError([&] { reshape(); });
    // 7.
    SkipOnError([&] { setListHeight(ListTallHeight); });
    // The browser window is not touched here: it is made when a page is first shown.
}

// --- placement, opacity ---

void frmRecords::mousePressEvent(QMouseEvent *event)
{
    // The window, Frame4 and lblCount: a left press drags the window; after every press the
    // window is put back on the screen.
    SkinnedForm::mousePressEvent(event);
    ShellWindows::keepOnScreen(this);
}

void frmRecords::resizeEvent(QResizeEvent *event)
{
    SkinnedForm::resizeEvent(event);
    applyOpacity();
}

void frmRecords::showEvent(QShowEvent *event)
{
    SkinnedForm::showEvent(event);
    // The lists saved or copied into the record folder meanwhile show, the selected one kept.
    if (!isBusy()) {
        const QString selected = selectedFileName();
        refreshFileList();
        const QList<QListWidgetItem *> again = File1->findItems(selected, Qt::MatchExactly);
        if (!selected.isEmpty() && !again.isEmpty())
            selectFileQuietly(again.front());
    }
    // The window the user opened takes the keyboard: in the list of record files when opened
    // anew, where it was when shown again.
    if (!focusWidget())
        File1->setFocus(Qt::OtherFocusReason);
    activateWindow();
}

void frmRecords::applyOpacity()
{
    // "Transparent Records".
    frmOptions::applyOpacity(this, 2);
}

// --- popup menus ---

void frmRecords::popupMenu(QMenu *menu, const QPoint *at)
{
    if (!menu)
        return;
    if (!at) {
        menu->popup(QCursor::pos());
        return;
    }
    // From the keyboard: under its control, the first item active.
    ControlsAccessibility::popupFromKeyboard(menu, *at);
}

bool frmRecords::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress)
        Text1_Click();
    if (watched == File1 || (File1 && watched == File1->viewport()))
        return filePanelEvent(watched, event);
    if (watched == ListView1 || (ListView1 && watched == ListView1->viewport()))
        return listEvent(watched, event);
    return SkinnedForm::eventFilter(watched, event);
}

bool frmRecords::filePanelEvent(QObject *watched, QEvent *event)
{
    if (isBusy() && holdFileInput(watched, event))
        return true;
    const bool fileSelected = File1->currentItem() && File1->currentItem()->isSelected();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The right button opens the menu of the selected file; it selects nothing.
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return false;
        if (fileSelected && menus())
            popupMenu(menus()->mnuFileList);
        return true;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton && watched == File1->viewport())
            updateFileTooltip(static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    case QEvent::ContextMenu: {
        auto *e = static_cast<QContextMenuEvent *>(event);
        // The menu key: the menu of the selected file, beside it. The mouse's is handled above.
        if (e->reason() == QContextMenuEvent::Keyboard && fileSelected && menus()) {
            const QRect r = File1->visualItemRect(File1->currentItem());
            const QPoint at = File1->viewport()->mapToGlobal(r.bottomLeft());
            popupMenu(menus()->mnuFileList, &at);
        }
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == File1 && (key == Qt::Key_Return || key == Qt::Key_Enter) && fileSelected) {
            File1_Click();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool frmRecords::holdFileInput(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The double click that follows the click opening a file still takes the choice away.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        File1_DblClick();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    case QEvent::MouseMove:
        return static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
    case QEvent::KeyPress: {
        // Tab still leaves the list.
        const int key = static_cast<QKeyEvent *>(event)->key();
        return watched == File1 && key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    default:
        return false;
    }
}

void frmRecords::busyChanged()
{
    const bool busy = isBusy();
    if (busy == m_busyShown)
        return;
    m_busyShown = busy;
    if (busy) {
        m_heldFile = selectedFileName();
        File1->viewport()->setCursor(Qt::BusyCursor);
    } else {
        File1->viewport()->unsetCursor();
    }
}

bool frmRecords::listEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (watched == ListView1->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton
            && menus())
            popupMenu(menus()->mnuLstMenu);
        return false;
    case QEvent::ContextMenu: {
        auto *e = static_cast<QContextMenuEvent *>(event);
        if (e->reason() == QContextMenuEvent::Keyboard && menus()) {
            QTreeWidgetItem *row = ListView1->currentItem();
            const QRect r = row ? ListView1->visualItemRect(row) : QRect();
            const QPoint at = ListView1->viewport()->mapToGlobal(row ? r.bottomLeft() : QPoint(0, 0));
            popupMenu(menus()->mnuLstMenu, &at);
        }
        return true;
    }
    case QEvent::KeyRelease: {
        // Moving through the rows by keyboard fills the editors as a click does.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (watched == ListView1 && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                ListView1_Click();
            break;
        default:
            break;
        }
        return false;
    }
    default:
        return false;
    }
}
