// The browser window: the browser's events (status and title, pop-ups, navigation errors).
#include "frmWeb.h"

#include "AppSettings.h"
#include "Forms.h"
#include "NavigateErrors.h"
#include "PopUpSound.h"
#include "WebBrowser.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

std::function<bool()> &ctrlKeyProbe()
{
    static std::function<bool()> probe;
    return probe;
}

// The same page, whatever the spelling of its address.
bool samePage(const QUrl &a, const QUrl &b)
{
    const auto norm = QUrl::NormalizePathSegments | QUrl::StripTrailingSlash | QUrl::RemoveFragment;
    return a.adjusted(norm) == b.adjusted(norm);
}

} // namespace

bool frmWeb::CtrlKey() const
{
    if (ctrlKeyProbe())
        return ctrlKeyProbe()();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void frmWeb::setCtrlKeyProbe(std::function<bool()> probe)
{
    ctrlKeyProbe() = std::move(probe);
}

void frmWeb::WebBrowser1_StatusTextChange(const QString &text)
{
    setPanelText(1, text);
    setPanelText(2, QString());
    txtAdress->setText(WebBrowser1->LocationURL());
}

void frmWeb::WebBrowser1_TitleChange(const QString &text)
{
    setWindowTitle(text);
}

void frmWeb::WebBrowser1_NewWindow2(bool &Cancel)
{
    if (CtrlKey()) {
        Cancel = false;
        return;
    }
    if (!mnuPopUp->isChecked()) {
        Cancel = false;
        return;
    }
    Cancel = true;
    PopUpSound::play(AppSettings::get().txtPop_Up);
}

void frmWeb::WebBrowser1_NavigateError(const QString &url, int statusCode)
{
    if (const auto row = NavigateErrors::textOf(statusCode))
        setPanelText(row->panel, row->text);
    if (statusCode != NavigateErrors::NotFound)
        return;
    // The page-not-found page once per failed navigation: when it is missing itself, that ends it.
    const QUrl notFound = notFoundPage();
    if (samePage(QUrl(url), notFound))
        return;
    WebBrowser1->Navigate(notFound.toString());
}
