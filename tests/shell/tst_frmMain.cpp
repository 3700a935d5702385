/*
 * Tests the main window that ShellTest's start() creates: its designed control names and the slots
 * other windows call by name, the game list filled from Dir1, column sorting, the layout buttons
 * and the window's shape, pulling it back on screen, hiding to the tray, a drive change without a
 * medium, the stored transport choice, and how it follows the settings window. Each test builds
 * its files and folders under the test home first, then acts on the widgets directly and reads
 * back their state, the stored options and the prompts shown.
 */
#include "AppSettings.h"
#include "ButtonEx.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FileListBox.h"
#include "Forms.h"
#include "OptionButton.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modOntop.h"
#include "ProgramIcons.h"
#include "ucSlider.h"

#include <QFile>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>

namespace {

class MainWindow : public ShellTest
{
protected:
    // Texts of column c for every top-level row, in list order.
    QStringList column(frmMain *m, int c)
    {
        QStringList out;
        for (int i = 0; i < m->ListView1->topLevelItemCount(); ++i)
            out << m->ListView1->topLevelItem(i)->text(c);
        return out;
    }
};

} // namespace

TEST_F(MainWindow, ControlsCarryTheirDesignNames)
{
    // Names carry the design index in parentheses; inherits accepts subclasses of the expected
    // type.
    frmMain *m = start();
    const struct
    {
        const char *name;
        const QMetaObject *type;
    } controls[] = {
        {"ButtonEx1", &ButtonEx::staticMetaObject},  {"ButtonEx2", &ButtonEx::staticMetaObject},
        {"ButtonEx4", &ButtonEx::staticMetaObject},  {"ButtonEx6", &ButtonEx::staticMetaObject},
        {"ButtonEx7", &ButtonEx::staticMetaObject},  {"btn_Resize(0)", &ButtonEx::staticMetaObject},
        {"btn_Resize(3)", &ButtonEx::staticMetaObject}, {"Option1(0)", &QRadioButton::staticMetaObject},
        {"Option1(1)", &QRadioButton::staticMetaObject}, {"Drive1", &DriveListBox::staticMetaObject},
        {"Dir1", &DirListBox::staticMetaObject},     {"File1", &FileListBox::staticMetaObject},
        {"ListView1", &QTreeWidget::staticMetaObject}, {"Text1", &QLineEdit::staticMetaObject},
        {"Text2", &QLineEdit::staticMetaObject},     {"Text3", &QLineEdit::staticMetaObject},
        {"Text4", &QLineEdit::staticMetaObject},     {"Text5", &QLineEdit::staticMetaObject},
        {"Text7", &QLineEdit::staticMetaObject},     {"lblReName", &QLabel::staticMetaObject},
        {"picBuffer", &QLabel::staticMetaObject},
    };
    for (const auto &c : controls) {
        QObject *o = m->findChild<QObject *>(QLatin1String(c.name));
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_TRUE(o->metaObject()->inherits(c.type)) << c.name;
    }
    EXPECT_EQ(m->ButtonEx4->Caption(), QStringLiteral("&File"));
    EXPECT_EQ(m->ButtonEx7->Caption(), QStringLiteral("&Favorites"));
    EXPECT_EQ(m->Dir1->toolTip(), QStringLiteral("SELECT THE ISO FOLDER."));
    EXPECT_EQ(m->Text7->text(), QStringLiteral("iso"));
    EXPECT_EQ(m->File1->pattern(), QLatin1String(frmMain::FilePattern));
    EXPECT_TRUE(m->Option1[0]->isChecked());
    // The file box is hidden in the window; the list view shows the files.
    EXPECT_FALSE(m->File1->isVisibleTo(m));
    EXPECT_EQ(m->size(), frmMain::DesignSize);
    // The public procedures other windows call by name.
    for (const char *slot : {"Execute()", "USBhostfs_Open(QString)", "Command4_Click()", "Dir1_Change()",
                             "Drive1_Change()", "Check_COMPFILE_Icons()", "trayMessage(int)"})
        EXPECT_GE(m->metaObject()->indexOfMethod(slot), 0) << slot;
}

TEST_F(MainWindow, ListShowsTheGameFilesOfTheFolder)
{
    frmMain *m = start();
    const QString games = folder(QStringLiteral("Games"));
    // 1536 bytes show as "1.50 KB" (1536 / 1024); the default file size shows as "4 Bytes".
    file(QStringLiteral("Games/b.iso"), QByteArray(1536, 'x'));
    file(QStringLiteral("Games/A.ISO"));
    file(QStringLiteral("Games/c.cso"));
    file(QStringLiteral("Games/notes.txt"));
    // Neither the text file nor the hidden image is listed.
    file(QStringLiteral("Games/.hidden.iso"));
    // Owner-read-only makes the attributes column read "Read-only".
    QFile::setPermissions(games + QStringLiteral("/c.cso"), QFile::ReadOwner);

    m->Dir1->setPath(games);
    // Name order ignores case (A.ISO before b.iso), while the type column keeps each extension's
    // case.
    EXPECT_EQ(column(m, 0), (QStringList{"A.ISO", "b.iso", "c.cso"}));
    EXPECT_EQ(column(m, 1), (QStringList{"4 Bytes", "1.50 KB", "4 Bytes"}));
    EXPECT_EQ(column(m, 2), (QStringList{"ISO", "iso", "cso"}));
    EXPECT_EQ(column(m, 4), (QStringList{"Normal", "Normal", "Read-only"}));
    for (const QString &date : column(m, 3))
        EXPECT_FALSE(date.isEmpty());
    EXPECT_EQ(m->ListView1->headerItem()->text(0), QStringLiteral("File Name"));
    EXPECT_EQ(m->ListView1->headerItem()->text(4), QStringLiteral("Attributes"));

    // Refreshing over and over keeps the image list to one picture per file type.
    const int pictures = m->imgIconList.count();
    for (int i = 0; i < 3; ++i)
        m->Dir1_Change();
    EXPECT_EQ(m->imgIconList.count(), pictures);
    EXPECT_LE(pictures, 1 + 3);

    // A click on a row remembers its full path for Rename.
    QTreeWidgetItem *row = m->ListView1->topLevelItem(1);
    m->ListView1->setCurrentItem(row);
    emit m->ListView1->itemClicked(row, 0);
    EXPECT_EQ(m->lblReName->text(), games + QStringLiteral("/b.iso"));

    // An empty folder empties the list.
    m->Dir1->setPath(folder(QStringLiteral("Empty")));
    EXPECT_EQ(m->ListView1->topLevelItemCount(), 0);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(MainWindow, ColumnClicksSortByTextAndFlipOnTheSameColumn)
{
    frmMain *m = start();
    const QString games = folder(QStringLiteral("Games"));
    file(QStringLiteral("Games/a.iso"), QByteArray(2000, 'x'));
    file(QStringLiteral("Games/b.cso"), QByteArray(10, 'x'));
    file(QStringLiteral("Games/c.pbp"), QByteArray(300, 'x'));
    m->Dir1->setPath(games);
    QHeaderView *header = m->ListView1->header();

    // The list comes in name order, and the name column is the sort key from the start: its
    // first click sorts it descending.
    emit header->sectionClicked(0);
    EXPECT_EQ(column(m, 0), (QStringList{"c.pbp", "b.cso", "a.iso"}));
    EXPECT_TRUE(m->sortDescending());

    // A new column starts ascending, then flips on its second click.
    emit header->sectionClicked(2); // File Type
    EXPECT_EQ(column(m, 2), (QStringList{"cso", "iso", "pbp"}));
    emit header->sectionClicked(2);
    EXPECT_EQ(column(m, 2), (QStringList{"pbp", "iso", "cso"}));
    EXPECT_TRUE(m->sortDescending());
    // Sizes sort as text: "1.95 KB" < "10 Bytes" < "300 Bytes".
    emit header->sectionClicked(1);
    EXPECT_FALSE(m->sortDescending());
    EXPECT_EQ(column(m, 1), (QStringList{"1.95 KB", "10 Bytes", "300 Bytes"}));
    // Sorting stays on for the next fill.
    file(QStringLiteral("Games/d.iso"), QByteArray(5, 'x'));
    m->Dir1_Change();
    EXPECT_EQ(column(m, 1), (QStringList{"1.95 KB", "10 Bytes", "300 Bytes", "5 Bytes"}));
}

TEST_F(MainWindow, LayoutButtonsCollapseAndNarrowTheShapedWindow)
{
    frmMain *m = start();
    // The shape must cover the whole window rect, cut away three corners and include the centre.
    auto shapeHolds = [m] {
        const QRegion mask = m->mask();
        const QRect r = m->rect();
        return !mask.isEmpty() && mask.boundingRect() == r && !mask.contains(QPoint(0, 0))
            && !mask.contains(QPoint(r.width() - 1, r.height() - 1)) && !mask.contains(QPoint(r.width() - 1, 0))
            && mask.contains(QPoint(r.width() / 2, r.height() / 2));
    };
    EXPECT_TRUE(shapeHolds());

    // Buttons 1 and 3 collapse the window to a 377 x 20 strip and move the layout buttons.
    m->btn_Resize[1]->Click();
    m->btn_Resize[3]->Click();
    EXPECT_EQ(m->size(), QSize(377, 20));
    QList<int> lefts;
    for (ButtonEx *b : m->btn_Resize)
        lefts << b->x();
    EXPECT_EQ(lefts, (QList<int>{360, 360, 367, 359}));
    EXPECT_TRUE(shapeHolds());

    // Button 2 narrows the strip to 135 wide, shifting the buttons by the same 241.
    m->btn_Resize[2]->Click();
    EXPECT_EQ(m->size(), QSize(135, 20));
    lefts.clear();
    for (ButtonEx *b : m->btn_Resize)
        lefts << b->x();
    EXPECT_EQ(lefts, (QList<int>{119, 119, 126, 118}));
    EXPECT_TRUE(shapeHolds());
    // The layout buttons stay inside the narrowed window's shape.
    for (ButtonEx *b : m->btn_Resize)
        EXPECT_TRUE(m->mask().contains(b->geometry().center())) << b->objectName().toStdString();

    // Button 0 restores the height at the narrowed width.
    m->btn_Resize[0]->Click();
    EXPECT_EQ(m->size(), QSize(135, 263));
    EXPECT_TRUE(shapeHolds());

    // Every size change applies the main window's opacity setting.
    options()->control<ucSlider>(QStringLiteral("ucSlider1(0)"))->setValue(128);
    m->btn_Resize[3]->Click();
    EXPECT_NEAR(m->windowOpacity(), 128 / 255.0, 0.01);
}

TEST_F(MainWindow, DraggedOffTheScreenComesBack)
{
    frmMain *m = start();
    const QRect s = m->screen()->geometry();
    const struct
    {
        QPoint at;
        QPoint expected;
    } cases[] = {
        {QPoint(-50, 40), QPoint(0, 40)},
        {QPoint(30, -20), QPoint(30, 0)},
        {QPoint(s.width() - 100, 40), QPoint(s.width() - m->width(), 40)},
        {QPoint(10, s.height() - 5), QPoint(10, s.height() - m->height())},
        {QPoint(20, 30), QPoint(20, 30)},
    };
    for (const auto &c : cases) {
        m->move(c.at);
        // Called directly instead of waiting for a drag to end.
        m->keepOnScreen();
        EXPECT_EQ(m->pos(), c.expected) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(MainWindow, HideOnlyFromTheNormalState)
{
    frmMain *m = start();
    ASSERT_TRUE(m->isVisible());
    // From the normal state it hides to the tray, minimised.
    m->Command4_Click();
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->windowState() & Qt::WindowMinimized);

    // Already minimised: nothing happens, not even a show.
    m->show();
    m->setWindowState(Qt::WindowMinimized);
    m->Command4_Click();
    EXPECT_TRUE(m->isVisible());
}

TEST_F(MainWindow, DriveWithoutMediumReportsAndKeepsTheFolder)
{
    const QString games = folder(QStringLiteral("Games"));
    // Two volumes: the root and a second mount the test treats as having no medium.
    DriveListBox::setVolumeSource([] {
        return QList<DriveListBox::Volume>{{QStringLiteral("/"), QString(), QStringLiteral("ext4")},
                                           {QStringLiteral("/media/me/NoDisc"), QString(), QStringLiteral("vfat")}};
    });
    frmMain *m = start();
    m->Dir1->setPath(games);
    // Selecting it reports a Device error naming the drive with a trailing slash; the drive box
    // keeps the selection, the folder stays.
    m->Drive1->setCurrentIndex(1);
    EXPECT_TRUE(errorShown(QStringLiteral("Device"), QStringLiteral("Drive: /media/me/NoDisc/")));
    EXPECT_EQ(m->Drive1->drive(), QStringLiteral("/media/me/NoDisc"));
    EXPECT_EQ(m->Dir1->path(), games);

    Prompts::clearShown();
    // Back to the root: the folder follows, with no prompt.
    m->Drive1->setCurrentIndex(0);
    EXPECT_EQ(m->Dir1->path(), QStringLiteral("/"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(MainWindow, TransportChoiceIsStoredAndRemovesTheHostIcons)
{
    frmMain *m = start();
    // The USB host icon is put up first so its removal can be seen.
    USBHostfs_Icon(QIcon(), QStringLiteral("USBHostfs /x"));
    ASSERT_TRUE(TrayIcons::global().isShown(TrayInstance::UsbHost));

    // Choosing the network stores both flags as "False" and "True" text and removes the USB host
    // icon.
    m->Option1[1]->click();
    EXPECT_FALSE(m->Option1[0]->isChecked());
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("USB Stream")), QStringLiteral("False"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("NET Stream")), QStringLiteral("True"));
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::UsbHost));

    // A click on the selected option leaves it selected.
    m->Option1[1]->click();
    EXPECT_TRUE(m->Option1[1]->isChecked());
    // Code may clear both, as the settings loader does with two stored "False".
    m->Option1[1]->setChecked(false);
    EXPECT_FALSE(m->Option1[0]->isChecked() || m->Option1[1]->isChecked());
    // Checking the USB option stores the flags the other way.
    m->Option1[0]->setChecked(true);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("USB Stream")), QStringLiteral("True"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("NET Stream")), QStringLiteral("False"));
}

TEST_F(MainWindow, FollowsStayOnTopTheIconChoiceAndItsOpacity)
{
    frmMain *m = start();
    frmOptions *f = options();
    // A second topmost window checks that Check4 acts only on the main window.
    QWidget other;
    other.show();
    PutON(&other);
    // "Stay Ontop" acts on this window at once, and only on it.
    f->Check4->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(IsOnTop(m));
    EXPECT_TRUE(IsOnTop(&other));
    f->Check4->setCheckState(Qt::Checked);
    EXPECT_TRUE(IsOnTop(m));

    // The program icon follows the choice: the personal one with its file, then the default.
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    const QString mine = home.file(QStringLiteral("mine.png"));
    ASSERT_TRUE(blue.save(mine));
    AppSettings::setText(AppSettings::Field::lblIconPath, mine);
    ProgramIcons::setPicture(1, blue);
    const auto colour = [m] { return m->windowIcon().pixmap(8, 8).toImage().pixelColor(1, 1); };
    // The personal choice shows the blue icon; the tray tip keeps the program name.
    f->Option1[1]->setChecked(true);
    EXPECT_EQ(colour(), QColor(Qt::blue));
    EXPECT_EQ(TrayIcons::global().record(TrayInstance::Main).tip, QStringLiteral("Quorvane"));
    // The default choice is not the blue picture.
    f->Option1[0]->setChecked(true);
    EXPECT_NE(colour(), QColor(Qt::blue));

    // Its opacity while it shows.
    m->show();
    // 100 on the 0 to 255 slider gives about 0.39 while the window shows.
    f->ucSlider1[0]->setValue(100);
    EXPECT_NEAR(m->windowOpacity(), 100 / 255.0, 0.01);
}
