/*
 * Keeps each list's background colour and picture as dynamic properties on the QTreeWidget, and
 * repaints the viewport's Base brush from them whenever either changes; the text colour goes
 * straight into the palette. apply() reads the settings record once. follow() does the same, then
 * connects to AppSettings::changed so that each later change of a look field updates the list.
 * targets() and target() map a 1-based number to a list in a window that is already loaded.
 */
#include "ListLook.h"

#include "AppSettings.h"
#include "Forms.h"
#include "WinColor.h"

#include <QBrush>
#include <QFileInfo>
#include <QTreeWidget>

namespace ListLook {

namespace {

// The stored colour and picture live under these property names; backColor() falls back to the
// palette's Base when kBack was never set.
const char *kBack = "quorvaneLvBackColor";
const char *kPicture = "quorvaneLvPicture";

// The viewport's background: the picture tiled when there is one, else the colour.
void paintBackground(QTreeWidget *list)
{
    QPalette pal = list->palette();
    const QPixmap pic = picture(list);
    // A picture, when there is one, wins over the colour; a pixmap brush tiles across the
    // viewport.
    const QBrush brush = pic.isNull() ? QBrush(backColor(list)) : QBrush(pic);
    // All three groups get the brush, so the background does not change when the list loses focus
    // or is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, QPalette::Base, brush);
    list->setPalette(pal);
    // Rows are painted on the viewport, so that is the widget that is repainted.
    list->viewport()->update();
}

} // namespace

void setBackColor(QTreeWidget *list, std::uint32_t colour)
{
    if (!list)
        return;
    // The colour is stored before painting because paintBackground() reads it back through
    // backColor().
    list->setProperty(kBack, WinColor::toQColor(colour));
    paintBackground(list);
}

void setForeColor(QTreeWidget *list, std::uint32_t colour)
{
    if (!list)
        return;
    QPalette pal = list->palette();
    const QColor c = WinColor::toQColor(colour);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Text, c);
    list->setPalette(pal);
    list->viewport()->update();
}

void setPicture(QTreeWidget *list, const QPixmap &pic)
{
    if (!list)
        return;
    // A null pixmap stores an invalid QVariant, so picture() returns null and paintBackground()
    // falls back to the colour.
    list->setProperty(kPicture, pic.isNull() ? QVariant() : QVariant::fromValue(pic));
    paintBackground(list);
}

QColor backColor(const QTreeWidget *list)
{
    if (!list)
        return QColor();
    const QVariant v = list->property(kBack);
    return v.isValid() ? v.value<QColor>() : list->palette().color(QPalette::Base);
}

QColor foreColor(const QTreeWidget *list)
{
    return list ? list->palette().color(QPalette::Text) : QColor();
}

QPixmap picture(const QTreeWidget *list)
{
    return list ? list->property(kPicture).value<QPixmap>() : QPixmap();
}

const std::pair<QString, QString> *targets()
{
    static const std::pair<QString, QString> t[kTargetCount] = {
        {QStringLiteral("frmRecords"), QStringLiteral("ListView1")},
        {QStringLiteral("frmMain"), QStringLiteral("ListView1")},
        {QStringLiteral("frmFavDel"), QStringLiteral("ListView1")},
        {QStringLiteral("frmGameApp"), QStringLiteral("ListView1")},
        {QStringLiteral("frmGameApp"), QStringLiteral("ListView2")},
        {QStringLiteral("frmCiso"), QStringLiteral("lstView_CSO")},
    };
    return t;
}

QTreeWidget *target(int n)
{
    // Numbers are 1-based: n = 1 gives t[0], the records list; 0 or 7 give nullptr.
    if (n < 1 || n > kTargetCount)
        return nullptr;
    const auto &t = targets()[n - 1];
    QObject *w = Forms::existing(t.first);
    // nullptr when the window is not loaded or has no QTreeWidget child by that name.
    return w ? w->findChild<QTreeWidget *>(t.second) : nullptr;
}

namespace {

using Field = AppSettings::Field;

void applyColour(QTreeWidget *list, const QString &text, bool background)
{
    const auto colour = AppSettings::wholeNumber(text);
    // A text that is no whole number leaves the list's current colour.
    if (!colour)
        return;
    if (background)
        setBackColor(list, std::uint32_t(*colour));
    else
        setForeColor(list, std::uint32_t(*colour));
}

// The picture of `path`; an empty path removes it, one that cannot be read changes nothing.
void applyPicture(QTreeWidget *list, const QString &path)
{
    if (path.isEmpty()) {
        setPicture(list, QPixmap());
        return;
    }
    // Loading from the path gives a null pixmap when the file cannot be read; unlike an empty
    // path, that changes nothing.
    const QPixmap picture(path);
    if (!picture.isNull())
        setPicture(list, picture);
}

} // namespace

void apply(QTreeWidget *list)
{
    if (!list)
        return;
    const AppSettings &s = AppSettings::get();
    applyColour(list, s.lblLv_BackColor, true);
    applyColour(list, s.lblLv_Color, false);
    // apply() never removes a picture: an unticked box or an empty path leaves whatever picture
    // the list already has.
    if (s.chkLvImage.ticked() && !s.lblListImage.isEmpty())
        applyPicture(list, s.lblListImage);
}

void follow(QTreeWidget *list, bool followsTick)
{
    if (!list)
        return;
    apply(list);
    // The list is the connection's context, so Qt drops the connection when the list is destroyed
    // and the captured pointer is never used after that.
    QObject::connect(&AppSettings::get(), &AppSettings::changed, list, [list, followsTick](Field field) {
        const AppSettings &s = AppSettings::get();
        switch (field) {
        case Field::lblLv_BackColor:
            applyColour(list, s.lblLv_BackColor, true);
            break;
        case Field::lblLv_Color:
            applyColour(list, s.lblLv_Color, false);
            break;
        case Field::lblListImage:
            // A new picture (the box is ticked for it first), or none after Reset.
            if (s.chkLvImage.ticked() || !followsTick || s.lblListImage.isEmpty())
                applyPicture(list, s.lblListImage);
            break;
        case Field::chkLvImage:
            if (!followsTick)
                break;
            // Ticked: the picture when its file is there; any other state removes it.
            if (!s.chkLvImage.ticked())
                setPicture(list, QPixmap());
            else if (QFileInfo(s.lblListImage).isFile())
                applyPicture(list, s.lblListImage);
            break;
        default:
            break;
        }
    });
}

} // namespace ListLook
