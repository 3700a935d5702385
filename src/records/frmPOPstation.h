#pragma once

#include "SkinnedForm.h"

#include <QList>
#include <QString>

class ButtonEx;
class FileListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class frmPOPstationMnu;
class ucUpDownBox;

// The PS1 conversion wizard: the front end of popstation (PS1 disc image -> PSP EBOOT.PBP) and
// docmaker (PNG pages -> DOCUMENT.DAT), and the steps that build one game folder inside the
// POPstation work folder (the settings' "Pop Dir", lblPopFolder) and copy it to the PSP.
//
// A skinned window of 237 x 192 px with three pages in one place, one shown at a time, and
// lblCaption naming it: Frame1 "POPstation v2", Frame2 "DocMaker v1", Frame3 "Create Copy". The
// "&File" button pops up the wizard's menu (frmPOPstationMnu). All nineteen buttons are the one
// control array ButtonEx3 with one handler, ButtonEx3_Click(index).
//
// Created hidden at start-up (the settings loader fills txtPopstation, txtDocMaker, txtDocDir
// and File1's folder); the menu's Exit unloads it, and the next use creates it again with the
// design texts, then shows the remembered tool paths again.
//
// The window is split by concern:
//   frmPOPstation.cpp        controls, Load, pages, dragging, the game-ID fields
//   frmPOPstation_steps.cpp  ButtonEx3_Click: pickers, tool starts, folder steps, preview
class frmPOPstation : public SkinnedForm
{
    Q_OBJECT
public:
    // Design size in twips.
    static constexpr int DesignWidth = 3555;
    static constexpr int DesignHeight = 2880;
    static constexpr int Buttons = 19;

    frmPOPstation();
    ~frmPOPstation() override;

    static frmPOPstation *get();
    static frmPOPstation *existing();

    // --- controls (design names) ---
    ButtonEx *btnFile = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *lblADD = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    // Page 1.
    QLineEdit *txtPopstation = nullptr;
    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtGameID = nullptr;
    QLabel *Label1 = nullptr;
    ucUpDownBox *ucUpDnCompress = nullptr;
    QLineEdit *txtISO = nullptr;
    QLabel *Image1 = nullptr;
    // Page 2.
    QLineEdit *txtDocMaker = nullptr;
    QLineEdit *txtDocDir = nullptr;
    QLineEdit *txtSlu = nullptr;
    FileListBox *File1 = nullptr;
    // Page 3.
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;

    ButtonEx *ButtonEx3(int index) const;

    // Shows page 1, 2 or 3 (the other two hidden) with its title.
    void showPage(int page);
    // Back and Next: hides the page `from` and shows `to` with its title; a page the main menu's
    // tray command left shown stays as it is.
    void turnPage(int from, int to);
    // The page shown (0 when none or more than one, which never happens by the window's own hand).
    int currentPage() const;
    static QString pageTitle(int page);

    // Unloads the picture window of the preview when it shows.
    static void closePreview();

    // The POPstation work folder, read afresh: the settings window's lblPopFolder.
    static QString popFolder();

public slots:
    Q_INVOKABLE void Form_Load();
    void ButtonEx3_Click(int index);
    void txtGameID_Change();
    void txtSlu_Change();
    void txtGameID_Click();
    void txtTitle_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildWindow();
    void buildPage1();
    void buildPage2();
    void buildPage3();
    ButtonEx *arrayButton(QWidget *parent, int index, const QRect &twips, const QString &caption,
                          const QString &tip, bool enabled = true);
    frmPOPstationMnu *menus() const;

    // frmPOPstation_steps.cpp
    void startPopstation();
    void startDocMaker();
    void startTool(const QString &tool, const QStringList &arguments);
    // The shared dialog, titled `title` (it keeps the last title set, which may be another
    // window's), as an Open dialog with `filter`: the name chosen, empty when cancelled.
    QString pickFile(const QString &title, const QString &filter);
    // A tool picked with the dialog goes into its field and into Opt.ini's [Settings] `key`.
    void pickTool(const QString &title, const QString &filter, QLineEdit *field, const QString &key);
    void pickPageFolder();
    void createGameFolder();
    void folderStep(int index);
    void copyFinishedFolder();
    void preview();
    QString gameFolderName() const;

    QList<ButtonEx *> m_buttons;
};
