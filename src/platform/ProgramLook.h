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

// Gives `dialog` the program's palette and style and an owner: `owner`'s window, else the window
// in use (windowInUse). A dialog made without a parent gets that window as its native owner
// (transient parent), so the window manager keeps it above it; when a shown window of ours stays
// on top, the dialog does too, so no window manager (nor none) puts it behind a window its
// modality blocks. It is placed over the owner, centred, its frame kept inside the work area,
// unless `place` is false: a dialog that takes its size only as it shows places itself then
// (placeOver from its showEvent), so that it is moved once before it is on the screen.
void prepareDialog(QDialog *dialog, QWidget *owner, bool place = true);

// Centres the window `w` over `owner`'s window (else the active window, else the screen's work
// area), moved by `offset`, and keeps it, frame included, inside that screen's work area.
void placeOver(QWidget *w, QWidget *owner, QPoint offset = QPoint());

// The window the user works in: the active modal dialog, else the active window, else the window
// of ours that was active last and still shows, else a shown window of ours that stays on top;
// nullptr when none of ours shows.
QWidget *windowInUse();
// Whether a shown window of ours stays on top of the others.
bool anyShownStaysOnTop();

// The size `w` takes on the screen with its frame: the real one once the window manager has
// framed it, else the frame last seen around a window of ours (a borderless window has none).
QSize frameSizeOf(const QWidget *w);
// Keeps `w`, frame included, inside the work area of its screen: now, and again when it is next
// shown and the window manager has put its frame around it (known only then), for a few seconds.
void keepInWorkArea(QWidget *w);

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
