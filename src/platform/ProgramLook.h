#pragma once

#include <QPalette>
#include <QPoint>
#include <QProxyStyle>

class QDialog;
class QWidget;

// The one look of both programs' standard widgets and dialogs, in the ArtPalette colours.
namespace ProgramLook {

// Dark body, light text, panels and the accent: for windows, message boxes and dialogs.
QPalette palette();

// Makes the program's style (check boxes and option buttons whose edge shows on the dark panels,
// the accent focus frame) and palette the application's own, so every dialog Qt makes (message,
// input, file and folder boxes) looks like the program. Both programs call it at start-up.
void install();

// Gives `dialog` the program's palette and style, and places it over `owner`'s window (else the
// active window), centred and kept on that screen.
void prepareDialog(QDialog *dialog, QWidget *owner);

// Centres the window `w` over `owner`'s window (else the active window, else the screen's work
// area), moved by `offset`, and keeps it whole on that screen.
void placeOver(QWidget *w, QWidget *owner, QPoint offset = QPoint());

} // namespace ProgramLook

// Fusion with the palette's edges: an unticked box or option shows a light rim (over 3:1 against
// the panels), a ticked one the accent with a light mark.
//
// Every label and tool tip shows its text as plain text: labels show file and folder names,
// server answers, list cells and stored values, which must never be read as markup. A label that
// means markup says so with setTextFormat(Qt::RichText) (polish leaves that alone).
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ProgramStyle();
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
