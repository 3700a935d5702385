#pragma once

// What the guide editor's tests share: a temporary program folder with the real settings window
// and the editor's windows registered, dialogs and boxes answered by their test seams.

#include "ButtonEx.h"
#include "CommonDialog.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "ImagerForms.h"
#include "Prompts.h"
#include "RichTextBox.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"
#include "frmOptions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>

class ImagerTest : public HomeTest
{
protected:
    ImagerTest()
    {
        resetFormsAndDialogs();
        SetDelayMsPerCount(0);
        registerSharedForms();
        registerImagerForms();
    }
    ~ImagerTest() override
    {
        resetFormsAndDialogs();
    }

    frmGDIPlus *editor() { return frmGDIPlus::get(); }
    frmGDIMenu *menus() { return frmGDIMenu::get(); }
    RichTextBox *box() { return editor()->RichTextBox1; }
    frmOptions *options() { return frmOptions::instance(); }

    // A new project holding `text`, the caret at its end.
    RichTextBox *newProject(const QString &text = QString())
    {
        menus()->mnuNew_Click();
        if (!text.isEmpty()) {
            box()->setText(text);
            menus()->markClean();
        }
        return box();
    }

    // Selects characters [start, start + length) in one move, as a drag does.
    void select(int start, int length)
    {
        QTextCursor c = box()->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }

    // A left (1) or right (2) release on a bar button, as ButtonEx reports it.
    void release(int index, int button = 1) { editor()->btnFile_MouseUp(index, button, 0, 0, 0); }

    // The boxes shown since the test began, as "title|prompt".
    QStringList boxes() const
    {
        QStringList out;
        for (const Prompts::Shown &s : Prompts::shown())
            out << s.title + QLatin1Char('|') + s.prompt;
        return out;
    }

    QString writeFile(const QString &name, const QByteArray &bytes) { return home.write(name, bytes); }
};
