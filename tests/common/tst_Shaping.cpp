#include "FormDrag.h"
#include "Prompts.h"
#include "SkinnedForm.h"
#include "TestSupport.h"
#include "WinColor.h"
#include "clsTransForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cstring>

namespace {

const QRgb kKey = qRgb(255, 0, 255);
const QRgb kBody = qRgb(0x1F, 0x2A, 0x36);

// A picture from rows of text: '#' key colour, anything else body.
QImage picture(const std::vector<const char *> &rows)
{
    const int h = int(rows.size());
    const int w = int(std::strlen(rows.front()));
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, rows[y][x] == '#' ? kKey : kBody);
    return img;
}

// Every pixel of `area` is in `region` exactly when `visible` says so.
void expectRegion(const QRegion &region, QSize area, const std::function<bool(int, int)> &visible)
{
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            EXPECT_EQ(region.contains(QPoint(x, y)), visible(x, y)) << "pixel " << x << "," << y;
}

TEST(Shaping, RegionIsTheRectangleMinusTheKeyPixels)
{
    // Runs at both edges, one touching the right edge, a lone key pixel, a full key row.
    const std::vector<const char *> rows = {
        "##....##",
        "........",
        "#..#...#",
        "########",
        ".......#",
    };
    const QImage img = picture(rows);
    const QRegion region = clsTransForm::regionFor(img, kKey);
    expectRegion(region, img.size(), [&](int x, int y) { return rows[y][x] != '#'; });
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 8, 5));

    // Beyond a smaller picture the window stays visible.
    const QRegion wider = clsTransForm::regionFor(img, kKey, QSize(10, 6));
    expectRegion(wider, QSize(10, 6), [&](int x, int y) { return x >= 8 || y >= 5 || rows[y][x] != '#'; });

    // Without key pixels the whole rectangle; all key: nothing.
    EXPECT_EQ(clsTransForm::regionFor(picture({"....", "...."}), kKey), QRegion(0, 0, 4, 2));
    EXPECT_TRUE(clsTransForm::regionFor(picture({"##", "##"}), kKey).isEmpty());
}

TEST(Shaping, ShapeMeNeedsExactlyOneTarget)
{
    Prompts::reset();
    QWidget w;
    w.resize(20, 20);
    w.setMask(QRegion(0, 0, 5, 5));
    QLabel l;
    clsTransForm t;
    t.ShapeMe(WinColor::Magenta, true, &w, &l);
    t.ShapeMe(WinColor::Magenta, true, nullptr, nullptr);
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_EQ(Prompts::shown()[0].prompt,
              QStringLiteral("Must pass in the name of either a Form OR a PictureBox.  TransForm received NONE or BOTH.  Function failed."));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::OKOnly);
    EXPECT_EQ(w.mask(), QRegion(0, 0, 5, 5));
    Prompts::reset();

    // A picture box is shaped from its own picture.
    QPixmap pm = QPixmap::fromImage(picture({"#..", "..#"}));
    l.setPixmap(pm);
    l.resize(3, 2);
    t.ShapeMe(WinColor::Magenta, true, nullptr, &l);
    expectRegion(l.mask(), QSize(3, 2), [](int x, int y) { return !((x == 0 && y == 0) || (x == 2 && y == 1)); });

    // Any other window is shaped from its own drawing (its child controls left out).
    QLabel form;
    form.setPixmap(pm);
    form.resize(3, 2);
    auto *child = new QWidget(&form);
    child->setGeometry(0, 0, 1, 1);
    child->setAutoFillBackground(true);
    t.ShapeMe(WinColor::Magenta, true, &form);
    expectRegion(form.mask(), QSize(3, 2), [](int x, int y) { return !((x == 0 && y == 0) || (x == 2 && y == 1)); });
}

class SkinnedFormTest : public HomeTest
{
};

TEST_F(SkinnedFormTest, SkinSizesShapesAndPaintsTheWindow)
{
    const std::vector<const char *> rows = {
        "##......##",
        "#........#",
        "..........",
        "#........#",
        "##......##",
    };
    QDir().mkpath(home.file(QStringLiteral("images")));
    ASSERT_TRUE(picture(rows).save(home.file(QStringLiteral("images/test-skin.bmp"))));
    SkinnedForm form(QStringLiteral("images/test-skin.bmp"));
    EXPECT_TRUE(form.hasSkin());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(10, 5));
    expectRegion(form.mask(), form.size(), [&](int x, int y) { return rows[y][x] != '#'; });
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixel(5, 2), kBody);

    // A design size larger than the picture: the rest is visible body.
    form.setDesignSize(QSize(12, 6));
    EXPECT_EQ(form.size(), QSize(12, 6));
    EXPECT_TRUE(form.mask().contains(QPoint(11, 0)));
    EXPECT_FALSE(form.mask().contains(QPoint(0, 0)));
    // The window paints every pixel itself (nothing is erased before it paints): the picture
    // one to one, the body beside and below it.
    const QImage whole = form.grab().toImage();
    ASSERT_EQ(whole.size(), QSize(12, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(whole.pixel(x, y), x < 10 && y < 5 && rows[y][x] == '#' ? kKey : kBody) << x << "," << y;
}

TEST_F(SkinnedFormTest, MissingOrAllKeyPictureLeavesTheWindowWhole)
{
    SkinnedForm missing(QStringLiteral("images/not-there.bmp"), QSize(40, 30));
    EXPECT_FALSE(missing.hasSkin());
    EXPECT_EQ(missing.size(), QSize(40, 30));
    EXPECT_TRUE(missing.mask().isEmpty()); // no mask: every pixel shows
    const QImage shot = missing.grab().toImage();
    EXPECT_EQ(shot.pixel(20, 15), kBody);
    EXPECT_NE(shot.pixel(0, 0), kKey);

    SkinnedForm none;
    EXPECT_EQ(none.size(), SkinnedForm::FallbackSize);

    // A picture of nothing but the key colour would leave no window to see.
    SkinnedForm allKey;
    allKey.setSkinImage(picture({"####", "####"}));
    EXPECT_EQ(allKey.size(), QSize(4, 2));
    EXPECT_TRUE(allKey.mask().isEmpty());
}

TEST_F(SkinnedFormTest, LeftPressDragsTheWindow)
{
    SkinnedForm form(QString(), QSize(100, 80));
    form.move(200, 150);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint start = form.pos();
    const QPoint pressLocal(10, 10);
    const QPoint pressGlobal = form.mapToGlobal(pressLocal);

    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, form.mapFromGlobal(global), form.mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    };
    // A right press does not drag.
    send(QEvent::MouseButtonPress, pressGlobal, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(FormDragActive());
    send(QEvent::MouseButtonRelease, pressGlobal, Qt::RightButton, Qt::NoButton);

    // A click without a move leaves the window where it is, and nothing follows the mouse after.
    send(QEvent::MouseButtonPress, pressGlobal, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(FormDragActive());
    send(QEvent::MouseButtonRelease, pressGlobal, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(FormDragActive());
    send(QEvent::MouseMove, pressGlobal + QPoint(40, 30), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.pos(), start);

    // The offscreen platform refuses system moves: once the mouse has gone a few pixels with the
    // button down, the window follows it itself, from where the press was.
    send(QEvent::MouseButtonPress, pressGlobal, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(FormDragActive());
    send(QEvent::MouseMove, pressGlobal + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.pos(), start);
    send(QEvent::MouseMove, pressGlobal + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
    send(QEvent::MouseMove, pressGlobal + QPoint(-5, 7), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.pos(), start + QPoint(-5, 7));
    send(QEvent::MouseButtonRelease, pressGlobal + QPoint(-5, 7), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(FormDragActive());
    QApplication::processEvents();
    send(QEvent::MouseMove, pressGlobal + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form.pos(), start + QPoint(-5, 7));

    // A label on the window passes the press on: it drags too.
    auto *label = new QLabel(QStringLiteral("caption"), &form);
    label->setGeometry(0, 0, 60, 20);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(form.mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    EXPECT_TRUE(FormDragActive());
    send(QEvent::MouseButtonRelease, form.mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(FormDragActive());
}

} // namespace
