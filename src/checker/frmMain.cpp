// The Checker's window: its controls, their places and looks, and the file list.
#include "frmMain.h"

#include "ArtPalette.h"
#include "ButtonEx.h"
#include "DL.h"
#include "RequiredFiles.h"
#include "Twips.h"
#include "WinColor.h"
#include "XP_ProgressBar.h"
#include "ucFirefoxWait.h"

#include "AppPaths.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QImageReader>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

namespace Checker {

namespace {

// The window's one font: 8 point, bold on request.
QFont designFont(bool bold = false)
{
    // "MS Sans Serif" 8.25 on this system.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    f.setBold(bold);
    return f;
}

// Every page takes the same place as lvData. The style sheet selects by object name because QLabel
// derives from QFrame; a plain QFrame rule would also box each label on the page.
QFrame *page(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(Twips::rect(50, 360, 3450, 2460));
    f->setFrameShape(QFrame::NoFrame);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; }")
                         .arg(QLatin1String(name), ArtPalette::panel().name(), ArtPalette::border().name()));
    return f;
}

// Plain text format shows the text literally, even when it looks like markup, and word wrap lets a
// long message use the label's height.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &px,
              Qt::Alignment align = Qt::AlignHCenter | Qt::AlignTop)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(px);
    l->setAlignment(align);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setFont(designFont());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ArtPalette::text());
    l->setPalette(p);
    return l;
}

// Positions are given in twips and converted. The skin is chosen for the 900 × 240-twip size every
// button shares, and the caption doubles as the accessible name.
ButtonEx *button(QWidget *parent, const char *name, const QString &caption, QPoint twips)
{
    auto *b = new ButtonEx(parent);
    b->setObjectName(QLatin1String(name));
    // The Checker's buttons show no error box of their own: errors reach the window.
    b->setTrapErrors(false);
    b->applySkin(ButtonEx::skinSetName(Twips::toPx(QSize(900, 240))));
    b->setFont(designFont(true));
    b->setCaption(caption);
    b->setAccessibleName(caption);
    b->move(Twips::toPx(twips));
    return b;
}

// The turning wheel at the top left of a page.
ucFirefoxWait *busyIndicator(QFrame *page, const char *name)
{
    auto *wait = new ucFirefoxWait(page);
    wait->setObjectName(QLatin1String(name));
    wait->setAccessibleName(QStringLiteral("Busy"));
    wait->setGeometry(Twips::rect(120, 120, 240, 240));
    // The wheel's background is set to the page's panel colour.
    wait->setBackColor(WinColor::fromQColor(ArtPalette::panel()));
    return wait;
}

// One multi-argument arg() fills %1 to %9 in a single pass, so a '%' inside a colour name or
// resource path is not read as a placeholder. %2 is reused for every text colour.
QString listStyle()
{
    return QStringLiteral(
               "QTreeWidget, QListWidget { background: %1; color: %2; border: 1px solid %3;"
               " selection-background-color: %4; selection-color: %2; }"
               "QTreeWidget:focus, QListWidget:focus { border: 1px solid %4; }"
               "QHeaderView::section { background: %5; color: %2; border: none;"
               " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 1px 4px; }"
               "QTreeView::indicator, QListView::indicator { width: 11px; height: 11px;"
               " border: 1px solid %6; background: %7; }"
               "QTreeView::indicator:checked { background: %4; border: 1px solid %8; image: url(\"%9\"); }"
               "QScrollBar { background: %7; border: none; }"
               "QScrollBar:horizontal { height: 11px; } QScrollBar:vertical { width: 11px; }"
               "QScrollBar::handle { background: %3; border: 1px solid %6; border-radius: 3px; }"
               "QScrollBar::handle:horizontal { min-width: 16px; } QScrollBar::handle:vertical { min-height: 16px; }"
               "QScrollBar::handle:hover { background: %4; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::border().name(),
             ArtPalette::accent().name(), ArtPalette::body().name(), ArtPalette::textSecondary().name(),
             ArtPalette::bodyBottom().name(), ArtPalette::text().name(), AppPaths::resource(QStringLiteral("images/tick-11.png")));
}

} // namespace

// There are 24 keys. A key's position is also the index of its 16 × 16 picture in the strip that
// buildList cuts.
const QStringList &frmMain::iconKeys()
{
    static const QStringList keys{
        QStringLiteral("blank"), QStringLiteral("reg"),   QStringLiteral("bmp"),     QStringLiteral("doc"),
        QStringLiteral("exe"),   QStringLiteral("dll"),   QStringLiteral("gif"),     QStringLiteral("hlp"),
        QStringLiteral("ini"),   QStringLiteral("jpg"),   QStringLiteral("media"),   QStringLiteral("notepad"),
        QStringLiteral("notes"), QStringLiteral("pdf"),   QStringLiteral("rar"),     QStringLiteral("txt"),
        QStringLiteral("writing"), QStringLiteral("xml"), QStringLiteral("zip"),     QStringLiteral("down"),
        QStringLiteral("arrow"), QStringLiteral("up"),    QStringLiteral("ball"),    QStringLiteral("lt")};
    return keys;
}

// Controls are built before the list, so the widgets exist before ILFiles is filled.
frmMain::frmMain() : SkinnedForm(QLatin1String(SkinFile), DesignSize)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("DLL OCX Checker."));
    setAccessibleName(windowTitle());
    setFont(designFont());
    buildControls();
    buildList();
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    cmdCheck = button(this, "cmdCheck", QStringLiteral("Check"), QPoint(50, 30));
    // Both Next buttons share one place: button 0 starts hidden and button 1 starts disabled. Each
    // one's Click passes its index to cmdNext_Click.
    cmdNext = {button(this, "cmdNext(0)", QStringLiteral("Next >>"), QPoint(960, 30)),
               button(this, "cmdNext(1)", QStringLiteral("Next >>"), QPoint(960, 30))};
    cmdNext[1]->setEnabled(false);
    cmdNext[0]->hide();
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"), QPoint(2610, 30));
    connect(cmdCheck, &ButtonEx::Click, this, &frmMain::cmdCheck_Click);
    connect(cmdNext[0], &ButtonEx::Click, this, [this] { cmdNext_Click(0); });
    connect(cmdNext[1], &ButtonEx::Click, this, [this] { cmdNext_Click(1); });
    connect(cmdCancel, &ButtonEx::Click, this, &frmMain::cmdCancel_Click);

    lvData = new QTreeWidget(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setAccessibleName(QStringLiteral("Required files"));
    lvData->setGeometry(Twips::rect(50, 360, 3450, 2460));
    lvData->setFont(designFont());
    lvData->setStyleSheet(listStyle());
    lvData->setRootIsDecorated(false);
    lvData->setUniformRowHeights(true);
    lvData->setAllColumnsShowFocus(true);
    lvData->setIconSize(QSize(16, 16));
    lvData->setColumnCount(5);
    lvData->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("File Path"),
                             QStringLiteral("File Name"), QStringLiteral("Result")});
    // This moves only the visible position of Result to second; widths and texts still use logical
    // column numbers.
    lvData->header()->moveSection(ColResult, 1);
    lvData->setColumnWidth(ColName, 118);
    lvData->setColumnWidth(ColResult, 80);
    lvData->setColumnWidth(ColDescription, 260);
    lvData->setColumnWidth(ColFilePath, 200);
    lvData->setColumnWidth(ColFileName, 96);
    // Mouse tracking makes the viewport send moves without a pressed button, and the filter passes
    // them to lvData_MouseMove.
    lvData->viewport()->setMouseTracking(true);
    lvData->viewport()->installEventFilter(this);
    lvData->hide();

    picFinished = page(this, "picFinished");
    // Only slots 1 to 3 are filled here; slot 0 stays null.
    lblInfo = {nullptr, nullptr, nullptr, nullptr};
    lblInfo[3] = label(picFinished, QStringLiteral("lblInfo(3)"), QStringLiteral("DLL OCX Checker Complete..."),
                       Twips::rect(360, 120, 2580, 195), Qt::AlignLeft | Qt::AlignTop);
    lblInfo[3]->setFont(designFont(true));
    lblInfo[3]->setWordWrap(false);
    // Wrapping is turned off first, so adjustSize fits the bold title on one line.
    lblInfo[3]->adjustSize();
    lblUpdateMessage = {label(picFinished, QStringLiteral("lblUpdateMessage(0)"), QString(),
                              Twips::rect(0, 360, 3450, 660)),
                        label(picFinished, QStringLiteral("lblUpdateMessage(1)"), QString(),
                              Twips::rect(0, 1080, 3450, 525))};
    // The second message starts hidden; layoutResultPage leaves room for it only when it is shown.
    lblUpdateMessage[1]->hide();
    lstFile = new QListWidget(picFinished);
    lstFile->setObjectName(QStringLiteral("lstFile"));
    lstFile->setAccessibleName(QStringLiteral("Files that need your attention"));
    lstFile->setGeometry(Twips::rect(0, 1640, 3450, 810).adjusted(6, 0, -6, -6));
    lstFile->setFont(designFont());
    lstFile->setStyleSheet(listStyle());
    lstFile->hide();
    // A click and an activation (Enter or double click) both go to lstFile_Click.
    connect(lstFile, &QListWidget::itemClicked, this, &frmMain::lstFile_Click);
    connect(lstFile, &QListWidget::itemActivated, this, &frmMain::lstFile_Click);
    picFinished->hide();

    picLoading = page(this, "picLoading");
    ucFfWait = busyIndicator(picLoading, "ucFfWait");
    ucFfWait->hide();
    lblInfo[1] = label(picLoading, QStringLiteral("lblInfo(1)"), QStringLiteral("Check for DLL OCX files!....."),
                       Twips::rect(480, 120, 2745, 1815));
    pbLoad = new XP_ProgressBar(picLoading);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    pbLoad->setAccessibleName(QStringLiteral("Searching"));
    pbLoad->setGeometry(Twips::rect(120, 2205, 3180, 255));
    // The loading bar uses style 2, whose moving blocks tmrSearchPBAR can advance every 10 ms.
    pbLoad->setScrolling(2);
    pbLoad->setBrushStyle(0);
    pbLoad->setFont(designFont());
    pbLoad->hide();

    picUpdate = page(this, "picUpdate");
    ucFfUpdate = busyIndicator(picUpdate, "ucFfUpdate");
    lblInfo[2] = label(picUpdate, QStringLiteral("lblInfo(2)"), QStringLiteral("Checking For Updates..."),
                       Twips::rect(480, 120, 2745, 1815));
    pbUpdate = new XP_ProgressBar(picUpdate);
    pbUpdate->setObjectName(QStringLiteral("pbUpdate"));
    pbUpdate->setAccessibleName(QStringLiteral("Download progress"));
    pbUpdate->setGeometry(Twips::rect(120, 2205, 3180, 255));
    pbUpdate->setScrolling(4);
    pbUpdate->setBrushStyle(0);
    // With the default range of 0 to 100, −1 gives a negative percentage, which style 4 draws with
    // no fill.
    pbUpdate->setValue(-1);
    pbUpdate->setFont(designFont());
    picUpdate->hide();

    // Values kept as text, below the visible area.
    lblCount = label(this, QStringLiteral("lblCount"), QStringLiteral("0"), QRect(0, 200, 20, 13));
    lblName = label(this, QStringLiteral("lblName"), QString(), QRect(20, 200, 20, 13));
    lblSystemDir = label(this, QStringLiteral("lblSystemDir"), QString(), QRect(40, 200, 20, 13));
    for (QLabel *l : {lblCount, lblName, lblSystemDir})
        l->hide();

    const auto timer = [this](const char *name, int ms, bool once) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        t->setSingleShot(once);
        return t;
    };
    // tmrCheck fires once after 5 s and tmrSearchPBAR repeats every 10 ms. The other timers fire
    // once, after 100 ms or RegisterTimeoutMs.
    tmrCheck = timer("tmrCheck", 5000, true);
    tmrSearchPBAR = timer("tmrSearchPBAR", 10, false);
    tmrCopyFileandResume = timer("tmrCopyFileandResume", 100, true);
    tmrNextUpdate = timer("tmrNextUpdate", 100, true);
    tmrRegister = timer("tmrRegister", RegisterTimeoutMs, true);
    connect(tmrCheck, &QTimer::timeout, this, &frmMain::tmrCheck_Timer);
    connect(tmrSearchPBAR, &QTimer::timeout, this, &frmMain::tmrSearchPBAR_Timer);
    connect(tmrCopyFileandResume, &QTimer::timeout, this, &frmMain::tmrCopyFileandResume_Timer);
    connect(tmrNextUpdate, &QTimer::timeout, this, &frmMain::tmrNextUpdate_Timer);
    connect(tmrRegister, &QTimer::timeout, this, &frmMain::tmrRegister_Timer);

    // Download progress and completion arrive as signals on the window.
    DL1 = new DL(this);
    DL1->setObjectName(QStringLiteral("DL1"));
    connect(DL1, &DL::Progress, this, &frmMain::DL1_Progress);
    connect(DL1, &DL::Completed, this, &frmMain::DL1_Completed);

    applyTabOrder();
}

// Tab follows the buttons from left to right, then the list or the page below them. The two
// Next buttons share one place and only one shows at a time; the pages show later than the
// window, so the order is set for all of them, hidden or not.
void frmMain::applyTabOrder()
{
    // Each call places the second widget right after the first, so together they form one chain
    // from cmdCheck to lstFile.
    setTabOrder(cmdCheck, cmdNext[0]);
    setTabOrder(cmdNext[0], cmdNext[1]);
    setTabOrder(cmdNext[1], cmdCancel);
    setTabOrder(cmdCancel, lvData);
    setTabOrder(lvData, lstFile);
}

void frmMain::showEvent(QShowEvent *e)
{
    // The base class handles the show first; the chain is then set again.
    SkinnedForm::showEvent(e);
    applyTabOrder();
}

void frmMain::buildList()
{
    // ILFiles: 24 pictures of 16 x 16 in one strip.
    QImage strip;
    // Without the picture file the strip stays null. Every slot then gets an empty pixmap, so the
    // list still has 24 entries and icon indices stay valid.
    if (AppPaths::hasResource(QLatin1String(IconsFile)))
        strip = QImageReader(AppPaths::resource(QLatin1String(IconsFile))).read().convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < iconKeys().size(); ++i)
        ILFiles.add(strip.isNull() ? QPixmap() : QPixmap::fromImage(strip.copy(i * 16, 0, 16, 16)));
}

QTreeWidgetItem *frmMain::row(int index) const
{
    // topLevelItem gives null for an index out of range, so the row helpers below answer a default
    // instead of failing.
    return lvData->topLevelItem(index);
}

int frmMain::rowCount() const
{
    return lvData->topLevelItemCount();
}

bool frmMain::isTicked(int index) const
{
    const QTreeWidgetItem *item = row(index);
    // A missing row reads as not ticked.
    return item && item->checkState(ColName) == Qt::Checked;
}

void frmMain::setTicked(int index, bool ticked)
{
    if (QTreeWidgetItem *item = row(index))
        item->setCheckState(ColName, ticked ? Qt::Checked : Qt::Unchecked);
}

QString frmMain::rowText(int index, Column column) const
{
    const QTreeWidgetItem *item = row(index);
    if (!item)
        return QString();
    // The description column answers the full stored text, not the one-line text shown.
    if (column == ColDescription)
        return item->data(ColDescription, Qt::UserRole).toString();
    return item->text(column);
}

int frmMain::rowIcon(int index) const
{
    const QTreeWidgetItem *item = row(index);
    // The icon index is read back from the Name column's user data; a missing row gives 0.
    return item ? item->data(ColName, Qt::UserRole).toInt() : 0;
}

QString frmMain::rowResult(int index) const
{
    return rowText(index, ColResult);
}

void frmMain::addRow(const QString &name, const QString &description, const QString &fileName)
{
    auto *item = new QTreeWidgetItem(lvData);
    // The check box appears because the item is user-checkable and given a check state below.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(ColName, name);
    // One line in the list and for a screen reader; the whole text in the row's tip.
    const QString oneLine = QString(description).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified();
    item->setText(ColDescription, oneLine);
    item->setData(ColDescription, Qt::UserRole, description);
    // Every row shows SystemFolder as its path.
    item->setText(ColFilePath, SystemFolder);
    item->setText(ColFileName, fileName);
    item->setCheckState(ColName, Qt::Unchecked);
    item->setData(ColName, Qt::AccessibleDescriptionRole, oneLine);
}

void frmMain::setRowIcon(int index, int icon)
{
    if (QTreeWidgetItem *item = row(index)) {
        item->setIcon(ColName, ILFiles.icon(icon));
        // The index is stored with the icon so rowIcon can answer it later.
        item->setData(ColName, Qt::UserRole, icon);
    }
}

void frmMain::setRowResult(int index, const QString &text)
{
    if (QTreeWidgetItem *item = row(index)) {
        item->setText(ColResult, text);
        // The result also becomes the cell's tip, since the column is only 80 px wide.
        item->setToolTip(ColResult, text);
    }
}

// This is a linear, case-sensitive search that answers the first matching row, or −1 when no row
// matches.
int frmMain::rowOfFile(const QString &fileName) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (rowText(i, ColFileName) == fileName)
            return i;
    return -1;
}

void frmMain::setInfoText(QLabel *label, const QString &text)
{
    label->setText(text);
    // Every call tells a listening screen reader, even with the same words: a download's chunks
    // would otherwise flood it.
    if (label->accessibleDescription() != text)
        label->setAccessibleDescription(text);
}

// The result page's texts take the room they need, one below the other; the list of files that
// need attention fills what is left.
void frmMain::layoutResultPage()
{
    // Measures the wrapped text at the label's width with a tall limit, so the height is the
    // text's. It keeps at least 13 px and answers the first y below the label.
    const auto fit = [](QLabel *l, int top) {
        const int h = QFontMetrics(l->font())
                          .boundingRect(QRect(0, 0, l->width(), 10000), int(l->alignment()) | Qt::TextWordWrap, l->text())
                          .height();
        l->setGeometry(l->x(), top, l->width(), std::max(h, 13));
        return l->geometry().bottom() + 1;
    };
    int y = fit(lblUpdateMessage[0], Twips::toPx(360));
    // isVisibleTo asks about the page, so the layout is right even while picFinished itself is
    // hidden.
    if (lblUpdateMessage[1]->isVisibleTo(picFinished))
        y = fit(lblUpdateMessage[1], y + 6);
    const int bottom = picFinished->height() - 6;
    // The list sits 4 px below the last text and stops 6 px above the page's bottom, keeping at
    // least 30 px.
    lstFile->setGeometry(lstFile->x(), y + 4, lstFile->width(), std::max(bottom - y - 4, 30));
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvData->viewport()) {
        if (event->type() == QEvent::MouseMove)
            lvData_MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            lvData_MouseMove(QPoint(-1, -1));
    }
    // Events are always passed on to the base, so nothing is swallowed here.
    return SkinnedForm::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *e)
{
    // Form_Unload runs before the close is accepted; the close is never refused.
    Form_Unload();
    e->accept();
}

} // namespace Checker
