/*
 * Builds the Internet Options dialog from whatever WebBrowser::engine reports. With a factory it
 * shows the engine's version and storage folder; without one it shows the load problem and
 * disables the buttons. Calling engine here loads the library if no browser control has done so
 * yet. The two buttons ask engine again at click time, act on the factory's shared profile, and
 * write a line into lblDone when finished.
 */
#include "frmInternetOptions.h"

#include "WebBrowser.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *line(QWidget *parent, const char *name, const QString &text)
{
    // Every text line is plain, wrapped and selectable, so paths and error texts can be copied and
    // are never read as markup.
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
}

} // namespace

frmInternetOptions::frmInternetOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInternetOptions"));
    setWindowTitle(QStringLiteral("Internet Options"));

    QString problem;
    // This call may trigger the one-time load of the library; problem is filled only on failure.
    WebEngineBackend::Factory *engine = WebBrowser::engine(&problem);

    auto *layout = new QVBoxLayout(this);
    lblEngine = line(this, "lblEngine", engine ? engine->engineVersion() : problem);
    lblEngine->setAccessibleName(QStringLiteral("Web engine"));
    layout->addWidget(lblEngine);
    // Without an engine the folder is always empty, which selects the in-memory line.
    const QString folder = engine ? engine->storageFolder() : QString();
    lblFolder = line(this, "lblFolder",
                     folder.isEmpty() ? QStringLiteral("Cookies and cache are kept in memory only.")
                                      : QStringLiteral("Cookies and cache are kept in %1").arg(folder));
    lblFolder->setAccessibleName(QStringLiteral("Profile folder"));
    layout->addWidget(lblFolder);

    auto *buttons = new QGridLayout;
    cmdCache = new QPushButton(QStringLiteral("Clear &Cache"), this);
    cmdCache->setObjectName(QStringLiteral("cmdCache"));
    cmdCache->setToolTip(QStringLiteral("Remove the stored copies of pages and pictures"));
    cmdCookies = new QPushButton(QStringLiteral("Delete C&ookies"), this);
    cmdCookies->setObjectName(QStringLiteral("cmdCookies"));
    cmdCookies->setToolTip(QStringLiteral("Delete every cookie web sites have stored"));
    buttons->addWidget(cmdCache, 0, 0);
    buttons->addWidget(cmdCookies, 0, 1);
    layout->addLayout(buttons);
    // Starts empty; the click handlers fill it.
    lblDone = line(this, "lblDone", QString());
    lblDone->setAccessibleName(QStringLiteral("Result"));
    layout->addWidget(lblDone);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    cmdClose = box->button(QDialogButtonBox::Close);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(box);

    // Without an engine both buttons are disabled, and the handlers also check for a factory
    // again.
    cmdCache->setEnabled(engine != nullptr);
    cmdCookies->setEnabled(engine != nullptr);
    connect(cmdCache, &QPushButton::clicked, this, &frmInternetOptions::cmdCache_Click);
    connect(cmdCookies, &QPushButton::clicked, this, &frmInternetOptions::cmdCookies_Click);
    // The Close button has the reject role, so it closes the dialog through reject, just as Escape
    // does.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(360);
}

void frmInternetOptions::cmdCache_Click()
{
    // engine() returns the stored outcome, so no new load is tried here; with no factory the label
    // is left as it is.
    if (WebEngineBackend::Factory *engine = WebBrowser::engine()) {
        engine->clearCache();
        lblDone->setText(QStringLiteral("The cache is cleared."));
    }
}

void frmInternetOptions::cmdCookies_Click()
{
    if (WebEngineBackend::Factory *engine = WebBrowser::engine()) {
        engine->deleteCookies();
        lblDone->setText(QStringLiteral("The cookies are deleted."));
    }
}
