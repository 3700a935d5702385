#pragma once

// The whole program's windows together, registered as main() registers them and started with the
// real settings loader, so that what windows built apart ask of each other is checked on the real
// windows. The browser runs on the tests' own engine (no Chromium); addresses the program would
// open on the desktop are recorded instead, and Exit only counts.

#include "Forms.h"
#include "ProgramForms.h"
#include "ShellTestSupport.h"
#include "ShellWindows.h"
#include "TextHelpers.h"
#include "WebBrowser.h"
#include "WebSearch.h"
#include "WebTestSupport.h"
#include "frmMenu.h"

#include <QAction>
#include <QList>
#include <QUrl>
#include <QWidget>

class ProgramTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerProgramForms();
        WebBrowser::setEngineForTests(&engine);
        WebSearch::setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        ShellWindows::setProgramEnd([] {});
        m_delay = DelayMsPerCount();
        SetDelayMsPerCount(0);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        WebBrowser::setEngineForTests(nullptr);
        WebSearch::setUrlOpener(nullptr);
        ShellWindows::setProgramEnd(nullptr);
        SetDelayMsPerCount(m_delay);
    }

    // A window of the program as it stands (nullptr when not loaded).
    static QWidget *loaded(const char *name) { return Forms::existing<QWidget>(QLatin1String(name)); }
    // A menu item of the shell's menu form.
    static QAction *item(const char *name)
    {
        QAction *a = Forms::get<frmMenu>(QStringLiteral("frmMenu"))->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Makes the window `name` absent from the program: its factory gives nothing.
    static void without(const char *name)
    {
        Forms::unload(QLatin1String(name));
        Forms::registerForm(QLatin1String(name), [] { return nullptr; });
    }
    static bool onScreen(const QWidget *w) { return ShellWindows::workArea().contains(w->frameGeometry()); }

    FakeEngine engine;
    QList<QUrl> opened;

private:
    int m_delay = 0;
};
