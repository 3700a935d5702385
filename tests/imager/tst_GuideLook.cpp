// The guide editor as the user sees it: nothing clipped, the bars' pictures in place, and
// pictures of a page with mixed formatting and a bulleted list, locked and unlocked, saved to
// look at ($QUORVANE_SHOTS, else tests/shots in the build folder).
#include "ImagerTestSupport.h"
#include "AuditShots.h"

#include <QLabel>
#include <QPainter>

namespace {

// Pictures go to $QUORVANE_SHOTS when it is set and not empty, else to a shots folder one level
// above the program's folder. mkpath makes the folder and any missing parents, so the later save
// does not fail on a missing path; when the folder already exists it does nothing.
QString shotFolder()
{
    QString dir = qEnvironmentVariable("QUORVANE_SHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../shots");
    QDir().mkpath(dir);
    return dir;
}

class GuideLook : public ImagerTest
{
protected:
    // Pending events are processed first, so the layout and repaints queued by the test's last
    // changes reach the widget before grab renders it. A null picture is a fatal failure that ends
    // this helper only. A failed save is recorded, and the test goes on.
    void shoot(QWidget *w, const QString &name)
    {
        QApplication::processEvents();
        const QImage shot = w->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QDir(shotFolder()).filePath(name)));
    }

    // A guide page: a title, mixed formatting, a bulleted list and an indented line.
    void writePage()
    {
        // Every line writes at the caret. A setSel call before insertText sets the format the next
        // text takes, so the order of set, insert and reset gives each run its look. Colours are
        // written in the box's order, with red in the low byte: 0x0000FF reads back as red.
        RichTextBox *b = newProject();
        b->setSelAlignment(2);
        b->setSelFontSize(16);
        b->setSelBold(true);
        b->setSelColor(0x00D0FF);   // orange
        b->textCursor().insertText(QStringLiteral("Chapter 1: The Forest Temple"));
        b->textCursor().insertBlock();
        b->setSelAlignment(0);
        b->setSelFontSize(9);
        b->setSelBold(false);
        b->setSelColor(0);
        b->textCursor().insertText(QStringLiteral("Enter the temple from the "));
        b->setSelItalic(true);
        b->textCursor().insertText(QStringLiteral("north gate"));
        b->setSelItalic(false);
        b->textCursor().insertText(QStringLiteral(" and pick up the "));
        b->setSelUnderline(true);
        b->setSelColor(0xC04020);
        b->textCursor().insertText(QStringLiteral("silver key"));
        b->setSelUnderline(false);
        b->setSelColor(0);
        b->textCursor().insertText(QStringLiteral(". The old route is "));
        b->setSelStrikeThru(true);
        b->textCursor().insertText(QStringLiteral("the river"));
        b->setSelStrikeThru(false);
        b->textCursor().insertText(QStringLiteral(" closed."));
        b->textCursor().insertBlock();
        // The first click starts a list at the empty paragraph. The paragraphs that insertBlock
        // opens after it stay in the list. The second click ends the list at the fourth paragraph,
        // which then takes the indent.
        menus()->mnuBullet_Click();
        b->textCursor().insertText(QStringLiteral("Light both torches"));
        b->textCursor().insertBlock();
        b->textCursor().insertText(QStringLiteral("Push the statue east"));
        b->textCursor().insertBlock();
        b->textCursor().insertText(QStringLiteral("Open the chest: 50 gold"));
        b->textCursor().insertBlock();
        menus()->mnuBullet_Click();
        // Indent takes the settings window's Left Margin as it stands at this moment.
        menus()->mnuIndent_Click();
        b->textCursor().insertText(QStringLiteral("Tip: save before the boss."));
        editor()->UpdatePosition();
    }
};

// Every visible label and button caption fits its control.
void expectNothingClipped(QWidget *w)
{
    // Labels are measured on width and on height, the height with two pixels of slack. Hidden
    // labels, empty labels and labels that scale their content are skipped.
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->hasScaledContents())
            continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << qPrintable(l->objectName());
        EXPECT_LE(l->fontMetrics().height(), l->height() + 2) << qPrintable(l->objectName());
    }
    for (ButtonEx *b : w->findChildren<ButtonEx *>()) {
        if (!b->isVisibleTo(w) || b->Caption().isEmpty())
            continue;
        // Every ampersand is removed before measuring, and two pixels are added before the width
        // is compared.
        QString text = b->Caption();
        text.remove(QLatin1Char('&'));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(text) + 2, b->width()) << qPrintable(b->objectName());
    }
}

} // namespace

TEST_F(GuideLook, SkinBarsAndLabelsFitTheWindow)
{
    frmGDIPlus *e = editor();
    ASSERT_TRUE(e->hasSkin());
    EXPECT_EQ(e->size(), QSize(522, 320));
    // The corners are cut away, the page's place is not.
    EXPECT_EQ(e->skin().pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_NE(e->skin().pixel(24, 24) & 0xFFFFFF, 0xFF00FFu);
    // The glyph buttons carry our pictures instead of symbol-font captions.
    for (int i : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_FALSE(e->btnFile(i)->Picture().isNull()) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(e->btnTools(i)->Picture().isNull()) << i;
    // Every button has a name a screen reader says.
    for (ButtonEx *b : e->findChildren<ButtonEx *>()) {
        if (b->isVisibleTo(e)) {
            EXPECT_FALSE(b->accessibleName().isEmpty()) << qPrintable(b->objectName());
        }
    }
    newProject();
    // The labels get long texts before the check, so they are measured with wide content rather
    // than the empty project's.
    e->lblPosition->setText(QStringLiteral("Line: 40000 -  Column: 250"));
    e->lblProject->setText(QStringLiteral("Project Title: Walkthrough chapter 12.rtf"));
    e->lblPNGCount->setText(QStringLiteral("9999"));
    expectNothingClipped(e);
    shoot(e, QStringLiteral("gdiplus-empty.png"));
}

TEST_F(GuideLook, PageWithFormattingAndBulletsLockedAndUnlocked)
{
    writePage();
    frmGDIPlus *e = editor();
    // A background under transparent text.
    QImage back(480, 272, QImage::Format_RGB32);
    {
        QPainter p(&back);
        QLinearGradient g(0, 0, 0, 272);
        g.setColorAt(0, QColor(0xF6, 0xEE, 0xD8));
        g.setColorAt(1, QColor(0xD9, 0xC8, 0x9E));
        p.fillRect(back.rect(), g);
    }
    // The page picture and the transparent style are set directly, and the mark is checked by
    // hand. mnuTransparent_Click, which flips both the mark and the style, is never run here.
    e->picDisplay(0)->setPixmap(QPixmap::fromImage(back));
    e->RichTextBox1->setExStyle(RichTextBox::WS_EX_TRANSPARENT);
    menus()->mnuTransparent->setChecked(true);
    shoot(e, QStringLiteral("gdiplus-page-unlocked.png"));
    // After release(12) the box is locked, as the assertion checks, so the second picture shows
    // the locked page.
    release(12);
    ASSERT_TRUE(box()->Locked());
    shoot(e, QStringLiteral("gdiplus-page-locked.png"));
    // With the extended style cleared, the third picture shows the same page drawn without
    // transparency.
    e->RichTextBox1->setExStyle(0);
    shoot(e, QStringLiteral("gdiplus-page-opaque.png"));
}

TEST_F(GuideLook, MenusAsPoppedUp)
{
    newProject(QStringLiteral("text"));
    // Each menu pops up at the screen origin and is grabbed. It is hidden before the next one, so
    // only one menu is open in any picture.
    for (const char *name : {"mnuFile", "mnuEdit", "mnuFormat", "mnuInsert", "mnuTools", "mnuHelp", "mnuImages"}) {
        QMenu *m = menus()->menuNamed(QLatin1String(name));
        ASSERT_NE(m, nullptr) << name;
        m->popup(QPoint(0, 0));
        shoot(m, QStringLiteral("gdimenu-%1.png").arg(QLatin1String(name)));
        m->hide();
    }
}

TEST_F(GuideLook, PassesTheWindowAuditEmptyAndWithAProject)
{
    frmGDIPlus *e = editor();
    // The same shown window is audited twice: once empty, then after writePage and release(12)
    // have left a locked page.
    e->show();
    auditWindow(e, QStringLiteral("gdiplus-audit-empty"));
    writePage();
    release(12);
    auditWindow(e, QStringLiteral("gdiplus-audit-page-locked"));
    e->hide();
}
