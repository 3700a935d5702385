/*
 * Tests TrayIcons, which keeps one record for each TrayInstance and shows it through a
 * QSystemTrayIcon, along with the free procedures that drive TrayIcons::global(). setOwner
 * supplies a window getter and a message sink. add fills the record and shows the icon, modify
 * changes both, remove hides the icon, and clicks on a shown icon reach the owner and the
 * mouseMessage signal. The record and the shown icon can differ: a refused second add, or a change
 * while the icon is hidden, updates only the record.
 */
#include "TrayIcons.h"
#include "TestSupport.h"

#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

QIcon solid(Qt::GlobalColor colour)
{
    // A 16x16 pixmap filled with one colour gives a non-null icon whose colour can differ from
    // test to test.
    QPixmap pm(16, 16);
    pm.fill(colour);
    return QIcon(pm);
}

// An owner window that records the messages it receives.
struct Owner
{
    // The window is held in a unique_ptr so a test can reset it and check that a click meant for a
    // window that is gone is not delivered.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QList<int> messages;
    TrayOwner hooks()
    {
        // The window getter reads window when it is called, so after a reset it returns null. The
        // sink appends each message number. Both lambdas capture this, so the Owner must outlive
        // the tray's use of them.
        return {[this] { return window.get(); }, [this](int m) { messages.append(m); }};
    }
};

} // namespace

TEST(TrayIcons, AddModifyRemoveKeepRecordsAndRefusals)
{
    TrayIcons tray;
    Owner owner;
    tray.setOwner(TrayInstance::Main, owner.hooks());

    tray.add(TrayInstance::Main, solid(Qt::red), QStringLiteral("Quorvane"));
    // record returns a reference held by the tray, so r shows the later changes to the tip without
    // being fetched again.
    const TrayIconRecord &r = tray.record(TrayInstance::Main);
    EXPECT_EQ(r.size, 88u);
    EXPECT_EQ(r.owner, owner.window.get());
    EXPECT_EQ(r.id, 1u);
    EXPECT_EQ(r.flags, 7u);
    EXPECT_EQ(r.callbackMessage, 512u);
    EXPECT_TRUE(tray.isShown(TrayInstance::Main));
    EXPECT_EQ(tray.shownTip(TrayInstance::Main), QStringLiteral("Quorvane"));

    // A second add is refused: the record changes, the shown icon keeps its tip.
    tray.add(TrayInstance::Main, solid(Qt::red), QStringLiteral("Quorvane: /games"));
    EXPECT_EQ(r.tip, QStringLiteral("Quorvane: /games"));
    EXPECT_EQ(tray.shownTip(TrayInstance::Main), QStringLiteral("Quorvane"));

    // modify on a shown icon updates the shown tip as well as the record.
    tray.modify(TrayInstance::Main, solid(Qt::blue), QStringLiteral("Quorvane: /games"));
    EXPECT_EQ(tray.shownTip(TrayInstance::Main), QStringLiteral("Quorvane: /games"));

    tray.remove(TrayInstance::Main);
    EXPECT_FALSE(tray.isShown(TrayInstance::Main));
    EXPECT_FALSE(tray.systemTrayIcon(TrayInstance::Main)->isVisible());
    tray.remove(TrayInstance::Main); // nothing the second time
    // A change while not shown changes the record only.
    tray.modify(TrayInstance::Main, solid(Qt::blue), QStringLiteral("later"));
    EXPECT_FALSE(tray.isShown(TrayInstance::Main));
    EXPECT_EQ(r.tip, QStringLiteral("later"));
}

TEST(TrayIcons, RemovingANeverAddedIconDoesNothing)
{
    TrayIcons tray;
    tray.remove(TrayInstance::Ciso);
    // The record of an instance that was never added stays at size 0, with no owner and id 1, and
    // no QSystemTrayIcon exists for it.
    const TrayIconRecord &r = tray.record(TrayInstance::Ciso);
    EXPECT_EQ(r.size, 0u);
    EXPECT_FALSE(r.hasOwner);
    EXPECT_EQ(r.id, 1u);
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));
    EXPECT_EQ(tray.systemTrayIcon(TrayInstance::Ciso), nullptr);
}

TEST(TrayIcons, CompressorIconsAreIndependent)
{
    TrayIcons tray;
    Owner ciso, plus;
    tray.setOwner(TrayInstance::Ciso, ciso.hooks());
    tray.setOwner(TrayInstance::CisoPlus, plus.hooks());
    tray.add(TrayInstance::Ciso, QIcon(), QStringLiteral("Ciso - Running Process"));
    tray.add(TrayInstance::CisoPlus, QIcon(), QStringLiteral("CisoPlus - Running Process"));
    // Each compressor instance keeps its own owner window, so removing one icon leaves the other
    // shown.
    EXPECT_NE(tray.record(TrayInstance::Ciso).owner, tray.record(TrayInstance::CisoPlus).owner);
    // A null picture falls back to the program's own tray picture.
    EXPECT_FALSE(tray.record(TrayInstance::Ciso).icon.isNull());

    tray.remove(TrayInstance::Ciso);
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));
    EXPECT_TRUE(tray.isShown(TrayInstance::CisoPlus));
}

TEST(TrayIcons, TipShowsAtMost63Characters)
{
    TrayIcons tray;
    // A tip of exactly 63 characters shows in full. A 68-character tip given to modify is cut to
    // its first 63.
    const QString tip63(63, QLatin1Char('a'));
    tray.add(TrayInstance::UsbHost, QIcon(), tip63);
    EXPECT_EQ(tray.shownTip(TrayInstance::UsbHost), tip63);
    tray.modify(TrayInstance::UsbHost, QIcon(), tip63 + QStringLiteral("bcdef"));
    EXPECT_EQ(tray.shownTip(TrayInstance::UsbHost), tip63);
}

TEST(TrayIcons, ClicksReachTheOwnerAsButtonUpMessages)
{
    TrayIcons tray;
    Owner owner;
    tray.setOwner(TrayInstance::NetHost, owner.hooks());
    QList<int> signalled;
    // The signal carries the instance that was clicked and the same message number that the owner
    // receives.
    QObject::connect(&tray, &TrayIcons::mouseMessage, [&](TrayInstance i, int m) {
        EXPECT_EQ(i, TrayInstance::NetHost);
        signalled.append(m);
    });

    tray.add(TrayInstance::NetHost, QIcon(), QStringLiteral("NETHostfs /games"));
    QSystemTrayIcon *icon = tray.systemTrayIcon(TrayInstance::NetHost);
    // The four activation reasons arrive in order as 514, 517, 515 and 520, both at the owner and
    // through the signal.
    emit icon->activated(QSystemTrayIcon::Trigger);
    emit icon->activated(QSystemTrayIcon::Context);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    emit icon->activated(QSystemTrayIcon::MiddleClick);
    const QList<int> expected{514, 517, 515, 520};
    EXPECT_EQ(owner.messages, expected);
    EXPECT_EQ(signalled, expected);

    // Once removed, a late click goes nowhere; an owner window that is gone gets nothing.
    tray.remove(TrayInstance::NetHost);
    // After remove, a click reaches neither the owner nor the signal. After the icon is added
    // again with the owner's window reset, the owner gets nothing but the signal still fires, so
    // signalled grows to 5 while messages stays at 4.
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(owner.messages.size(), 4);
    tray.add(TrayInstance::NetHost, QIcon(), QStringLiteral("NETHostfs /games"));
    owner.window.reset();
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(owner.messages.size(), 4);
    EXPECT_EQ(signalled.size(), 5);
}

TEST(TrayIcons, DesignProceduresDriveTheProgramsIcons)
{
    struct Row
    {
        TrayInstance instance;
        std::function<void()> add, remove;
    };
    const QIcon icon = solid(Qt::green);
    const QString tip = QStringLiteral("tip");
    // Each row pairs an instance with the procedure that adds its icon and the one that removes
    // it. All of these procedures act on TrayIcons::global().
    const std::vector<Row> rows = {
        {TrayInstance::Main, [&] { AddTrayIcon(icon, tip); }, [] { DelTrayIcon(); }},
        {TrayInstance::UsbHost, [&] { USBHostfs_Icon(icon, tip); }, [] { DelTray1(); }},
        {TrayInstance::NetHost, [&] { NETHostfs_Icon(icon, tip); }, [] { DelTray2(); }},
        {TrayInstance::Ciso, [&] { CISO_Icon(icon, tip); }, [] { DelTray3(); }},
        {TrayInstance::CisoPlus, [&] { CISOPlus_Icon(icon, tip); }, [] { DelTray4(); }},
    };
    TrayIcons &tray = TrayIcons::global();
    for (const Row &row : rows) {
        row.add();
        EXPECT_TRUE(tray.isShown(row.instance));
        row.remove();
        EXPECT_FALSE(tray.isShown(row.instance));
    }
    AddTrayIcon(icon, QStringLiteral("Quorvane"));
    // IconTip changes the tip of Main and IconUSBTip the tip of UsbHost. IconNETTip on a NetHost
    // icon that is not shown does not make it shown.
    IconTip(icon, QStringLiteral("Quorvane: /x"));
    EXPECT_EQ(tray.shownTip(TrayInstance::Main), QStringLiteral("Quorvane: /x"));
    USBHostfs_Icon(icon, QStringLiteral("USBHostfs /x"));
    IconUSBTip(icon, QStringLiteral("Quorvane: USBHostfs /y"));
    EXPECT_EQ(tray.shownTip(TrayInstance::UsbHost), QStringLiteral("Quorvane: USBHostfs /y"));
    IconNETTip(icon, QStringLiteral("not shown"));
    EXPECT_FALSE(tray.isShown(TrayInstance::NetHost));
    // The global tray is shared by the whole process, so the icons left shown are removed before
    // the test ends.
    DelTrayIcon();
    DelTray1();
}
