// Dialogs and consoles in the program's look, over the window that asked, at the folder in use;
// check boxes and option buttons whose edge shows.
#include "ArtPalette.h"
#include "AuditShots.h"
#include "CommonDialog.h"
#include "ProgramLook.h"
#include "Prompts.h"
#include "RealMessageBox.h"
#include "TestSupport.h"
#include "ToolConsole.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

TEST(ProgramLook, DialogsTakeThePaletteAndOpenOverTheirOwner)
{
    QWidget owner;
    owner.setGeometry(300, 200, 400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QMessageBox box(&owner);
    box.setText(QStringLiteral("Settings saved"));
    ProgramLook::prepareDialog(&box, &owner);
    EXPECT_EQ(box.palette().color(QPalette::Window), ArtPalette::body());
    EXPECT_EQ(box.palette().color(QPalette::WindowText), ArtPalette::text());
    const QPoint centre = box.geometry().center();
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);

    // An owner too near the screen's edge: the dialog stays whole on the screen.
    owner.move(owner.screen()->availableGeometry().topLeft());
    QMessageBox edge(&owner);
    edge.setText(QStringLiteral("A long message that makes the box wider than half the owner window"));
    ProgramLook::prepareDialog(&edge, &owner);
    EXPECT_TRUE(owner.screen()->availableGeometry().contains(edge.geometry()));
}

// A box asked for without an owner (from the tray, the error box) is owned by the window in use
// and, while a window of ours stays on top, stays on top too: it can never open behind a window
// its modality blocks. Without a window on top it takes no such flag.
TEST(ProgramLook, DialogsWithoutAnOwnerTakeTheWindowInUseAndStayAboveWindowsOnTop)
{
    QWidget top;
    top.setWindowFlag(Qt::WindowStaysOnTopHint);
    top.setGeometry(200, 150, 400, 300);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramLook::windowInUse() == &top; }));
    QMessageBox box;
    box.setText(QStringLiteral("Favorites Successfully Saved"));
    ProgramLook::prepareDialog(&box, nullptr);
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), top.windowHandle());
    EXPECT_EQ(box.parentWidget(), nullptr) << "the caller keeps the box's lifetime";
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_LE((box.geometry().center() - top.frameGeometry().center()).manhattanLength(), 2);

    // A window hidden while it is still the active one (the window manager has not moved the
    // focus yet: a splash at the end of the start) is not the window in use.
    QWidget gone;
    gone.setGeometry(20, 20, 100, 80);
    gone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gone));
    gone.hide();
    QApplication::setActiveWindow(&gone);
    ASSERT_EQ(QApplication::activeWindow(), &gone);
    EXPECT_EQ(ProgramLook::windowInUse(), &top);
    QMessageBox later;
    later.setText(QStringLiteral("Favorites Successfully Saved"));
    ProgramLook::prepareDialog(&later, nullptr);
    EXPECT_LE((later.geometry().center() - top.frameGeometry().center()).manhattanLength(), 2);
    QApplication::setActiveWindow(nullptr);

    top.hide();
    QMessageBox plain;
    ProgramLook::prepareDialog(&plain, nullptr);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Outside text (a file named like markup, a server's answer) shows as it is, in every label and
// tool tip of the program; a label that asks for markup keeps it.
TEST(ProgramLook, LabelsAndToolTipsShowPlainText)
{
    const QString name = QStringLiteral("<b>Not here</b> & <i>Game</i>.iso");
    QWidget window;
    auto *shown = new QLabel(name, &window);
    auto *marked = new QLabel(QStringLiteral("<b>bold</b>"), &window);
    marked->setTextFormat(Qt::RichText);
    auto *later = new QLabel(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->text(), name);
    EXPECT_EQ(marked->textFormat(), Qt::RichText);
    later->setText(QStringLiteral("<html>Not here</html>"));
    EXPECT_EQ(later->textFormat(), Qt::PlainText);

    QToolTip::showText(window.mapToGlobal(QPoint(5, 5)), name, &window);
    ASSERT_TRUE(QToolTip::isVisible());
    QLabel *tip = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            tip = qobject_cast<QLabel *>(w);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), name);
    QToolTip::hideText();
}

TEST_F(HomeTest, FolderDialogsStartAtTheFolderInUse)
{
    const QString games = home.file(QStringLiteral("Games"));
    QDir().mkpath(games);
    EXPECT_EQ(CommonDialog::folderToStart(games), games);
    // No folder given (or one that is gone): the one chosen last, else the home folder.
    CommonDialog::reset();
    CommonDialog::queueFileName(games);
    EXPECT_EQ(CommonDialog::browseForFolder(nullptr, QStringLiteral("Select Folder")), games);
    EXPECT_EQ(CommonDialog::folderToStart(QString()), games);
    EXPECT_EQ(CommonDialog::folderToStart(home.file(QStringLiteral("gone"))), games);
    CommonDialog::reset();
}

TEST_F(HomeTest, ConsoleOpensOverTheWindowInUseNotAtTheCorner)
{
    QWidget owner;
    owner.setGeometry(400, 300, 300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    const QString log = home.write(QStringLiteral("tool.log"), "compressing...\n");
    ToolConsole console(QStringLiteral("/usr/bin/ciso"), log, 4242);
    console.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    EXPECT_NE(console.pos(), QPoint(0, 0));
    EXPECT_TRUE(console.screen()->availableGeometry().adjusted(-4, -4, 4, 4).contains(console.frameGeometry()))
        << console.geometry().x() << "," << console.geometry().y() << " " << console.width() << "x" << console.height();
    EXPECT_TRUE(console.frameGeometry().contains(owner.frameGeometry().center()))
        << console.frameGeometry().x() << "," << console.frameGeometry().y() << " " << console.width() << "x" << console.height()
        << " over " << owner.frameGeometry().center().x() << "," << owner.frameGeometry().center().y();
    auditWindow(&console, QStringLiteral("console"));
}

TEST(ProgramLook, UntickedBoxesShowTheirEdgeOnThePanels)
{
    QWidget w;
    QPalette pal = ProgramLook::palette();
    pal.setColor(QPalette::Window, ArtPalette::panel());
    w.setPalette(pal);
    w.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&w);
    auto *box = new QCheckBox(QStringLiteral("Stay Ontop"));
    auto *ticked = new QCheckBox(QStringLiteral("Auto Refresh"));
    ticked->setChecked(true);
    auto *option = new QRadioButton(QStringLiteral("USB"));
    for (QWidget *c : {static_cast<QWidget *>(box), static_cast<QWidget *>(ticked), static_cast<QWidget *>(option)})
        layout->addWidget(c);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const WindowAudit audit = WindowAudit::run(&w);
    EXPECT_EQ(audit.contrast, 0) << audit.report().toStdString();
    // Under a plain Fusion style the same boxes fail: the audit would see it.
    QStyle *plain = QStyleFactory::create(QStringLiteral("Fusion"));
    for (QWidget *c : {static_cast<QWidget *>(box), static_cast<QWidget *>(option)})
        c->setStyle(plain);
    pal.setColor(QPalette::Base, ArtPalette::bodyBottom());
    w.setPalette(pal);
    EXPECT_GE(WindowAudit::run(&w).contrast, 2);
    delete plain;
}

// A box that shows a file's text never grows past the screen: it shows the start of the text and
// says that it is cut; a text that fits is shown whole.
TEST(ProgramLook, AMessageBoxLongerThanTheScreenShowsTheStartOfItsText)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("line %1 of a long list").arg(i);
    const struct
    {
        const char *what;
        QString text;
        bool cut;
    } cases[] = {
        {"short", QStringLiteral("Add contents\r\n\r\nms0:/seplugins/x.prx 1"), false},
        {"many lines", many.join(QStringLiteral("\r\n")), true},
        {"one line without a break", QString(200000, QLatin1Char('x')), true},
    };
    for (const auto &c : cases) {
        int result = 0;
        const RealMessageBox::Seen seen = RealMessageBox::answer(
            [&] { result = Prompts::MsgBox(c.text, Prompts::YesNo + Prompts::Critical, QStringLiteral("Quorvane")); },
            QMessageBox::No);
        EXPECT_EQ(result, Prompts::No);
        const QString &shown = seen.text;
        EXPECT_LE(seen.frame.height(), room.height()) << c.what;
        EXPECT_LE(seen.frame.width(), room.width()) << c.what;
        const QString normal = QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(QStringLiteral("[The text is cut here: the rest does not fit on the screen.]"))) << c.what;
            // Long runs without a space may wrap at a zero-width space.
            const QString start = shown.left(shown.lastIndexOf(QStringLiteral("\n\n["))).remove(QChar(0x200B));
            EXPECT_GT(start.size(), 20) << c.what;
            EXPECT_TRUE(normal.startsWith(start)) << c.what;
        } else {
            EXPECT_EQ(shown, normal) << c.what;
        }
    }
}
