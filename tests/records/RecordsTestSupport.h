#pragma once

// What the records' window tests share: the shell's fixture (fresh windows, dialog seams, the real
// settings window) with the compressor's and the records' windows registered, no pause when a
// list opens, and every address the look-ups open recorded instead of opened.

#include "CsoForms.h"
#include "FileListBox.h"
#include "Forms.h"
#include "Prompts.h"
#include "RecordsForms.h"
#include "ShellTestSupport.h"
#include "TextHelpers.h"
#include "WebSearch.h"
#include "frmRecords.h"
#include "frmRecordsMnu.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTreeWidget>
#include <QUrl>

class RecordsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerCsoForms();
        registerRecordsForms();
        m_delay = DelayMsPerCount();
        SetDelayMsPerCount(0);
        WebSearch::setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        WebSearch::setUrlOpener(nullptr);
        SetDelayMsPerCount(m_delay);
        ShellTest::TearDown();
    }

    frmRecords *records() { return frmRecords::get(); }
    frmRecordsMnu *menus() { return frmRecordsMnu::get(); }
    QTreeWidget *list() { return records()->ListView1; }
    QTreeWidgetItem *row(int i) { return list()->topLevelItem(i); }
    QString cell(int i, int column) { return row(i)->text(column); }

    // A list file in the record folder, written as bytes.
    QString writeList(const QString &name, const QByteArray &bytes)
    {
        return home.write(QStringLiteral("Game Record/") + name, bytes);
    }
    QByteArray readList(const QString &name) { return home.read(QStringLiteral("Game Record/") + name); }
    // Opens a list as a click on its name in the record-file list does.
    void open(const QString &name)
    {
        frmRecords *r = records();
        r->refreshFileList();
        const QList<QListWidgetItem *> found = r->File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(name);
        r->selectFileQuietly(found.front());
        r->File1_Click();
    }
    // Makes row i the selected, highlighted row, as a click on it does.
    void clickRow(int i)
    {
        list()->setCurrentItem(row(i));
        row(i)->setSelected(true);
        records()->ListView1_Click();
    }
    QStringList titles()
    {
        QStringList t;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            t << cell(i, GameRecord::Title);
        return t;
    }
    QString lastPrompt() { return Prompts::shown().isEmpty() ? QString() : Prompts::shown().last().prompt; }

    QList<QUrl> opened;

private:
    int m_delay = 0;
};
