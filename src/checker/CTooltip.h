#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

namespace Checker {

// The window of a CTooltip: a balloon (a rounded box with a stem pointing at the place it
// explains) or a plain box, with an optional title line and title icon above the text.
class TipWindow : public QWidget
{
    Q_OBJECT
public:
    TipWindow(bool balloon, QWidget *tool);

    bool isBalloon() const { return m_balloon; }
    QString title() const { return m_title; }
    int icon() const { return m_icon; }
    QString text() const { return m_text; }
    QColor foreground() const { return m_fore; }
    QColor background() const { return m_back; }
    bool stemAbove() const { return m_stemAbove; }

    void setTitle(int icon, const QString &title);
    void setText(const QString &text);
    void setForeground(const QColor &c);
    void setBackground(const QColor &c);
    // Places the window with its stem at `anchor` (global), below it when there is room on the
    // screen, else above it; `centred` centres the box over the anchor.
    void placeAt(QPoint anchor, bool centred);

    static constexpr int Stem = 10;    // height of the balloon's stem
    static constexpr int Padding = 7;  // inside the box
    static constexpr int MaxTextWidth = 360;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void relayout();
    QRect boxRect() const;
    QImage iconImage() const;

    bool m_balloon;
    QString m_title;
    int m_icon = 0;
    QString m_text;
    QColor m_fore, m_back, m_edge;
    bool m_stemAbove = true; // the stem on top: the box hangs below its anchor
    int m_stemX = 16;
};

// A hover tip for one whole window (the "tool"): while the mouse rests on the tool for
// `DelayTime` ms, the tip shows for `VisibleTime` ms, near the mouse or, with `Centered`, centred
// below the tool. It hides when the mouse leaves the tool, a button is pressed or a key is
// struck; after it has timed out it shows again only once the mouse has left and come back.
//
// `Style` 1 makes a balloon; `Icon` 0 none, 1 information, 2 warning, 3 error. `ForeColor` and
// `BackColor` are colour numbers; 0 keeps the program's tip colours. `Style`, `Centered`,
// `VisibleTime` and `DelayTime` take effect at the next Create; the others at once.
class CTooltip : public QObject
{
    Q_OBJECT
public:
    explicit CTooltip(QObject *parent = nullptr);
    ~CTooltip() override;

    int Style() const { return m_style; }
    void setStyle(int v) { m_style = v; }
    bool Centered() const { return m_centered; }
    void setCentered(bool v) { m_centered = v; }
    int Icon() const { return m_icon; }
    void setIcon(int v);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 v);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 v);
    QString Title() const { return m_title; }
    void setTitle(const QString &v);
    QString TipText() const { return m_tipText; }
    void setTipText(const QString &v);
    int VisibleTime() const { return m_visibleTime; }
    void setVisibleTime(int v) { m_visibleTime = v; }
    int DelayTime() const { return m_delayTime; }
    void setDelayTime(int v) { m_delayTime = v; }

    // Makes a new tip window for `ParentHwnd`, replacing any earlier one. When the mouse is on
    // the tool already, the delay starts at once.
    void Create(QWidget *ParentHwnd);
    // Removes the tip window, if any.
    void Destroy();

    // The tip window (nullptr before Create and after Destroy) and the tool it explains.
    TipWindow *window() const { return m_window; }
    QWidget *tool() const { return m_tool; }

    // The two timers' handlers (tests call them rather than wait).
    void showTip();
    void hideTip();

    // The tip's colours when none is set.
    static QColor defaultForeground();
    static QColor defaultBackground();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restartDelay();
    QPoint anchor() const;
    void applyTitle();

    int m_style = 0;
    bool m_centered = false;
    int m_icon = 0;
    quint32 m_foreColor = 0;
    quint32 m_backColor = 0;
    QString m_title;
    QString m_tipText;
    int m_visibleTime = 5000;
    int m_delayTime = 100;

    QPointer<TipWindow> m_window;
    QPointer<QWidget> m_tool;
    QTimer *m_delay = nullptr;
    QTimer *m_autoPop = nullptr;
    bool m_popped = false; // timed out: wait until the mouse leaves the tool
};

} // namespace Checker
