// The window audit finds each kind of fault it counts, and passes a window without them.
#include "ButtonEx.h"
#include "WindowAudit.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A dark window as the program's: light text on the body colour.
void paintDark(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x2A, 0x36));
    p.setColor(QPalette::WindowText, QColor(0xE8, 0xEE, 0xF5));
    p.setColor(QPalette::Base, QColor(0x2A, 0x37, 0x46));
    p.setColor(QPalette::Text, QColor(0xE8, 0xEE, 0xF5));
    p.setColor(QPalette::Button, QColor(0x2A, 0x37, 0x46));
    p.setColor(QPalette::ButtonText, QColor(0xE8, 0xEE, 0xF5));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void show(QWidget &w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

} // namespace

TEST(WindowAudit, ContrastRatioFollowsWcag)
{
    EXPECT_NEAR(WindowAudit::contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(WindowAudit::contrastRatio(Qt::white, Qt::white), 1.0, 0.001);
    // The unticked box of old: #18212B on #2A3645.
    EXPECT_LT(WindowAudit::contrastRatio(QColor(0x18, 0x21, 0x2B), QColor(0x2A, 0x36, 0x45)), 1.5);
    // The palette's text on its body and panels passes with room.
    EXPECT_GT(WindowAudit::contrastRatio(QColor(0xE8, 0xEE, 0xF5), QColor(0x2A, 0x37, 0x46)), 10.0);
    EXPECT_GT(WindowAudit::contrastRatio(QColor(0xA9, 0xB7, 0xC6), QColor(0x2A, 0x37, 0x46)), 4.5);
}

TEST(WindowAudit, CleanWindowPasses)
{
    QWidget w;
    paintDark(&w);
    auto *layout = new QVBoxLayout(&w);
    auto *label = new QLabel(QStringLiteral("&Folder"));
    auto *edit = new QLineEdit;
    label->setBuddy(edit);
    auto *save = new ButtonEx;
    save->setCaption(QStringLiteral("&Save"));
    save->setForeColor(0xF5EEE8u); // #E8EEF5 as a colour number
    save->setBackColor(0x36'2A'1Fu);
    auto *group = new QGroupBox(QStringLiteral("Settings"));
    auto *inner = new QVBoxLayout(group);
    auto *minutes = new QLabel(QStringLiteral("Minutes"));
    auto *box = new ucUpDownBox;
    minutes->setBuddy(box);
    inner->addWidget(minutes);
    inner->addWidget(box);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(save);
    layout->addWidget(group);
    w.resize(300, 240);
    show(w);
    const WindowAudit audit = WindowAudit::run(&w);
    EXPECT_EQ(audit.unnamed, 0) << audit.report().toStdString();
    EXPECT_EQ(audit.unreachable, 0) << audit.report().toStdString();
    EXPECT_EQ(audit.clipped, 0) << audit.report().toStdString();
}

TEST(WindowAudit, FindsEachFault)
{
    QWidget w;
    paintDark(&w);
    w.resize(400, 300);
    // A text box in a group with nothing of its own: named by the group only.
    auto *group = new QGroupBox(QStringLiteral("Settings"), &w);
    group->setGeometry(0, 0, 200, 80);
    auto *edit = new QLineEdit(group);
    edit->setGeometry(10, 30, 100, 24);
    // A list without any name.
    auto *list = new QTreeWidget(&w);
    list->setGeometry(0, 90, 120, 80);
    list->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Compressed File Type")});
    list->header()->resizeSection(0, 60);
    list->header()->resizeSection(1, 40);
    // A picture button the keyboard cannot reach.
    auto *arrow = new ButtonEx(&w);
    arrow->setCaption(QString());
    arrow->setToolTipText(QStringLiteral("Expand"));
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setGeometry(300, 0, 16, 16);
    // Dark text on the dark body.
    auto *dim = new QLabel(QStringLiteral("Hard to read"), &w);
    QPalette dp = dim->palette();
    dp.setColor(QPalette::WindowText, QColor(0x3B, 0x4C, 0x5F));
    dim->setPalette(dp);
    dim->setGeometry(200, 200, 150, 20);
    // A caption cut by its button.
    auto *cut = new QPushButton(QStringLiteral("Edit Favourites"), &w);
    cut->setGeometry(200, 240, 30, 24);
    show(w);

    const WindowAudit audit = WindowAudit::run(&w);
    const std::string report = audit.report().toStdString();
    EXPECT_EQ(audit.unnamed, 2) << report; // the text box and the list
    EXPECT_TRUE(audit.report().contains(QStringLiteral("named only by its group \"Settings\""))) << report;
    EXPECT_EQ(audit.unreachable, 1) << report;
    EXPECT_GE(audit.contrast, 1) << report;
    EXPECT_TRUE(audit.report().contains(QStringLiteral("contrast ") + QString())) << report;
    EXPECT_GE(audit.clipped, 2) << report; // the button and the list's second column
    EXPECT_TRUE(audit.report().contains(QStringLiteral("Compressed File Type"))) << report;
    EXPECT_FALSE(audit.clean());
}
