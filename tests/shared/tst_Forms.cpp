#include "Forms.h"

#include <QLabel>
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
    Forms::reset();
}

#include "tst_Forms.moc"
