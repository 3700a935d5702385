#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

// Audits a shown window as a keyboard user, a screen-reader user and the eye meet it. Every
// window test calls it once its window is shown and filled:
//
//     const WindowAudit audit = WindowAudit::run(window);
//     EXPECT_TRUE(audit.clean()) << audit.report();
//
// It walks every visible widget of the window and counts:
// - unnamed: focusable controls whose accessible name is empty, or is only the title of the
//   group box around them (a control inside "Settings" would be announced as "Settings"), or
//   buttons whose name does not hold the caption they show;
// - unreachable: commands (buttons of any kind, sliders, option and check boxes) that the
//   keyboard cannot reach: neither in the Tab chain nor given an access key;
// - contrast: text/background pairs under WCAG 2.1 (4.5:1 for text, 3:1 for large text and for
//   the edges of check boxes and option buttons), the background read from what is drawn;
// - clipped: captions, labels and list headers whose text is wider than the room drawn for it,
//   and the sizes and dates in lists (in columns titled with "Size" or "Date"; names, paths and
//   descriptions may be cut short).
// Disabled controls are exempt from the contrast rule, as WCAG has it.
struct WindowAudit
{
    int unnamed = 0;
    int unreachable = 0;
    int contrast = 0;
    int clipped = 0;
    // One line per finding: "<kind> <objectName>: <detail>".
    QStringList findings;

    bool clean() const { return unnamed == 0 && unreachable == 0 && contrast == 0 && clipped == 0; }
    // The counts and the findings, for a failure message or a note.
    QString report() const;

    static WindowAudit run(QWidget *window);

    // The WCAG 2.1 contrast ratio of two colours (1 to 21).
    static double contrastRatio(const QColor &a, const QColor &b);
};
