// The popup menus and the favourites editor as drawn: no caption cut short. With
// QUORVANE_SHOT_DIR set, each is also saved there as a PNG to look at.
#include "MenuFixture.h"

#include "ButtonEx.h"
#include "Forms.h"
#include "SettingsStore.h"
#include "frmFavDel.h"
#include "frmMenu.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

namespace {

// A picture is written only when QUORVANE_SHOT_DIR is set. Ordinary runs leave no files.
void save(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUORVANE_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST_F(MenuTest, PopupMenusShowEveryCaptionWhole)
{
    // A favourite is configured so that mnuTFavs has a captioned entry, and an existing ciso file
    // lets Ciso_Load enable its entries.
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("1"), QStringLiteral("PSP Game Library"));
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("1"), QStringLiteral("/srv/games"));
    label("lblCiso")->setText(home.write(QStringLiteral("ciso"), "x"));
    menus()->Ciso_Load();
    for (const char *name : {"mnuTray", "mnuTHelp", "mnuTTools", "traySearch", "mnuUsbNet", "mnuTFavs",
                             "mnuSystrayUSB", "mnuSystrayNET", "mnuMain", "mnuMView", "mnuMTools", "flstMenu"}) {
        QMenu *m = menu(name);
        // The menu is popped up so that actionGeometry gives its laid-out item sizes.
        m->popup(QPoint(20, 20));
        ASSERT_TRUE(m->isVisible()) << name;
        for (QAction *a : m->actions()) {
            // Hidden items and separators are skipped, since neither draws a caption.
            if (!a->isVisible() || a->isSeparator())
                continue;
            const QRect r = m->actionGeometry(a);
            // '&' only marks a shortcut letter and is not drawn, so it is removed before
            // measuring. Each item must be at least 29 pixels wider than its caption and at least
            // one line of the font tall.
            const int text = m->fontMetrics().horizontalAdvance(QString(a->text()).remove(QLatin1Char('&')));
            EXPECT_GE(r.width(), text + 13 + 16) << name << " / " << a->objectName().toStdString();
            EXPECT_GE(r.height(), m->fontMetrics().height()) << a->objectName().toStdString();
        }
        save(m, QLatin1String(name));
        m->hide();
    }
}

TEST_F(MenuTest, FavouritesEditorFitsItsButtonsAndRows)
{
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("1"), QStringLiteral("Games"));
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("1"), QStringLiteral("/home/me/PSP/Games"));
    // Favourite 2 is "EMPTY" with no link and sits between two set favourites.
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("2"), QStringLiteral("EMPTY"));
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("3"), QStringLiteral("ISO"));
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("3"), QStringLiteral("/media/me/disk/ISO"));
    // No list colours set: the editor's own.
    label("lblLv_BackColor")->clear();
    label("lblLv_Color")->clear();
    action("mnuTFavEdit")->trigger();
    auto *editor = Forms::existing<frmFavDel>(QStringLiteral("frmFavDel"));
    ASSERT_NE(editor, nullptr);
    for (ButtonEx *b : editor->btnCommand) {
        // '&' is removed from the caption before measuring because it is not drawn.
        const int text = QFontMetrics(b->font()).horizontalAdvance(QString(b->Caption()).remove(QLatin1Char('&'))); // "&" is not drawn
        // Each button must be at least 4 pixels wider than its caption and lie wholly inside the
        // editor.
        EXPECT_LE(text + 4, b->width()) << b->Caption().toStdString();
        EXPECT_TRUE(editor->rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    EXPECT_TRUE(editor->rect().contains(editor->ListView1->geometry()));
    const QTreeWidget *list = editor->ListView1;
    // The first column is at least as wide as its header's size hint.
    EXPECT_GE(list->columnWidth(0), list->header()->sectionSizeHint(0)) << "the header shows whole";
    save(editor, QStringLiteral("frmFavDel"));
}
