// The records' title look-ups and the browser window's place beside the records window.
#include "frmRecordsMnu.h"

#include "Forms.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ShellWindows.h"
#include "TitleLookup.h"
#include "WebSearch.h"
#include "frmRecords.h"

#include <QMetaMethod>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Records Mnu");

// The browser window when the program has one (it is made on first use).
QWidget *browserWindow()
{
    return qobject_cast<QWidget *>(Forms::get(QStringLiteral("frmWeb")));
}

bool navigate(QWidget *web, const QUrl &page)
{
    QObject *browser = web->findChild<QObject *>(QStringLiteral("WebBrowser1"));
    if (!browser || browser->metaObject()->indexOfMethod("Navigate(QString)") < 0)
        return false;
    return QMetaObject::invokeMethod(browser, "Navigate", Q_ARG(QString, page.toString(QUrl::FullyEncoded)));
}

} // namespace

// --- the game-information search ---

void frmRecordsMnu::sGameSpot(const QString &title)
{
    // The desktop's browser opens the search; what it answers is not waited for.
    WebSearch::openUrl(TitleLookup::searchAddress(title));
}

void frmRecordsMnu::mnuSearchInfo_Click()
{
    Guarded(kModule, QStringLiteral("mnuSearchInfo_Click"), [&] {
        const QTreeWidgetItem *row = requireRow(records());
        sGameSpot(row->text(GameRecord::Title));
    });
}

// --- the maker's information pages ---

void frmRecordsMnu::strFront(const QString &title)
{
    const auto page = TitleLookup::frontPage(title);
    if (!page) {
        noInfoPage(title);
        return;
    }
    showPage(*page);
}

void frmRecordsMnu::strBoth(const QString &front, const QString &back)
{
    const auto page = TitleLookup::bothPage(front, back);
    if (!page) {
        noInfoPage(front + back);
        return;
    }
    showPage(*page);
}

void frmRecordsMnu::mnuSrchBrackmoor_Click()
{
    Guarded(kModule, QStringLiteral("mnuSrchBrackmoor_Click"), [&] {
        const QTreeWidgetItem *row = requireRow(records());
        const QString title = row->text(GameRecord::Title);
        if (const auto parts = TitleLookup::splitTitle(title))
            strBoth(parts->first, parts->second);
        else
            strFront(title);
    });
}

void frmRecordsMnu::showPage(const QUrl &page)
{
    // In the program's browser window, beside the records; without one, in the desktop's.
    if (QWidget *web = browserWindow(); web && navigate(web, page)) {
        mnuWeb_Click();
        return;
    }
    WebSearch::openUrl(page);
}

void frmRecordsMnu::noInfoPage(const QString &title)
{
    Prompts::MsgBox(QStringLiteral("There is no information page for \"%1\".").arg(title),
                    Prompts::OKOnly + Prompts::Information, QStringLiteral("Quorvane"), frmRecords::existing());
}

// --- the browser window ---

void frmRecordsMnu::mnuWeb_Click()
{
    Guarded(kModule, QStringLiteral("mnuWeb_Click"), [&] {
        QWidget *web = browserWindow();
        if (!web) {
            // No browser window in this program: the information pages' home in the desktop's.
            WebSearch::openUrl(TitleLookup::infoBase());
            return;
        }
        // Shown and not minimised: left where it is, not even brought forward.
        if (web->isVisible() && !web->isMinimized())
            return;
        web->setWindowState(web->windowState() & ~Qt::WindowMinimized);
        // 20 twips to the right of the records window, tops aligned; placed again once shown
        // when only then it has its frame.
        ShellWindows::placeBeside(web, frmRecords::get());
        const QSize before = web->frameGeometry().size();
        ShellWindows::bringToFront(web);
        if (web->frameGeometry().size() != before)
            ShellWindows::placeBeside(web, frmRecords::get());
        ShellWindows::applyTopmost(web);
    });
}
