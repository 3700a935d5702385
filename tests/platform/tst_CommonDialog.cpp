#include "AppError.h"
#include "CommonDialog.h"
#include "RealDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The patterns Qt's file dialog takes from a filter entry: the last "(...)" group.
QStringList patternsOf(const QString &entry)
{
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    return entry.mid(open + 1, entry.size() - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool matches(const QString &entry, const QString &name)
{
    for (const QString &p : patternsOf(entry)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p));
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { CommonDialog::reset(); }
    void TearDown() override { CommonDialog::reset(); }
};

TEST_F(CommonDialogTest, FiltersMatchWithoutCaseAndProgramsWithoutExe)
{
    const QStringList pictures = CommonDialog::qtFilters(
        QStringLiteral("Picture Files (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg"));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].startsWith(QStringLiteral("Picture Files (*.bmp;*.gif;*.jpg) (")));
    EXPECT_TRUE(matches(pictures[0], QStringLiteral("PIC1.JPG")));
    EXPECT_TRUE(matches(pictures[0], QStringLiteral("a.Gif")));
    EXPECT_FALSE(matches(pictures[0], QStringLiteral("a.png")));

    // The blank before the second description belongs to the design's text.
    const QStringList hosts = CommonDialog::qtFilters(
        QStringLiteral("USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe"));
    ASSERT_EQ(hosts.size(), 3);
    EXPECT_TRUE(matches(hosts[0], QStringLiteral("usbhostfs")));
    EXPECT_TRUE(matches(hosts[0], QStringLiteral("usbhostfs.exe")));
    EXPECT_FALSE(matches(hosts[0], QStringLiteral("usbhostfs_pc")));
    EXPECT_TRUE(matches(hosts[1], QStringLiteral("usbhostfs_pc")));
    EXPECT_TRUE(hosts[1].startsWith(QStringLiteral("USBHostfs_pc (usbhostfs_pc.exe) (")));
    EXPECT_EQ(hosts[2], QStringLiteral("All files (*)"));

    // No extra entry where nothing names a program.
    EXPECT_EQ(CommonDialog::qtFilters(QStringLiteral("Icon (*.ico)| *.ico")).size(), 1);
    EXPECT_TRUE(CommonDialog::qtFilters(QString()).isEmpty());
}

TEST_F(CommonDialogTest, FileDialogsAnswerRecordAndCancel)
{
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Save Project As");
    dlg.Filter = QStringLiteral(" Text Document (*.txt)|*.txt| Rich Text Format (*.rtf)|*.rtf");
    dlg.Flags = CommonDialog::OFNOverwritePrompt;
    dlg.FileName = QStringLiteral("0001");
    CommonDialog::queueFileName(QStringLiteral("/tmp/guide/page.rtf"), 2);
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName, QStringLiteral("/tmp/guide/page.rtf"));
    EXPECT_EQ(dlg.FileTitle, QStringLiteral("page.rtf"));
    EXPECT_EQ(dlg.FilterIndex, 2);
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    const CommonDialog::Shown &s = CommonDialog::shown().front();
    EXPECT_EQ(s.kind, CommonDialog::Kind::Save);
    EXPECT_EQ(s.title, QStringLiteral("Save Project As"));
    EXPECT_EQ(s.fileName, QStringLiteral("0001"));
    EXPECT_EQ(s.flags, 2);
    EXPECT_EQ(s.qtFilters.size(), 2);

    // Cancel without CancelError: an empty file name, properties otherwise kept.
    dlg.ShowOpen(); // nothing queued: cancelled
    EXPECT_TRUE(dlg.FileName.isEmpty());
    EXPECT_TRUE(dlg.FileTitle.isEmpty());
    EXPECT_EQ(dlg.FilterIndex, 2);
    EXPECT_EQ(CommonDialog::shown().back().title, QStringLiteral("Save Project As"));

    // Cancel with CancelError raises 32755 for every kind of dialog.
    dlg.CancelError = true;
    dlg.Color = 255;
    const auto cancels = [&](auto show) {
        CommonDialog::queueCancel();
        try {
            show();
        } catch (const AppException &e) {
            EXPECT_EQ(e.error().number, 32755);
            EXPECT_EQ(e.error().description, QStringLiteral("Cancel was selected."));
            return true;
        }
        return false;
    };
    EXPECT_TRUE(cancels([&] { dlg.ShowOpen(); }));
    EXPECT_TRUE(cancels([&] { dlg.ShowSave(); }));
    EXPECT_TRUE(cancels([&] { dlg.ShowColor(); }));
    EXPECT_TRUE(cancels([&] { dlg.ShowFont(); }));
    EXPECT_EQ(dlg.Color, 255u);
}

TEST_F(CommonDialogTest, ColourFontAndFolder)
{
    CommonDialog dlg;
    dlg.Flags = CommonDialog::CCFullOpen;
    dlg.Color = 0x00FF00;
    CommonDialog::queueColor(0x0000FF);
    dlg.ShowColor();
    EXPECT_EQ(dlg.Color, 0x0000FFu);
    EXPECT_EQ(CommonDialog::shown().back().color, 0x00FF00u);

    dlg.ShowColor(); // cancelled without CancelError: nothing changes
    EXPECT_EQ(dlg.Color, 0x0000FFu);

    // The font dialog: the seam's answers go through the real dialog, which holds whole points.
    dlg.FontName = QStringLiteral("DejaVu Sans");
    dlg.FontBold = true;
    dlg.FontSize = 12;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(10.5);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    CommonDialog::queueFont(chosen);
    dlg.ShowFont();
    EXPECT_TRUE(CommonDialog::shown().back().font.bold());
    EXPECT_EQ(CommonDialog::shown().back().font.pointSizeF(), 12);
    EXPECT_EQ(dlg.FontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dlg.FontSize, 11);
    EXPECT_FALSE(dlg.FontBold);
    EXPECT_TRUE(dlg.FontItalic);
    EXPECT_TRUE(dlg.FontStrikethru);
    EXPECT_FALSE(dlg.FontUnderline);
    EXPECT_EQ(dlg.FontChanged, CommonDialog::FontFieldName | CommonDialog::FontFieldSize | CommonDialog::FontFieldBold
                                   | CommonDialog::FontFieldItalic | CommonDialog::FontFieldStrikethru);
    // It has no colour.
    EXPECT_EQ(dlg.Color, 0x0000FFu);

    // OK as it opened changes nothing, though the dialog shows 8.5 points as a whole number and
    // a face the family lacks as another; a change of one field writes back that field alone.
    const struct
    {
        const char *face;
        bool bold, italic;
    } opened[] = {{"DejaVu Sans", false, false}, {"DejaVu Serif", true, true}, {"MS Sans Serif", true, false}};
    for (const auto &o : opened) {
        dlg.FontName = QLatin1String(o.face);
        dlg.FontSize = 8.5;
        dlg.FontBold = o.bold;
        dlg.FontItalic = o.italic;
        dlg.FontUnderline = false;
        dlg.FontStrikethru = false;
        CommonDialog::queueFontUnchanged();
        dlg.ShowFont();
        EXPECT_EQ(dlg.FontChanged, 0) << o.face;
        CommonDialog::queueFontChange([](QFont &f) { f.setUnderline(true); });
        dlg.ShowFont();
        EXPECT_EQ(dlg.FontChanged, CommonDialog::FontFieldUnderline) << o.face;
        EXPECT_EQ(dlg.FontName, QLatin1String(o.face));
        EXPECT_EQ(dlg.FontSize, 8.5);
        EXPECT_EQ(dlg.FontBold, o.bold);
        EXPECT_EQ(dlg.FontItalic, o.italic);
        EXPECT_TRUE(dlg.FontUnderline);
    }

    CommonDialog::queueFolder(QStringLiteral("/media/psp/ISO"));
    EXPECT_EQ(CommonDialog::browseForFolder(nullptr, QStringLiteral("Select ISO Folder")),
              QStringLiteral("/media/psp/ISO"));
    EXPECT_EQ(CommonDialog::browseForFolder(nullptr, QStringLiteral("again")), QString());
    EXPECT_EQ(CommonDialog::shown().back().kind, CommonDialog::Kind::Folder);
    EXPECT_EQ(CommonDialog::shown().back().title, QStringLiteral("again"));
}

// Qt takes a name that starts with ":" for one of its resources. Through the real file dialog
// such a name is saved in the folder the dialog shows, replacing a file there only when the user
// says so, and a file of that name opens.
TEST_F(CommonDialogTest, ANameQtTakesForAResourceStaysInTheFolderShown)
{
    QTemporaryDir dir;
    // (QTemporaryDir::filePath takes the name for an absolute path too.)
    const QString there = dir.path() + QStringLiteral("/:x.rtf");
    CommonDialog dlg;
    dlg.InitDir = dir.path();
    dlg.Filter = QStringLiteral(" Rich Text Format (*.rtf)|*.rtf");
    dlg.Flags = CommonDialog::OFNOverwritePrompt;
    QStringList boxes;
    const auto typeAndAccept = [](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(files, nullptr) << w->metaObject()->className();
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral(":x.rtf"));
        QMetaObject::invokeMethod(files, "accept");
    };
    withRealDialogs([&] { dlg.ShowSave(); }, typeAndAccept);
    EXPECT_EQ(dlg.FileName.toStdString(), there.toStdString());
    EXPECT_EQ(dlg.FileTitle.toStdString(), ":x.rtf");

    // It is there now: the dialog asks before replacing it; No leaves the user in the dialog.
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    int fileDialogs = 0;
    withRealDialogs([&] { dlg.ShowSave(); }, [&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            boxes << box->text();
            box->button(QMessageBox::No)->click();
        } else if (++fileDialogs == 1) {
            typeAndAccept(w);
        } else {
            qobject_cast<QDialog *>(w)->reject();
        }
    });
    EXPECT_EQ(boxes.join(QLatin1Char('|')).toStdString(), ":x.rtf already exists.\nDo you want to replace it?");
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_TRUE(dlg.FileName.isEmpty());

    withRealDialogs([&] { dlg.ShowOpen(); }, typeAndAccept);
    EXPECT_EQ(dlg.FileName.toStdString(), there.toStdString());
}

} // namespace
