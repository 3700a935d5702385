#pragma once

// Stand-ins for the windows of other subsystems that the settings reach by name (the main
// window's transport buttons and lists, the browser's "Pop Ups" item, the guide editor's page ...),
// each with just the controls the settings touch, registered under the real window's name. A test
// registers them to see the touches; without them the touches are skipped.

#include "Forms.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "frmOptions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

namespace OptionsFixture {

// The windows created, in order.
inline QStringList &created()
{
    // A function-local static, so one list is shared by every caller and outlives each test until
    // cleared.
    static QStringList log;
    return log;
}

// The widget has no parent, so whoever the factory hands it to owns it; logging here is what makes
// created() record the order.
inline QWidget *window(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    created() << name;
    return w;
}

// The Qt parent takes ownership of the new object, and the object name is the only handle the
// settings use to reach it.
template <class T, class P>
T *child(P *parent, const QString &name)
{
    auto *c = new T(parent);
    c->setObjectName(name);
    return c;
}

inline QAction *tick(QObject *parent, const QString &name, bool on = false)
{
    auto *a = child<QAction>(parent, name);
    a->setCheckable(true);
    a->setChecked(on);
    return a;
}

inline void registerStandIns()
{
    // Registering builds nothing, so clearing here leaves created() listing only windows the
    // factories make after this call.
    created().clear();
    Forms::registerForm(QStringLiteral("frmMain"), [] {
        QWidget *w = window(QStringLiteral("frmMain"));
        // The first of the pair starts checked so the group has a selection, as a radio pair
        // normally does.
        child<QRadioButton>(w, QStringLiteral("Option1(0)"))->setChecked(true);
        child<QRadioButton>(w, QStringLiteral("Option1(1)"));
        for (const char *t : {"Text1", "Text3", "Text4"})
            child<QLineEdit>(w, QLatin1String(t));
        child<QTreeWidget>(w, QStringLiteral("ListView1"));
        // A plain QObject is enough here, since only its Path property is read.
        child<QObject>(w, QStringLiteral("Dir1"))->setProperty("Path", QStringLiteral("/srv/games"));
        return w;
    });
    Forms::registerForm(QStringLiteral("frmWeb"), [] {
        QWidget *w = window(QStringLiteral("frmWeb"));
        tick(w, QStringLiteral("mnuPopUp"), true); // ticked at design
        return w;
    });
    Forms::registerForm(QStringLiteral("frmFavDel"), [] {
        QWidget *w = window(QStringLiteral("frmFavDel"));
        child<QTreeWidget>(w, QStringLiteral("ListView1"));
        return w;
    });
    Forms::registerForm(QStringLiteral("frmGameApp"), [] {
        QWidget *w = window(QStringLiteral("frmGameApp"));
        child<QTreeWidget>(w, QStringLiteral("ListView1"));
        child<QTreeWidget>(w, QStringLiteral("ListView2"));
        return w;
    });
    Forms::registerForm(QStringLiteral("frmRecords"), [] {
        QWidget *w = window(QStringLiteral("frmRecords"));
        child<QTreeWidget>(w, QStringLiteral("ListView1"));
        return w;
    });
    Forms::registerForm(QStringLiteral("frmCiso"), [] {
        QWidget *w = window(QStringLiteral("frmCiso"));
        child<QTreeWidget>(w, QStringLiteral("lstView_CSO"));
        return w;
    });
    Forms::registerForm(QStringLiteral("frmGDIPlus"), [] {
        QWidget *w = window(QStringLiteral("frmGDIPlus"));
        auto *page = child<QLabel>(w, QStringLiteral("picDisplay(0)"));
        // The page gets a fixed size of 480 x 272 with the corner label at x 255, so any placement
        // the settings compute has known numbers.
        page->resize(480, 272);
        child<QLabel>(page, QStringLiteral("imgTop_Corner"))->move(255, 0);
        child<QLabel>(w, QStringLiteral("lblPNGCount"));
        return w;
    });
    Forms::registerForm(QStringLiteral("frmPOPstation"), [] {
        QWidget *w = window(QStringLiteral("frmPOPstation"));
        for (const char *t : {"txtPopstation", "txtDocMaker", "txtDocDir"})
            child<QLineEdit>(w, QLatin1String(t))->setText(QStringLiteral("prompt"));
        // File1 starts with an empty Path.
        child<QObject>(w, QStringLiteral("File1"))->setProperty("Path", QString());
        return w;
    });
    Forms::registerForm(QStringLiteral("frmGameAppMnu"), [] {
        // A bare QObject holds only menu items, so it skips window() and logs its name by hand.
        auto *menus = new QObject;
        created() << QStringLiteral("frmGameAppMnu");
        for (const char *t : {"mnuMediaCntrls", "mnuLargePic", "mnuSmallPic", "mnuInfo"})
            tick(menus, QLatin1String(t));
        return menus;
    });
    for (const char *holder : {"frmZUsbtray", "frmZNettray", "frmZCiso", "frmZCisoPlus"}) {
        const QString name = QLatin1String(holder);
        // The name is captured by value, so each of the four lambdas keeps its own copy after the
        // loop ends.
        Forms::registerForm(name, [name] { return window(name); });
    }
}

// A fresh registry with the settings window (and, when asked, the stand-ins), in a temporary
// program folder.
class OptionsTest : public HomeTest
{
protected:
    void SetUp() override
    {
        // Reset first so forms from an earlier test cannot answer; the shared forms, the settings
        // window among them, are then registered afresh.
        Forms::reset();
        registerSharedForms();
        created().clear();
    }
    void TearDown() override { Forms::reset(); }

    frmOptions *options() { return frmOptions::instance(); }
    template <class T>
    T *standIn(const QString &form, const QString &name)
    {
        // Looks up the named control inside the named window through the registry.
        return Forms::control<T>(form, name);
    }
};

} // namespace OptionsFixture
