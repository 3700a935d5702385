// Guide projects: New, Open, Save and Save As with the shared dialog, the formats by extension
// and by file type, the title, and nothing lost without a question or a message.
#include "FileReplace.h"
#include "ImagerTestSupport.h"
#include "ReadOnlyFolder.h"
#include "RealMessageBox.h"
#include "RtfCommon.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

class GuideProjects : public ImagerTest
{
protected:
    QString title() { return editor()->lblProject->text(); }
    QByteArray bytes(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        return f.readAll();
    }
    // Opens `path` through the Open Project dialog.
    void open(const QString &path)
    {
        CommonDialog::queueFileName(path);
        menus()->mnuCOpen_Click();
    }
    void saveAs(const QString &path, int filterIndex)
    {
        CommonDialog::queueFileName(path, filterIndex);
        menus()->mnuSaveAs_Click();
    }
    CommonDialog &dlg() { return options()->CDialog1; }
};

} // namespace

TEST_F(GuideProjects, NewProjectShowsAnEmptyUntitledPage)
{
    frmGDIPlus *e = editor();
    EXPECT_TRUE(menus()->NewProject);
    menus()->mnuNew_Click();
    EXPECT_FALSE(e->RichTextBox1->isHidden());
    EXPECT_FALSE(e->VScroll1->isHidden());
    EXPECT_TRUE(box()->Text().isEmpty());
    EXPECT_EQ(title(), QStringLiteral("Project Title: Untitled"));
    EXPECT_TRUE(box()->FileName().isEmpty());
    EXPECT_TRUE(menus()->NewProject);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideProjects, OpenRtfAndPlainText)
{
    const QString rtf = writeFile(QStringLiteral("guides/Temple.rtf"), "{\\rtf1\\ansi {\\b Bold} plain\\par Two}");
    open(rtf);
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    const CommonDialog::Shown &shown = CommonDialog::shown()[0];
    EXPECT_EQ(shown.kind, CommonDialog::Kind::Open);
    EXPECT_EQ(shown.filter, QStringLiteral(" Text Document (*.txt)|*.txt| Rich Text Format (*.rtf)|*.rtf"));
    EXPECT_TRUE(shown.fileName.isEmpty());
    EXPECT_TRUE(shown.cancelError);
    EXPECT_EQ(box()->Text(), QStringLiteral("Bold plain\r\nTwo"));
    select(0, 4);
    EXPECT_EQ(box()->SelBold(), true);
    EXPECT_EQ(title(), QStringLiteral("Project Title: Temple.rtf"));
    EXPECT_EQ(box()->FileName(), rtf);
    EXPECT_FALSE(menus()->NewProject);
    EXPECT_EQ(editor()->VScroll1->maximum(), 1);
    EXPECT_EQ(editor()->VScroll1->value(), 0);

    // Plain text: Windows-1252, or UTF-8 when the file is valid UTF-8; shown unformatted.
    open(writeFile(QStringLiteral("ansi.txt"), "Caf\xE9 {\\b x}\r\nline\r\n"));
    EXPECT_EQ(box()->Text(), QStringLiteral("Caf\u00E9 {\\b x}\r\nline"));
    EXPECT_EQ(title(), QStringLiteral("Project Title: ansi.txt"));
    open(writeFile(QStringLiteral("utf8.txt"), "\xEF\xBB\xBF\xD0\x9F \xE2\x82\xAC"));
    EXPECT_EQ(box()->Text(), QStringLiteral("\u041F \u20AC"));
}

TEST_F(GuideProjects, CancelledOpenChangesNothing)
{
    open(writeFile(QStringLiteral("a.rtf"), "{\\rtf1 keep}"));
    CommonDialog::queueCancel();
    menus()->mnuCOpen_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("keep"));
    EXPECT_EQ(title(), QStringLiteral("Project Title: a.rtf"));
    EXPECT_FALSE(menus()->NewProject);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideProjects, OpenFailuresAreReported)
{
    open(home.file(QStringLiteral("missing.rtf")));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("Function: mnuCOpen_Click")));
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("Module: GDIMnu")));
    // The steps before the failure stay done: the page is shown.
    EXPECT_FALSE(box()->isHidden());
}

TEST_F(GuideProjects, SaveOfANewProjectAsksForANameAndKeepsAsking)
{
    newProject(QStringLiteral("hello"));
    const QString path = home.file(QStringLiteral("p.txt"));
    CommonDialog::queueFileName(path, 1);
    menus()->mnuSave_Click();
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    const CommonDialog::Shown &shown = CommonDialog::shown()[0];
    EXPECT_EQ(shown.kind, CommonDialog::Kind::Save);
    EXPECT_EQ(shown.title, QStringLiteral("Save Project As"));
    EXPECT_EQ(shown.flags, CommonDialog::OFNOverwritePrompt);
    EXPECT_EQ(bytes(path), QByteArray("hello\r\n"));
    EXPECT_EQ(title(), QStringLiteral("Project Title: p.txt"));
    // Still a new project: the next save asks again.
    EXPECT_TRUE(menus()->NewProject);
    CommonDialog::queueCancel();
    menus()->mnuSave_Click();
    EXPECT_EQ(CommonDialog::shown().size(), 2);
}

TEST_F(GuideProjects, SaveAsWritesByFileTypeButNeverPlainTextUnderARichTextName)
{
    newProject(QStringLiteral("x"));
    select(0, 1);
    box()->setSelBold(true);
    // Entry 1 under a name typed as rich text keeps the formatting: it writes RTF.
    for (const char *name : {"page.rtf", "page.DOC"}) {
        const QString typed = home.file(QLatin1String(name));
        saveAs(typed, 1);
        EXPECT_TRUE(bytes(typed).startsWith("{\\rtf1")) << name;
        select(0, 1);
        EXPECT_EQ(box()->SelBold(), true) << name;
    }
    // Elsewhere entry 1 writes plain text, and the editor reloads it.
    const QString plain = home.file(QStringLiteral("plain.txt"));
    saveAs(plain, 1);
    EXPECT_EQ(bytes(plain), QByteArray("x\r\n"));
    select(0, 1);
    EXPECT_EQ(box()->SelBold(), false);
    // Entry 2 writes RTF into a name without extension, exactly as typed.
    box()->setSelBold(true);
    const QString rich = home.file(QStringLiteral("noext"));
    saveAs(rich, 2);
    EXPECT_TRUE(bytes(rich).startsWith("{\\rtf1"));
    EXPECT_FALSE(QFile::exists(rich + QStringLiteral(".rtf")));
    select(0, 1);
    EXPECT_EQ(box()->SelBold(), true);
    EXPECT_EQ(title(), QStringLiteral("Project Title: noext"));
    // Cancel writes nothing.
    CommonDialog::queueCancel();
    menus()->mnuSaveAs_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideProjects, SaveOfAnOpenedProjectFollowsItsExtension)
{
    const struct
    {
        const char *name;
        const char *start;
    } cases[] = {{"Upper.TXT", "text"}, {"guide.doc", "{\\rtf1"}, {"guide.rtf", "{\\rtf1"}};
    for (const auto &c : cases) {
        const QString path = writeFile(QLatin1String(c.name), "{\\rtf1 text}");
        open(path);
        box()->setText(QStringLiteral("text"));
        menus()->mnuSave_Click();
        EXPECT_TRUE(bytes(path).startsWith(c.start)) << c.name;
        EXPECT_FALSE(menus()->isDirty()) << c.name;
        // The dialog only holds the name; it is not shown.
        EXPECT_EQ(dlg().FileName, path);
    }
    EXPECT_EQ(CommonDialog::shown().size(), 3);   // the three opens
    EXPECT_EQ(bytes(home.file(QStringLiteral("Upper.TXT"))), QByteArray("text\r\n"));
}

TEST_F(GuideProjects, SaveToAnotherExtensionSaysSoAndWritesNothing)
{
    const QString path = writeFile(QStringLiteral("guide.md"), "old");
    open(path);
    box()->setText(QStringLiteral("new"));
    menus()->mnuSave_Click();
    EXPECT_EQ(bytes(path), QByteArray("old"));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.startsWith(QStringLiteral("\"guide.md\" was not saved")));
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane: Guide+"));
    EXPECT_TRUE(menus()->isDirty());
}

TEST_F(GuideProjects, AFailedWriteSaysSoAndKeepsTheTextAndTheOldFile)
{
    // A folder that does not exist.
    newProject(QStringLiteral("precious"));
    saveAs(home.file(QStringLiteral("no/such/folder/page.txt")), 1);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("Function: mnuSaveAs_Click")));
    EXPECT_EQ(box()->Text(), QStringLiteral("precious"));
    EXPECT_EQ(title(), QStringLiteral("Project Title: Untitled"));

    // An opened project in a folder that became read-only: the old file stays whole.
    const QString path = writeFile(QStringLiteral("locked/page.rtf"), "{\\rtf1 old}");
    open(path);
    box()->setText(QStringLiteral("new text"));
    Prompts::clearShown();
    {
        ReadOnlyFolder folder(home.file(QStringLiteral("locked")));
        if (!folder.ok())
            GTEST_SKIP() << "no read-only folder here";
        menus()->mnuSave_Click();
    }
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("Function: mnuSave_Click")));
    EXPECT_EQ(bytes(path), QByteArray("{\\rtf1 old}"));
    EXPECT_EQ(box()->Text(), QStringLiteral("new text"));
    EXPECT_TRUE(menus()->isDirty());
}

TEST_F(GuideProjects, PlainTextEndsWithCrLfAndKeepsWhatAnsiCannotHold)
{
    const struct
    {
        QString text;
        QByteArray file;
    } cases[] = {
        {QString(), "\r\n"},
        {QStringLiteral("a\nb"), "a\r\nb\r\n"},
        {QStringLiteral("Caf\u00E9 \u20AC"), "Caf\xE9 \x80\r\n"},
        // Text outside Windows-1252 is written as UTF-8 (with its mark) rather than lost.
        {QStringLiteral("\u041F\u0440\u0438"), "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\r\n"},
    };
    for (const auto &c : cases) {
        newProject();
        box()->setText(c.text);
        const QString path = home.file(QStringLiteral("t.txt"));
        saveAs(path, 1);
        EXPECT_EQ(bytes(path), c.file) << qPrintable(c.text);
        // It opens again with the same text.
        EXPECT_EQ(box()->Text(), QString(c.text).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    }
}

TEST_F(GuideProjects, NewOpenAndExitAskBeforeDroppingChanges)
{
    newProject(QStringLiteral("saved"));
    box()->textCursor().insertText(QStringLiteral(" and changed"));
    ASSERT_TRUE(menus()->isDirty());
    // Cancel keeps everything.
    Prompts::queueAnswer(Prompts::Cancel);
    menus()->mnuNew_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("saved and changed"));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::YesNoCancel + Prompts::Exclamation);
    Prompts::queueAnswer(Prompts::Cancel);
    menus()->mnuExit_Click();
    EXPECT_NE(frmGDIPlus::existing(), nullptr);
    Prompts::queueAnswer(Prompts::Cancel);
    menus()->mnuCOpen_Click();
    EXPECT_TRUE(CommonDialog::shown().isEmpty());
    // Yes saves first (here through Save As), then goes on.
    const QString path = home.file(QStringLiteral("kept.txt"));
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(path, 1);
    menus()->mnuNew_Click();
    EXPECT_EQ(bytes(path), QByteArray("saved and changed\r\n"));
    EXPECT_TRUE(box()->Text().isEmpty());
    // Yes with a cancelled save keeps the text.
    box()->setText(QStringLiteral("more"));
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueCancel();
    menus()->mnuNew_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("more"));
    // No drops it; an unchanged text is dropped without a question.
    Prompts::queueAnswer(Prompts::No);
    menus()->mnuExit_Click();
    EXPECT_EQ(frmGDIPlus::existing(), nullptr);
    const int asked = int(Prompts::shown().size());
    menus()->mnuNew_Click();
    menus()->mnuExit_Click();
    EXPECT_EQ(Prompts::shown().size(), asked);
    EXPECT_EQ(frmGDIPlus::existing(), nullptr);
}

TEST_F(GuideProjects, TheNewProjectFlagOutlivesTheEditor)
{
    open(writeFile(QStringLiteral("o.rtf"), "{\\rtf1 o}"));
    EXPECT_FALSE(menus()->NewProject);
    menus()->mnuExit_Click();
    EXPECT_EQ(frmGDIPlus::existing(), nullptr);
    EXPECT_FALSE(menus()->NewProject);
    // The shared dialog keeps what the last user left in it.
    EXPECT_EQ(dlg().Filter, QStringLiteral(" Text Document (*.txt)|*.txt| Rich Text Format (*.rtf)|*.rtf"));
}

TEST_F(GuideProjects, AProjectFullOfLargePicturesOpensWithinItsBudgetAndSaysWhatWasLeftOut)
{
    // A project at the size limit, full of pictures of 4096 x 4096 pixels that compress to little:
    // all of them decoded would take 45 GB. The first two fit the document's budget.
    QImage large(4096, 4096, QImage::Format_RGB32);
    large.fill(QColor(40, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG"));
    large = QImage();
    const QByteArray picture = "{\\pict\\pngblip\\picw4096\\pich4096\\picwgoal1800\\pichgoal1200\r\n" + png.toHex() + "}";
    QByteArray rtf = "{\\rtf1\\ansi Pictures:\\par ";
    int count = 0;
    while (rtf.size() + picture.size() + 2 < RichTextBox::MaxFileSize) {
        rtf += picture;
        ++count;
    }
    rtf += "}";
    const QString path = writeFile(QStringLiteral("pictures.rtf"), rtf);
    rtf.clear();

    // The windows answer while it opens: a timer of no interval turns whenever they do.
    QElapsedTimer clock;
    clock.start();
    int turns = 0;
    qint64 lastTurn = 0;
    qint64 longestWithoutAnswer = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++turns;
        longestWithoutAnswer = std::max(longestWithoutAnswer, clock.elapsed() - lastTurn);
        lastTurn = clock.elapsed();
    });
    probe.start();
    open(path);
    probe.stop();
    longestWithoutAnswer = std::max(longestWithoutAnswer, clock.elapsed() - lastTurn);
    // Bounded far above what it takes: the open decodes two pictures, not hundreds.
    EXPECT_LT(clock.elapsed(), 60000);
    // At least once for each megabyte read; never two seconds without an answer (it takes a few
    // milliseconds, and the two pictures decoded are decoded aside).
    EXPECT_GE(turns, int(RichTextBox::MaxFileSize / RtfReader::PauseBytes) - 1);
    EXPECT_LT(longestWithoutAnswer, 2000);
    EXPECT_EQ(title(), QStringLiteral("Project Title: pictures.rtf"));
    EXPECT_EQ(box()->TextLength(), QStringLiteral("Pictures:").size() + 1 + 2);
    EXPECT_LE(RtfCommon::picturePixels(box()->document()), RtfCommon::MaxDocumentPixels);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane: Guide+"));
    EXPECT_EQ(Prompts::shown()[0].prompt,
              QStringLiteral("\"pictures.rtf\" opened without some of its pictures. %1 of the %2 pictures were left "
                             "out:\r\n- pictures 3 to %2: past the 48 million pixels that the pictures of one document "
                             "may hold together.\r\n\r\nThe file keeps them until the project is saved over it: "
                             "Save Project asks first.")
                  .arg(count - 2)
                  .arg(count));
}

TEST_F(GuideProjects, ASaveTakesWhatAKilledSaveLeftBesideTheProject)
{
    for (const char *name : {"Temple.rtf", "Temple.txt"}) {
        const QString path = writeFile(QStringLiteral("guides/") + QLatin1String(name), "{\\rtf1 old}");
        // A save killed before its temporary got the project's name; a file of another program.
        const QString stale = writeFile(
            QStringLiteral("guides/")
                + QFile::decodeName(FileReplace::temporaryName(name, FileReplace::Kind::New, 999999999, 2)),
            "half");
        const QString foreign = writeFile(QStringLiteral("guides/%1.Ab12Cd").arg(QLatin1String(name)), "not ours");
        open(path);
        box()->setText(QStringLiteral("new"));
        menus()->mnuSave_Click();
        EXPECT_FALSE(QFile::exists(stale)) << name;
        EXPECT_TRUE(QFile::exists(foreign)) << name;
        QFile::remove(foreign);
        EXPECT_EQ(QDir(home.file(QStringLiteral("guides"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QLatin1String(name)});
        QFile::remove(path);
    }
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideProjects, APictureLeftOutOnOpeningIsNamedAndSaveAsksBeforeTheFileLosesIt)
{
    // Three pictures, the second with an image data chunk whose length says 2 GB.
    const auto pict = [](QRgb colour, bool damage) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        if (damage)
            png.replace(png.indexOf("IDAT") - 4, 4, QByteArray::fromHex("7fffffff"));
        return "{\\pict\\pngblip " + png.toHex() + "}";
    };
    const QByteArray rtf = "{\\rtf1\\ansi One " + pict(qRgb(255, 0, 0), false) + " two " + pict(qRgb(0, 255, 0), true)
        + " three " + pict(qRgb(0, 0, 255), false) + "\\par}";
    const QString path = writeFile(QStringLiteral("guides/Temple.rtf"), rtf);
    const auto pictures = [](const QByteArray &bytes) { return bytes.count("{\\pict"); };
    open(path);
    EXPECT_EQ(box()->Text(), QStringLiteral("One  two  three "));
    EXPECT_EQ(box()->TextLength(), 18);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "Quorvane: Guide+|\"Temple.rtf\" opened without some of its pictures. 1 of the 3 pictures was "
                           "left out:\r\n- picture 2: damaged, its data cannot be read.\r\n\r\nThe file keeps it until "
                           "the project is saved over it: Save Project asks first.")});
    // The real box, owned by the editor.
    const RealMessageBox::Seen opened = RealMessageBox::answer([this, &path] { box()->setFileName(path); },
                                                               QMessageBox::Ok,
                                                               QStringLiteral("guide-opened-without-a-picture.png"));
    EXPECT_EQ(opened.owner, editor());
    EXPECT_EQ(opened.text, boxes().last().section(QLatin1Char('|'), 1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box()->setSelStart(0);
    box()->setSelText(QStringLiteral("Just "));

    // Save asks first: Cancel writes nothing and keeps the changes.
    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::Cancel);
    menus()->mnuSave_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    const Prompts::Shown question = Prompts::shown().front();
    EXPECT_EQ(question.prompt,
              QStringLiteral("\"Temple.rtf\" was opened without 1 of its 3 pictures. Saving the project over it leaves it "
                             "out of the file for good.\r\n\r\nSave: write the project over \"Temple.rtf\" all the "
                             "same.\r\nSave As: keep \"Temple.rtf\" as it is and save the project under another name."
                             "\r\nCancel: save nothing."));
    EXPECT_EQ(question.style, Prompts::YesNoCancel + Prompts::Exclamation + Prompts::DefaultButton2);
    EXPECT_EQ(question.captions, (QStringList{QStringLiteral("&Save"), QStringLiteral("Save &As..."), QStringLiteral("Cancel")}));
    EXPECT_EQ(bytes(path), rtf);
    EXPECT_TRUE(menus()->isDirty());
    // The real box: its buttons say what they do, and the editor owns it.
    RealMessageBox::Seen seen = RealMessageBox::answer([this] { menus()->mnuSave_Click(); }, QMessageBox::Cancel,
                                                       QStringLiteral("guide-save-question.png"));
    EXPECT_EQ(seen.text, QString(question.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("&Save"), QStringLiteral("Cancel"), QStringLiteral("Save &As...")}));
    EXPECT_EQ(seen.owner, editor());
    EXPECT_EQ(bytes(path), rtf);

    // Save As: the project goes to another file, and the first one keeps its three pictures.
    const QString other = home.file(QStringLiteral("guides/Temple 2.rtf"));
    Prompts::queueAnswer(Prompts::No);
    CommonDialog::queueFileName(other, 2);
    menus()->mnuSave_Click();
    EXPECT_EQ(bytes(path), rtf);
    EXPECT_EQ(pictures(bytes(other)), 2);
    EXPECT_EQ(box()->FileName(), other);
    EXPECT_EQ(title(), QStringLiteral("Project Title: Temple 2.rtf"));
    EXPECT_FALSE(menus()->isDirty());
    // That file is whole: its saves ask nothing.
    Prompts::clearShown();
    box()->setSelText(QStringLiteral("!"));
    menus()->mnuSave_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // Save, when the user lets the picture go: the file is written without it, and from then on
    // it holds what the editor holds.
    open(path);
    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::Yes);
    menus()->mnuSave_Click();
    EXPECT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(pictures(bytes(path)), 2);
    Prompts::clearShown();
    menus()->mnuSave_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideProjects, EveryDialogOfTheEditorHasItsOwnTitleAfterSaveProjectAs)
{
    // The shared dialog keeps what its last user set: after Save Project As each of the editor's
    // dialogs still shows its own title (the other sticky properties stay as the rule has them).
    const struct
    {
        const char *title;
        std::function<void()> show;
    } dialogs[] = {
        {"Open Project", [&] { menus()->mnuCOpen_Click(); }},
        {"Insert Image", [&] { menus()->mnuCInsert_Click(); }},
        {"Insert Image", [&] { menus()->mnuSmall_Insert_Click(); }},
        {"PNG Snap", [&] { menus()->mnuPNGSnap_Click(); }},
        {"Font Color", [&] { menus()->mnuColor_Click(); }},
        {"Font", [&] { menus()->mnuDialog_Click(); }},
        {"Font Color", [&] { release(11); }},
        {"Background Color", [&] { editor()->btnTools_Click(0); }},
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.title);
        newProject(QStringLiteral("text"));
        if (!menus()->mnuTransparent->isChecked())
            menus()->mnuTransparent_Click();
        saveAs(home.file(QStringLiteral("saved.rtf")), 2);
        ASSERT_EQ(CommonDialog::shown().last().title, QStringLiteral("Save Project As"));
        d.show(); // cancelled: nothing queued
        EXPECT_EQ(CommonDialog::shown().last().title, QLatin1String(d.title));
        EXPECT_EQ(CommonDialog::shown().last().filterIndex, 2) << "what is not set stays";
    }
    // Open Project after Save Project As, as the user meets it: its title, the file opens.
    saveAs(home.file(QStringLiteral("other.rtf")), 2);
    open(home.file(QStringLiteral("saved.rtf")));
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Open Project"));
    EXPECT_EQ(CommonDialog::shown().last().kind, CommonDialog::Kind::Open);
    EXPECT_EQ(title(), QStringLiteral("Project Title: saved.rtf"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}
