/*
 * Adapts a Qt WebEngine view to the backend's View interface and turns its signals into the
 * owner's Events callbacks. The constructor gives the view a page of the profile it was handed,
 * then routes hover, title and loading changes to statusTextChange, titleChange and navigateError,
 * checking each callback for emptiness first. createWindow puts the request to the owner's
 * newWindow and otherwise opens a separate top-level view that carries over only that callback.
 */
#include "WebEngineView.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using WebEngineBackend::ErrorDomain;

namespace {

ErrorDomain domainOf(QWebEngineLoadingInfo::ErrorDomain d)
{
    // One case per Qt domain; a value outside these cases falls through the switch to Internal.
    switch (d) {
    case QWebEngineLoadingInfo::NoErrorDomain: return ErrorDomain::None;
    case QWebEngineLoadingInfo::InternalErrorDomain: return ErrorDomain::Internal;
    case QWebEngineLoadingInfo::ConnectionErrorDomain: return ErrorDomain::Connection;
    case QWebEngineLoadingInfo::CertificateErrorDomain: return ErrorDomain::Certificate;
    case QWebEngineLoadingInfo::HttpErrorDomain: return ErrorDomain::Http;
    case QWebEngineLoadingInfo::FtpErrorDomain: return ErrorDomain::Ftp;
    case QWebEngineLoadingInfo::DnsErrorDomain: return ErrorDomain::Dns;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain: return ErrorDomain::HttpStatus;
    }
    return ErrorDomain::Internal;
}

} // namespace

WebEngineView::WebEngineView(QWebEngineProfile *profile, const WebEngineBackend::Events &events, QWidget *parent)
    : QWebEngineView(parent), m_profile(profile), m_events(events)
{
    // The page is parented to the view and uses the given profile, so views made with the same
    // profile share its cookies and cache.
    setPage(new QWebEnginePage(profile, this));
    connect(page(), &QWebEnginePage::linkHovered, this, [this](const QString &url) { status(url); });
    connect(this, &QWebEngineView::titleChanged, this, [this](const QString &title) {
        if (m_events.titleChange)
            m_events.titleChange(title);
    });
    connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // The address is shown in its display form.
            status(QStringLiteral("Opening page %1...").arg(info.url().toDisplayString()));
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            status(QStringLiteral("Done"));
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A stopped load sends no status, so the previous text stays.
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // The error's own text stays until the next status: no "Done" after a failure.
            if (m_events.navigateError)
                m_events.navigateError(info.url(), domainOf(info.errorDomain()), info.errorCode());
            break;
        }
    });
}

WebEngineView::~WebEngineView() = default;

void WebEngineView::navigate(const QString &address)
{
    // Blank or whitespace-only input is ignored; anything else is read by QUrl::fromUserInput.
    if (address.trimmed().isEmpty())
        return;
    load(QUrl::fromUserInput(address));
}

QString WebEngineView::locationUrl() const
{
    return url().toString();
}

void WebEngineView::status(const QString &text)
{
    if (m_events.statusTextChange)
        m_events.statusTextChange(text);
}

QWebEngineView *WebEngineView::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type);
    // A callback returning true refuses the window, and returning nullptr tells the page that none
    // opened; with no callback the window is always allowed.
    if (m_events.newWindow && m_events.newWindow())
        return nullptr;
    // The new window is a window of its own that belongs to this view (it goes when the browser
    // window goes); it asks the same question for its pop-ups, and closes when its script
    // closes it.
    WebEngineBackend::Events popupEvents;
    // Only newWindow is carried over, so the pop-up reports no status, title or errors to the
    // owner.
    popupEvents.newWindow = m_events.newWindow;
    auto *popup = new WebEngineView(m_profile, popupEvents, this);
    popup->setWindowFlag(Qt::Window);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("WebPopUp"));
    popup->resize(640, 480);
    // The pop-up's own title bar follows its page title.
    connect(popup, &QWebEngineView::titleChanged, popup, &QWidget::setWindowTitle);
    connect(popup->page(), &QWebEnginePage::windowCloseRequested, popup, &QWidget::close);
    popup->show();
    return popup;
}
