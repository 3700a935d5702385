/*
 * Lists a folder's files by their numbered names and renumbers the checked ones by an offset,
 * renaming them in the folder. The constructor places every control in twips. Path picks a folder,
 * and listFolder builds m_rows through list() and mirrors them into the tree, one item per row at
 * the same index. Start reads the check marks and asks plan() for a visit order and the first
 * problem. A problem stops the run before any file is touched; otherwise the rows are renamed in
 * the planned order, each unchecked once done, and endRun resets the Start button and progress bar
 * for either outcome.
 */
#include "frmPNG_ReNamer.h"

#include "AppError.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "FileHelpers.h"
#include "OptionButton.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ShellWindows.h"
#include "TextHelpers.h"
#include "Twips.h"
#include "WinColor.h"
#include "ucUpDownBox.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>

using namespace PngRenumbering;

namespace {

// This is the module name under which Guarded and ReportError file this window's failures.
const QString kModule = QStringLiteral("PNG_ReNamer");
// This is the Start button's caption, shared because endRun puts it back after each run.
const QString kStart = QStringLiteral("&Start");

QFont uiFont(double pointSize = 8.0)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    return f;
}

// Text and indicators in the window's colours on its dark body.
void darkLook(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ArtPalette::panel());
    p.setColor(QPalette::AlternateBase, ArtPalette::panel());
    p.setColor(QPalette::Window, ArtPalette::body());
    p.setColor(QPalette::WindowText, ArtPalette::text());
    p.setColor(QPalette::Text, ArtPalette::text());
    p.setColor(QPalette::Button, ArtPalette::panel());
    p.setColor(QPalette::ButtonText, ArtPalette::text());
    p.setColor(QPalette::Dark, ArtPalette::textSecondary());
    p.setColor(QPalette::Highlight, ArtPalette::accent());
    p.setColor(QPalette::HighlightedText, ArtPalette::text());
    w->setPalette(p);
}

// Option buttons and the rows' check boxes draw their edges a shade darker than the window
// colour: a light window colour gives edges that read on the dark panels.
void visibleIndicators(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ArtPalette::text());
    w->setPalette(p);
}

// The design boxes are one digit wide: the files count grows to the right from its place, the
// run count to the left from the panel's edge, so that four digits fit beside the list.
QLabel *countLabel(QWidget *parent, const char *name, QRect r, Qt::Alignment align, const QString &accessible)
{
    // The label starts at "0", the count before anything is listed or run.
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(uiFont());
    l->setTextFormat(Qt::PlainText);
    l->setAccessibleName(accessible);
    darkLook(l);
    return l;
}

ButtonEx *button(QWidget *parent, const char *name, int left, int top, const QString &caption,
                 const QString &tip)
{
    auto *b = new ButtonEx(parent);
    b->setObjectName(QLatin1String(name));
    // Every button is 900 x 240 twips, and only its position varies. Twips::rect converts the
    // whole rectangle to pixels.
    const QRect r = Twips::rect(left, top, 900, 240);
    b->applySkin(ButtonEx::skinSetName(r.size()));
    b->setFont(uiFont());
    b->setCaption(caption);
    b->setToolTipText(tip);
    b->setGeometry(r);
    return b;
}

QString messageText(const QString &detail)
{
    // The detail is set between a fixed heading and a closing line, separated by blank lines made
    // from CRLF pairs.
    return QStringLiteral("Invalid file to ReName!\r\n\r\n") + detail + QStringLiteral("\r\n\r\nPlease try Again!");
}

} // namespace

frmPNG_ReNamer::frmPNG_ReNamer(QWidget *parent)
    : SkinnedForm(QStringLiteral("images/background-png-renamer.bmp"),
                  Twips::toPx(QSize(kWidthTwips, kHeightTwips)), parent)
{
    setObjectName(QStringLiteral("frmPNG_ReNamer"));
    setWindowTitle(QStringLiteral("PNG ReNamer"));
    setFont(uiFont());

    // The left column, top to bottom: order, offset, the three list buttons, the counts, Start.
    opt_UpDown[1] = new OptionButton(QStringLiteral("Reverse"), this);
    opt_UpDown[1]->setObjectName(QStringLiteral("opt_UpDown(1)"));
    // The box grows 8 pixels right and 2 pixels up and down beyond its twips rectangle. The second
    // option button below gets the same margin.
    opt_UpDown[1]->setGeometry(Twips::rect(300, 300, 915, 195).adjusted(0, -2, 8, 2));
    opt_UpDown[1]->setToolTip(QStringLiteral("Lowest number first: for a negative offset"));
    opt_UpDown[0] = new OptionButton(QStringLiteral("Forward"), this);
    opt_UpDown[0]->setObjectName(QStringLiteral("opt_UpDown(0)"));
    opt_UpDown[0]->setGeometry(Twips::rect(300, 680, 915, 195).adjusted(0, -2, 8, 2));
    opt_UpDown[0]->setToolTip(QStringLiteral("Highest number first: for a positive offset"));
    for (OptionButton *o : opt_UpDown) {
        o->setFont(uiFont());
        darkLook(o);
        visibleIndicators(o);
    }
    OptionButton::group({opt_UpDown[0], opt_UpDown[1]});
    // Forward starts chosen, matching the offset's starting value of 0.
    opt_UpDown[0]->setChecked(true);

    ucCounter = new ucUpDownBox(this);
    ucCounter->setObjectName(QStringLiteral("ucCounter"));
    // The range of -9999..9999 keeps the offset within four digits either way, which is what the
    // count labels are sized for.
    ucCounter->setMin(-9999);
    ucCounter->setMax(9999);
    ucCounter->setValue(0);
    ucCounter->setAlignment(2);
    ucCounter->setBackColor(WinColor::Black);
    ucCounter->setForeColor(WinColor::White);
    ucCounter->setFont(uiFont());
    ucCounter->setGeometry(Twips::rect(300, 1020, 915, 255));
    ucCounter->setToolTip(QStringLiteral("Offset added to every number"));
    ucCounter->setAccessibleName(QStringLiteral("Offset"));

    cmdb_Path = button(this, "cmdb_Path", 310, 1400, QStringLiteral("&Path"), QStringLiteral("Path"));
    ButtonEx1 = button(this, "ButtonEx1", 310, 1770, QStringLiteral("&ALL"), QStringLiteral("Select All"));
    ButtonEx2 = button(this, "ButtonEx2", 310, 2150, QStringLiteral("&NONE"), QStringLiteral("Select None"));
    const int countTop = Twips::toPx(2540), countHeight = Twips::toPx(195);
    lblCount = countLabel(this, "lblCount", QRect(Twips::toPx(320), countTop, 34, countHeight), Qt::AlignLeft,
                          QStringLiteral("Files listed"));
    // This x position is in pixels, not twips. At 32 pixels wide and right-aligned, the run count
    // ends at x 86.
    lblCheck_count = countLabel(this, "lblCheck_count", QRect(54, countTop, 32, countHeight), Qt::AlignRight,
                                QStringLiteral("Files in the last run"));
    cmdb_Start = button(this, "cmdb_Start", 315, 3350, kStart, QStringLiteral("Start"));
    // Start stays disabled until listFolder has listed a folder.
    cmdb_Start->setEnabled(false);

    lstView_ReNamer = new QTreeWidget(this);
    lstView_ReNamer->setObjectName(QStringLiteral("lstView_ReNamer"));
    lstView_ReNamer->setAccessibleName(QStringLiteral("Files to renumber"));
    lstView_ReNamer->setGeometry(Twips::rect(1480, 120, 3885, 3285));
    lstView_ReNamer->setColumnCount(3);
    // The columns hold the new name, the old name and the folder, in the order listFolder fills
    // them.
    lstView_ReNamer->setHeaderLabels({QStringLiteral("Name TO"), QStringLiteral("Name OF"), QStringLiteral("Path From/To")});
    lstView_ReNamer->setColumnWidth(0, Twips::toPx(1000));
    lstView_ReNamer->setColumnWidth(1, Twips::toPx(1000));
    lstView_ReNamer->setColumnWidth(2, Twips::toPx(1840));
    lstView_ReNamer->setRootIsDecorated(false);
    lstView_ReNamer->setUniformRowHeights(true);
    lstView_ReNamer->setAllColumnsShowFocus(true);
    lstView_ReNamer->setSelectionMode(QAbstractItemView::SingleSelection);
    lstView_ReNamer->setFrameShape(QFrame::NoFrame);
    lstView_ReNamer->setFont(uiFont());
    darkLook(lstView_ReNamer);
    visibleIndicators(lstView_ReNamer);
    darkLook(lstView_ReNamer->header());
    lstView_ReNamer->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none;"
                       " border-right: 1px solid %3; padding: 1px 4px; }")
            .arg(ArtPalette::border().name(), ArtPalette::text().name(), ArtPalette::panel().name()));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Renaming progress"));
    ProgressBar1->setGeometry(Twips::rect(1395, 3570, 4065, 255));
    ProgressBar1->setTextVisible(false);
    // A range of 0..1 at value 0 shows an empty bar. A range of 0..0 would show a busy indicator
    // instead.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: %1; border: 1px solid %2; border-radius: 2px; }"
        "QProgressBar::chunk { background: %3; }")
                                    .arg(ArtPalette::panel().name(), ArtPalette::textSecondary().name(),
                                         ArtPalette::accentHover().name()));

    // Tab order follows the left column down, then the list.
    QWidget *order[] = {opt_UpDown[1], opt_UpDown[0], ucCounter, cmdb_Path, ButtonEx1, ButtonEx2,
                        cmdb_Start, lstView_ReNamer};
    // Starting at 1 links each control to the one before it: 8 controls, 7 links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdb_Path, &ButtonEx::Click, this, &frmPNG_ReNamer::cmdb_Path_Click);
    connect(ButtonEx1, &ButtonEx::Click, this, &frmPNG_ReNamer::ButtonEx1_Click);
    connect(ButtonEx2, &ButtonEx::Click, this, &frmPNG_ReNamer::ButtonEx2_Click);
    connect(cmdb_Start, &ButtonEx::Click, this, &frmPNG_ReNamer::cmdb_Start_Click);
}

frmPNG_ReNamer::~frmPNG_ReNamer() = default;

void frmPNG_ReNamer::Form_Load()
{
    reshape();
}

QString frmPNG_ReNamer::messageTitle()
{
    return QStringLiteral("Quorvane: PNG ReNamer");
}

void frmPNG_ReNamer::moveEvent(QMoveEvent *event)
{
    SkinnedForm::moveEvent(event);
    // Dragged partly off the screen, the window comes back inside it.
    if (isVisible())
        ShellWindows::keepOnScreen(this);
}

// ---------------------------------------------------------------------------------------------
// Listing

void frmPNG_ReNamer::cmdb_Path_Click()
{
    const QString folder = SelectFolder(this, QStringLiteral("Select Folder"));
    // A cancelled choice returns an empty string, and the listing stays as it was.
    if (folder.isEmpty())
        return;
    listFolder(folder);
}

bool frmPNG_ReNamer::listFolder(const QString &folder)
{
    // The body runs under Guarded, filed under this module and the Path handler's name. listFolder
    // returns whatever Guarded returns.
    return Guarded(kModule, QStringLiteral("cmdb_Path_Click"), [&] {
        // The folder is read whole before the list changes: an unreadable folder leaves it as it was.
        QList<Row> rows = list(folder, ucCounter->Value());
        m_folder = folder;
        // m_rows and the tree are rebuilt together. Item i always shows row i, which checkMarks,
        // refuse and the run all rely on.
        m_rows = std::move(rows);
        lstView_ReNamer->clear();
        ProgressBar1->setRange(0, 1);
        ProgressBar1->setValue(0);
        QList<QTreeWidgetItem *> items;
        items.reserve(m_rows.size());
        // Native separators are used only for display; each row keeps its own folder for the
        // rename.
        const QString shownFolder = QDir::toNativeSeparators(folder);
        for (const Row &r : m_rows) {
            auto *item = new QTreeWidgetItem({r.newBase, r.oldBase, shownFolder});
            item->setToolTip(1, r.fileName);
            item->setToolTip(2, shownFolder);
            // The flags are set explicitly: items can be checked and selected, but not edited.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // A file without a number has nothing to renumber: listed, but left out of a run.
            item->setCheckState(0, r.numbered() ? Qt::Checked : Qt::Unchecked);
            if (!r.numbered())
                item->setToolTip(0, QStringLiteral("No number: this file keeps its name"));
            items.append(item);
        }
        lstView_ReNamer->addTopLevelItems(items);
        // The count covers every listed row, including the unchecked ones without a number.
        lblCount->setText(QString::number(m_rows.size()));
        // Start is enabled after any successful listing, even one with no files.
        cmdb_Start->setEnabled(true);
    });
}

// ---------------------------------------------------------------------------------------------
// Select all, select none

void frmPNG_ReNamer::setAllChecked(bool on)
{
    // ALL also checks rows without a number, which listFolder left unchecked.
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lstView_ReNamer->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lstView_ReNamer->topLevelItem(i);
        // Only items whose state differs are touched.
        if (item->checkState(0) != state)
            item->setCheckState(0, state);
    }
}

void frmPNG_ReNamer::ButtonEx1_Click()
{
    setAllChecked(true);
}

void frmPNG_ReNamer::ButtonEx2_Click()
{
    setAllChecked(false);
}

// There is one flag per item in tree order, so flag i belongs to m_rows[i].
QList<bool> frmPNG_ReNamer::checkMarks() const
{
    QList<bool> marks;
    marks.reserve(lstView_ReNamer->topLevelItemCount());
    for (int i = 0; i < lstView_ReNamer->topLevelItemCount(); ++i)
        marks.append(lstView_ReNamer->topLevelItem(i)->checkState(0) == Qt::Checked);
    return marks;
}

// ---------------------------------------------------------------------------------------------
// The run

void frmPNG_ReNamer::refuse(const Problem &problem)
{
    // problem.row indexes m_rows, which lines up with the tree items.
    const Row &r = m_rows[problem.row];
    QString text;
    switch (problem.kind) {
    case Problem::Collision:
        text = messageText(QStringLiteral("Error caused by a file being renamed to an existing file.\r\n\r\n%1 cannot become %2: a file of that name is in the folder. Nothing has been renamed.")
                               .arg(r.fileName, problem.name));
        break;
    case Problem::BelowZero:
        text = messageText(QStringLiteral("%1 would be numbered %2: page numbers cannot be below 0. Nothing has been renamed.")
                               .arg(r.fileName, QString::number(r.newNumber.value_or(0))));
        break;
    case Problem::NotNumbered:
        text = messageText(QStringLiteral("%1 has no number to renumber: uncheck it. Nothing has been renamed.").arg(r.fileName));
        break;
    case Problem::Missing:
        text = messageText(QStringLiteral("%1 is no longer in the folder: list the folder again. Nothing has been renamed.").arg(r.fileName));
        break;
    case Problem::None:
        return;
    }
    Prompts::MsgBox(text, Prompts::Exclamation | Prompts::OKOnly, messageTitle(), this);
}

void frmPNG_ReNamer::endRun(bool finished)
{
    ProgressBar1->setValue(0);
    // After a refused or failed run, Start is enabled again at once, and the run count returns to
    // 0.
    if (!finished) {
        lblCheck_count->setText(QStringLiteral("0"));
        cmdb_Start->setCaption(kStart);
        cmdb_Start->setEnabled(true);
        return;
    }
    // A finished run leaves Start disabled. The folder must be listed again before another run,
    // because the names on disk have changed.
    cmdb_Start->setCaption(QStringLiteral("Finished"));
    // The QPointer turns null if the window is deleted while Delay runs, so the caption is set
    // only on a live window.
    QPointer<frmPNG_ReNamer> self(this);
    // "Finished" stays readable for a moment; the window may be closed meanwhile.
    Delay(1);
    if (!self)
        return;
    cmdb_Start->setCaption(kStart);
}

void frmPNG_ReNamer::cmdb_Start_Click()
{
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    cmdb_Start->setEnabled(false);
    cmdb_Start->setCaption(QStringLiteral("Working"));

    const QList<bool> marks = checkMarks();
    // For example, marks of {true, false, true} give 2 and a range of 0..2.
    const int checked = int(marks.count(true));
    lblCheck_count->setText(QString::number(checked));
    // The maximum of 1 keeps the range at least 0..1 when nothing is checked, so the bar never
    // shows a busy indicator.
    ProgressBar1->setRange(0, std::max(checked, 1));

    const Order order = opt_UpDown[1]->isChecked() ? Order::Reverse : Order::Forward;
    // plan looks at every checked row before any file is touched, so a reported problem means
    // nothing was renamed.
    const Plan p = plan(m_rows, marks, order);
    if (p.problem.kind != Problem::None) {
        refuse(p.problem);
        endRun(false);
        return;
    }

    int done = 0;
    try {
        // The rows are visited in the order plan chose, and the progress bar counts each visited
        // row.
        for (const int i : p.visits) {
            const Row &r = m_rows[i];
            // A row for which isNoOp is true keeps its file as it is, but it is still unchecked
            // and counted.
            if (!isNoOp(r)) {
                const QDir dir(r.folder);
                // A rename that finds its target name taken throws. The catch below turns
                // AppError::FileAlreadyExists into a message.
                renameNoReplace(dir.filePath(r.fileName), dir.filePath(r.newFileName()));
            }
            // Each row is unchecked once it is done. If a later rename fails, only the rows still
            // to do remain checked.
            lstView_ReNamer->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
            ProgressBar1->setValue(++done);
        }
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number == AppError::FileAlreadyExists) {
            // Another program made the name between the check and the rename.
            Prompts::MsgBox(messageText(QStringLiteral("Error caused by a file being renamed to an existing file.")),
                            Prompts::Exclamation | Prompts::OKOnly, messageTitle(), this);
        } else {
            ReportError(kModule, QStringLiteral("cmdb_Start_Click"), e);
        }
        // The run stops at the first failure, and the renames made before it stay in place.
        endRun(false);
        return;
    }
    // Only a run that visited every planned row reaches the finished path.
    endRun(true);
}
