#pragma once

#include "PngRenumbering.h"
#include "SkinnedForm.h"

#include <QList>
#include <QString>

#include <array>

class ButtonEx;
class OptionButton;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class ucUpDownBox;

// The page renumbering window: the user lists a folder of numbered page pictures ("Path"), the
// list shows each file's new name ("Name TO"), its old name ("Name OF") and its folder, every
// numbered file checked; "ALL" and "NONE" check and uncheck every row; "Start" renames the files
// of the checked rows, from the highest number down ("Forward", for a positive offset) or from
// the lowest up ("Reverse", for a negative one).
//
// A run is checked whole before the first rename and refused, with nothing renamed, when a file
// would take a name that another file holds at that moment, a number would fall below 0, a
// checked file is not numbered, or a file has gone. The offset is read when the folder is
// listed, the order when a run starts. After a complete run "Start" stays disabled until the
// folder is listed again; after a refused or failed run it works again.
//
// The guide editor's "PNG Renamer" shows the window and, clicked again, destroys it.
class frmPNG_ReNamer : public SkinnedForm
{
    Q_OBJECT
public:
    explicit frmPNG_ReNamer(QWidget *parent = nullptr);
    ~frmPNG_ReNamer() override;

    static constexpr int kWidthTwips = 5490;
    static constexpr int kHeightTwips = 3855;

    Q_INVOKABLE void Form_Load();

    // Asks for a folder ("Select Folder") and lists it.
    void cmdb_Path_Click();
    // Lists `folder` with the offset of ucCounter; false (after the error box) when it cannot be
    // read, the list then stays as it was.
    bool listFolder(const QString &folder);
    void ButtonEx1_Click();   // ALL
    void ButtonEx2_Click();   // NONE
    void cmdb_Start_Click();

    // The folder of the last listing.
    QString chosenFolder() const { return m_folder; }
    // The listed rows, in list order (their check marks are the list's).
    const QList<PngRenumbering::Row> &rows() const { return m_rows; }

    // --- controls (design names) ---
    std::array<OptionButton *, 2> opt_UpDown{}; // 0 "Forward", 1 "Reverse"
    ucUpDownBox *ucCounter = nullptr;
    ButtonEx *cmdb_Path = nullptr;
    ButtonEx *ButtonEx1 = nullptr;
    ButtonEx *ButtonEx2 = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblCheck_count = nullptr;
    ButtonEx *cmdb_Start = nullptr;
    QTreeWidget *lstView_ReNamer = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // The title of the window's message boxes.
    static QString messageTitle();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    QList<bool> checkMarks() const;
    void setAllChecked(bool on);
    void endRun(bool finished);
    void refuse(const PngRenumbering::Problem &problem);

    QList<PngRenumbering::Row> m_rows;
    QString m_folder;
};
