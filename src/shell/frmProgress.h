#pragma once

#include "SkinnedForm.h"

class ButtonEx;
class QGroupBox;
class QLabel;
class QProgressBar;
class ucFirefoxWait;

// The splash at start-up and the progress window of the explorer's copies: a small skinned
// window, always on top, in the bottom-right corner of the work area.
//
// Splash: lblCheck shows "Loading" / "Please Wait!" beside the turning spinner. Copies: Frame1
// shows the source and destination (lblFrom, lblTo), the file's size and what has been copied
// (byte counts handed to setSizeFrom and setSizeTo, kept in the hidden lblSizeFrom and lblSizeTo
// and shown as size texts in lbl_SizeFrom and lbl_SizeTo), ProgressBar1, the spinner, and
// btn_Cancel, which asks the explorer to stop its copy.
class frmProgress : public SkinnedForm
{
    Q_OBJECT
public:
    frmProgress();

    static constexpr const char *SkinFile = "images/background-progress.bmp";
    // The design client area, 3750 x 1620 twips.
    static constexpr QSize DesignSize = QSize(250, 108);

    QLabel *lblCheck = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblFrom = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblTo = nullptr;
    QLabel *lbl_SizeFrom = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *lbl_SizeTo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblSizeFrom = nullptr;
    QLabel *lblSizeTo = nullptr;
    ucFirefoxWait *ucFirefoxWait1 = nullptr;
    ButtonEx *btn_Cancel = nullptr;

    // The size text shown for a byte count written in the locale's format ("1,048,576" ->
    // "1.00 MB"); "" for a text that is not a number.
    static QString sizeText(const QString &count);

public slots:
    // The byte count of the file being copied, and of what has been copied, as text in the
    // locale's format ("#,##0"): kept in lblSizeFrom / lblSizeTo, shown as size texts.
    void setSizeFrom(const QString &count);
    void setSizeTo(const QString &count);
    // Topmost, whatever "Stay Ontop" says; the shape was cut when the window was made.
    void Form_Load();
    // Asks the explorer to stop its copy.
    void btn_Cancel_Click();
};
