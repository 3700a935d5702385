#pragma once

#include "clsTransForm.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

// The base of every skinned window: a borderless window whose background is a picture from the
// program's resources (images/...), cut away wherever the picture is magenta, and dragged by a
// left mouse press anywhere on it that no control takes (labels and frames pass it on).
//
//   class frmOptions : public SkinnedForm {
//   public:
//       frmOptions() : SkinnedForm(QStringLiteral("images/background-large-options.bmp")) { ... }
//   };
//
// The window is sized to its design size when one is given, else to its picture. The picture
// is loaded and the window shaped on construction; a window that changes its picture or its
// size calls setSkin() or reshape(). A missing picture is no error: the window shows a plain
// body in the program's colours, unshaped, so it can never vanish.
class SkinnedForm : public QWidget
{
    Q_OBJECT
public:
    // `skinResource`: the picture, relative to the resource folders ("images/x.bmp"); empty for
    // none. `designSize`: the window's size in pixels; invalid to take the picture's size.
    explicit SkinnedForm(const QString &skinResource = QString(), QSize designSize = QSize(),
                         QWidget *parent = nullptr);

    // The picture, or a null image when it is missing.
    const QImage &skin() const { return m_skin; }
    bool hasSkin() const { return !m_skin.isNull(); }
    QString skinResource() const { return m_resource; }

    // Loads another picture (a null image or a missing file clears it), resizes the window to
    // it when there is no design size, reshapes and repaints.
    void setSkin(const QString &skinResource);
    void setSkinImage(const QImage &picture);
    // The picture the window takes when it is first shown, for a window made hidden that may
    // never be (the settings window is made at start-up); until then it has none and is unshaped.
    // Needs a design size, which the window keeps.
    void setSkinWhenShown(const QString &skinResource);

    // Sets the design size (invalid: follow the picture) and reshapes.
    void setDesignSize(QSize size);

    // Cuts the window to its picture again (after a size or picture change).
    void reshape();

    // The window's shaper, as the design keeps one per window.
    clsTransForm TransForm;

    // The size a window takes without picture and design size.
    static constexpr QSize FallbackSize = QSize(320, 240);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applySize();

    QString m_resource;
    QString m_skinWhenShown;
    QSize m_designSize;
    QImage m_skin;
    bool m_prepared = false;
};
