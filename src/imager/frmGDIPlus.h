#pragma once

#include "SkinnedForm.h"

#include <QLabel>
#include <QList>

#include <cstdint>

class ButtonEx;
class QScrollBar;
class QTimer;
class RichTextBox;
class frmGDIMenu;

// The guide page: a picture box whose back colour and picture are the page's background, drawn
// from the top-left corner. It holds the overlay picture and the text box.
class PagePicture : public QLabel
{
    Q_OBJECT
public:
    explicit PagePicture(QWidget *parent = nullptr);

    // The back colour as a colour number (system colours allowed).
    std::uint32_t BackColor() const { return m_backColor; }
    void setBackColor(std::uint32_t color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::uint32_t m_backColor;
};

// The guide page editor: one 480 x 272 page of rich text over a background colour, a background
// picture and an overlay picture, with a project title, a PNG counter, an outer scroll bar for
// the text and the caret's line and column. Two button bars pop up the menus of frmGDIMenu,
// which holds the commands.
//
// The window is split by concern:
//   frmGDIPlus.cpp          Load, the button bars' actions, keys, selection mirror, scroll bar
//   frmGDIPlus_layout.cpp   the controls at their design places and their look
// Every control carries its design name as objectName ("picDisplay(0)", "btnFile(12)" ...).
class frmGDIPlus : public SkinnedForm
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 522;
    static constexpr int DesignHeight = 320;
    static constexpr int PageWidth = 480;
    static constexpr int PageHeight = 272;

    frmGDIPlus();
    ~frmGDIPlus() override;

    static frmGDIPlus *get();
    static frmGDIPlus *existing();

    // --- controls ---
    PagePicture *picDisplay(int index) const { return index == 0 || index == 1 ? m_pic[index] : nullptr; }
    ButtonEx *btnFile(int index) const { return m_btnFile.value(index); }
    ButtonEx *btnTools(int index) const { return m_btnTools.value(index); }
    RichTextBox *RichTextBox1 = nullptr;
    QLabel *imgTop_Corner = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *lblPosition = nullptr;
    QLabel *lblProject = nullptr;
    QLabel *lblPNGCount = nullptr;

    // --- state ---
    bool scrollBarActive = false;
    int lastScrollValue = 0;

    // --- public operations ---
    // Copies the page into the capture buffer picDisplay(1).
    void PicCapture();
    // The outer scroll bar's range from the text's line count, at the top / where it stands.
    void SetUpRTB1();
    void SetUpRTB2();
    // The caret's line and column in lblPosition, the scroll bar on the caret's line.
    void UpdatePosition();
    // The lock button's look from the text box's read-only flag.
    void UpdateLockLook();
    // The message of the features that paint under the text.
    static void TransparencyMessage();
    // Shows the page, the text box and the scroll bar and enables the text box (New and Open).
    void ShowProject();
    // Gives the text box the keyboard focus when it is shown.
    void FocusText();

public slots:
    Q_INVOKABLE void Form_Load();

    void btnFile_MouseDown(int index, int button, int shift, float x, float y);
    void btnFile_MouseUp(int index, int button, int shift, float x, float y);
    void btnTools_Click(int index);
    void btnTools_MouseUp(int index, int button, int shift, float x, float y);
    void RichTextBox1_Change();
    void RichTextBox1_KeyDown(int &keyCode, int shift);
    void RichTextBox1_KeyUp(int keyCode, int shift);
    void RichTextBox1_MouseDown(int button, int shift, int x, int y);
    void RichTextBox1_MouseUp(int button, int shift, int x, int y);
    void RichTextBox1_SelChange();
    void VScroll1_Change();
    void VScroll1_Scroll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Closing the editor (the shell's Guide+ toggle closes it before unloading it) asks about
    // unsaved text as Exit does; the answer Cancel keeps it open.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // While one lives, menus pop up under `button` with their first item active (keyboard use).
    struct PopupUnder
    {
        PopupUnder(frmGDIPlus *w, QWidget *button) : m_w(w) { w->m_popupUnder = button; }
        ~PopupUnder() { m_w->m_popupUnder = nullptr; }
        frmGDIPlus *m_w;
    };

    void buildControls();
    void buildTopBar();
    void buildLeftColumn();
    void applyOpacity();
    // The settings the page follows while it lives: the PNG counter, the overlay's corner, a
    // default background picked in the settings window, and its opacity.
    void followSettings();
    frmGDIMenu *menus() const;
    void popup(const char *menuName);

    PagePicture *m_pic[2] = {nullptr, nullptr};
    QList<ButtonEx *> m_btnFile;
    QList<ButtonEx *> m_btnTools;
    QWidget *m_popupUnder = nullptr;
};
