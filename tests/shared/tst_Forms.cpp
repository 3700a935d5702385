#include "Forms.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

int g_loads = 0;

class LoadCounter : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE void Form_Load()
    {
        ++g_loads;
        // A Load that reaches its own window gets this one, not a second copy.
        EXPECT_EQ(Forms::get(QStringLiteral("frmTest")), this);
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblX"));
    }
};

} // namespace

TEST(Forms, CreatedOnFirstUseLoadedOnceUnloadedAndRebuilt)
{
    Forms::reset();
    g_loads = 0;
    EXPECT_EQ(Forms::get(QStringLiteral("frmTest")), nullptr); // not registered
    Forms::registerForm(QStringLiteral("frmTest"), [] { return new LoadCounter; });
    EXPECT_EQ(Forms::existing(QStringLiteral("frmTest")), nullptr);
    auto *w = Forms::get<QWidget>(QStringLiteral("FRMTEST"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Forms::get(QStringLiteral("frmTest")), w);
    EXPECT_EQ(g_loads, 1);
    EXPECT_NE(Forms::control<QLabel>(QStringLiteral("frmTest"), QStringLiteral("lblX")), nullptr);

    Forms::unload(QStringLiteral("frmTest"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTest")));
    auto *again = Forms::get<QWidget>(QStringLiteral("frmTest"));
    EXPECT_EQ(g_loads, 2);
    delete again; // deleted elsewhere counts as unloaded
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTest")));

    // Released: unloaded for Forms, alive for the caller; the next use builds a new one.
    auto *kept = Forms::get<QWidget>(QStringLiteral("frmTest"));
    QPointer<QWidget> released(qobject_cast<QWidget *>(Forms::release(QStringLiteral("FRMTEST"))));
    EXPECT_EQ(released, kept);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTest")));
    EXPECT_EQ(Forms::release(QStringLiteral("frmTest")), nullptr);
    auto *fresh = Forms::get<QWidget>(QStringLiteral("frmTest"));
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(g_loads, 4);
    Forms::reset();
    EXPECT_FALSE(released.isNull()); // Forms no longer knows it
    delete released.data();
}

TEST(Forms, ValuesForAWindowNotMadeYetWaitForItsCreationAndLoad)
{
    Forms::reset();
    g_loads = 0;
    QStringList log;
    const auto note = [&log](const char *what) {
        return [&log, what](QObject *w) {
            // Given after Load: the window's own controls are there.
            EXPECT_NE(w->findChild<QLabel *>(QStringLiteral("lblX")), nullptr);
            log << QLatin1String(what);
        };
    };
    // Nothing waits for a window this program does not have.
    Forms::whenLoaded(QStringLiteral("frmTest"), note("dropped"));
    Forms::registerForm(QStringLiteral("frmTest"), [] { return new LoadCounter; });
    Forms::whenLoaded(QStringLiteral("frmTest"), note("first"));
    Forms::whenLoaded(QStringLiteral("FRMTEST"), note("second"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmTest"))) << "waiting builds nothing";
    EXPECT_TRUE(log.isEmpty());

    auto *w = Forms::get<QWidget>(QStringLiteral("frmTest"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(log, (QStringList{"first", "second"}));
    // Loaded: at once; each value is given once.
    Forms::whenLoaded(QStringLiteral("frmTest"), note("now"));
    Forms::get(QStringLiteral("frmTest"));
    EXPECT_EQ(log, (QStringList{"first", "second", "now"}));
    // Unloaded, it waits again; unloadAll (end of the program) drops what waits.
    Forms::unload(QStringLiteral("frmTest"));
    Forms::whenLoaded(QStringLiteral("frmTest"), note("next"));
    Forms::get(QStringLiteral("frmTest"));
    EXPECT_EQ(log.last(), QStringLiteral("next"));
    Forms::unloadAll();
    Forms::whenLoaded(QStringLiteral("frmTest"), note("never"));
    Forms::unloadAll();
    Forms::get(QStringLiteral("frmTest"));
    EXPECT_FALSE(log.contains(QStringLiteral("never")));
    EXPECT_EQ(g_loads, 3);
    Forms::reset();
}

#include "tst_Forms.moc"
