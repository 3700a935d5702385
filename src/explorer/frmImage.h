#pragma once

#include <QWidget>

class QLabel;

// The picture window: a borderless window the size of the PSP's screen (480 x 272) that shows
// pictures as the PSP's home screen does: a background (Image1, at its picture's own size),
// an icon at the left (Image2, scaled into its box) and an information picture at the right
// (Image3, scaled). Image2 and Image3 start hidden.
//
// Callers set the layers' pictures (PngImageLoad or setPixmap), make Image2 and Image3 visible
// when they use them, and show the window; it always takes the size of Image1's picture.
// A click anywhere on it or any key closes (unloads) it. It opens centred on the screen; a
// second picture later keeps its top-left corner.
class frmImage : public QWidget
{
    Q_OBJECT
public:
    frmImage();

    static constexpr QSize DesignSize = QSize(480, 272);

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Image3 = nullptr;

public slots:
    // Sizes Image1 to its picture and the window to Image1 (the design's Resize).
    void fitToPicture();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void closeWindow();
    bool m_placed = false;
};
