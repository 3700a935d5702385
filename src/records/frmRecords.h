#pragma once

#include "RecordList.h"
#include "SharedLook.h"
#include "SkinnedForm.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

#include <optional>

class ButtonEx;
class FileListBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class frmRecordsMnu;

// The records window: the user's lists of games.
//
// On the left the panel "Game List" (Frame4) with the word search (Text1) and the record list
// files of the record folder (File1); a click opens one into the games list (ListView1), one row
// per game with its title and six cells (GameRecord's columns). Above the list the counts line
// (lblCount) and the genre, region and date editors; under it the notes box (txtNotes), shown
// when the notes button shortens the list. "&File" and "&Help" pop up the menus of
// frmRecordsMnu, which save, build and edit the list.
//
// The window is created hidden at start-up and kept; its list, editors and opened file survive
// hiding. Source files by concern: frmRecords.cpp (controls, Load, placement, popups),
// frmRecords_list.cpp (reading a list, counts, icons, sorting, search, the file list's tooltip),
// frmRecords_editors.cpp (the detail editors and the notes button).
class frmRecords : public SkinnedForm
{
    Q_OBJECT
public:
    static constexpr const char *SkinFile = "images/background-records.bmp";
    static constexpr QSize DesignSize = QSize(471, 332);
    // The games list's two heights: covering the notes box, and showing it.
    static constexpr int ListTallHeight = 283;   // 282.6 px
    static constexpr int ListShortHeight = 242;  // 241.6 px

    frmRecords();
    ~frmRecords() override;

    static frmRecords *get();
    static frmRecords *existing();

    // The record folder: "Game Record" in the program folder.
    static QString recordFolder();

    // --- controls (objectName = the design name) ---
    ButtonEx *ButtonEx4 = nullptr;   // "&File": the menu "Menu"
    ButtonEx *ButtonEx1 = nullptr;   // "&Notes"
    ButtonEx *ButtonEx2 = nullptr;   // "&Help"
    FittedLabel *lblCount = nullptr; // the counts line
    QComboBox *cmboGenre = nullptr;
    QComboBox *cmboLoc = nullptr;
    QDateEdit *cmboYear = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QPlainTextEdit *txtNotes = nullptr;
    QGroupBox *Frame4 = nullptr;
    QLineEdit *Text1 = nullptr;      // word search
    QFrame *Line1 = nullptr;
    FileListBox *File1 = nullptr;    // the record list files
    QLabel *lblList = nullptr;       // the opened file's full path (not shown)
    QLabel *Label1 = nullptr;        // rows with notes (not shown)
    QLabel *Label2 = nullptr;        // "cso" rows
    QLabel *Label3 = nullptr;        // "iso" rows
    QLabel *Label4 = nullptr;        // other rows

    // --- the rows ---
    // The list's current row ("the selected row"), and whether it is highlighted.
    QTreeWidgetItem *selectedRow() const;
    bool selectedRowHighlighted() const;
    // Appends rows; icons[i] is a key of the image list ("cso", "iso", "Unknown") for rows[i],
    // or empty for none.
    void appendRows(const QList<GameRecord> &rows, const QStringList &icons = {});
    static GameRecord record(const QTreeWidgetItem *row);
    // Every row in the list's present order.
    QList<GameRecord> records() const;
    // The image list's icon of a key ("closed", "cso", "iso", "Unknown").
    QIcon rowIcon(const QString &key) const;

    // Empties the games list (a new list starts: nothing unsaved, its encoding forgotten). What
    // the rows of a long list held goes back to the system.
    void clearRows();
    // Asks for the selected row's notes (its present notes offered) and writes the answer into
    // the row, each "\" as "/"; the notes written, or nothing when the answer is empty. 91 when
    // there is no selected row, or when it went while the box was open.
    std::optional<QString> askNotes();
    // The detail editors back to "Genre", "Location", 1/1/1985 and an empty notes box.
    void resetEditors();
    // The record-file list reads the record folder again.
    void refreshFileList();
    // The file selected in the record-file list (its name), "" when none.
    QString selectedFileName() const;
    // Selects a file of the record-file list without opening it.
    void selectFileQuietly(QListWidgetItem *item);

    // True while a list file is being opened or read into the games list.
    bool isLoading() const { return m_opening || m_reading; }
    // True while a list is opened or read, saved, or Remove Dups goes through the rows: commands
    // that would change the rows, sorting and the record-file list wait until it is done.
    bool isBusy() const { return isLoading() || m_removingDups || m_saving; }
    // What a command that has to wait tells the user.
    QString busyMessage() const;
    // True when the rows differ from what was last opened or saved.
    Q_INVOKABLE bool hasUnsavedChanges() const { return m_modified && ListView1 && rowCount() > 0; }
    // Asks before rows that were never saved are dropped (Clear List's question); true when
    // there are none or the user lets them go.
    bool mayDropRows();
    // Asks before the program ends with rows that were never saved, the window shown and brought
    // forward: Yes saves the list (Save List), No lets the rows go, Cancel keeps them. True when
    // there are none, the user lets them go, or the save went through.
    Q_INVOKABLE bool mayEndProgram();
    // Remove Dups: every row whose title repeats an earlier one goes, and the counts line counts
    // the rows left. The window is busy meanwhile (it yields once per row).
    void removeDuplicates();
    // Save List's writing: every row, in the list's present order, into the file at `path`,
    // replaced whole (a failure leaves it as it was, and so does a stop: the window gone, or its
    // rows no longer those being written). The window is busy and answers meanwhile; the rows
    // stay in the list. A list larger than the program opens is not written (error 7, the limit
    // named). The program's end, decided meanwhile, waits for the file to be whole.
    enum class SaveResult { Saved, Failed, Stopped };
    SaveResult saveRows(const QString &path, AppError *error);
    // Whether the program's end was decided while the last save ran: it ends once the save is
    // done, and nothing more is asked or said.
    bool endsAfterSave() const { return m_endAfterSave; }
    // Why the list, with `more` rows after its own (or in their place), would be saved into a file
    // larger than the program opens: the limit, named; nothing when it may hold them.
    std::optional<QString> beyondLimitWith(const QList<GameRecord> &more, bool inPlaceOfRows = false) const;
    // Whether the user changed the rows since `edits` was taken (editCount()).
    quint64 editCount() const { return m_edits; }
    void setModified(bool modified)
    {
        m_modified = modified;
        if (modified)
            ++m_edits;
    }
    // Whether the rows came from a UTF-8 list (they are then saved in UTF-8 again).
    bool listIsUtf8() const { return m_listUtf8; }
    int rowCount() const;

    // The popup menus, shown at the pointer (`at` when given: the keyboard's menus).
    void popupMenu(QMenu *menu, const QPoint *at = nullptr);

public slots:
    Q_INVOKABLE void Form_Load();

    // Public procedures of the window.
    void StationPath();
    void Stations(const QString &path);
    void Check_COMPFILE_Icons();
    void Check_Note();

    // Event handlers.
    void File1_Click();
    void File1_DblClick();
    void ListView1_Click();
    // `column` counted from 1, as the list's column headers are.
    void ListView1_ColumnClick(int column);
    void Text1_Click();
    // Enter in the search box: the word search.
    void Text1_KeyPress(int keyAscii);
    void ButtonEx1_Click();
    void cmboGenre_Change();
    void cmboGenre_Click();
    void cmboLoc_Change();
    void cmboLoc_Click();
    void cmboYear_Change();

signals:
    // A list file was read into the games list (the path), successfully or not.
    void listLoaded(const QString &path);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // frmRecords.cpp
    void buildTopRow();
    void buildEditors();
    void buildList();
    void buildFilePanel();
    void buildHiddenLabels();
    void applyOpacity();
    frmRecordsMnu *menus() const;
    bool filePanelEvent(QObject *watched, QEvent *event);
    bool listEvent(QObject *watched, QEvent *event);

    // frmRecords_list.cpp
    // The cells of a row in column order (views into the row, or into *texts for a row of another
    // kind).
    static RecordList::LineCells cellsOf(const QTreeWidgetItem *row,
                                         std::array<QString, GameRecord::ColumnCount> *texts);
    // The program ends: a list being read or cleared of repeats stops at once; one being saved
    // is written to its end first.
    void stopForProgramEnd();
    void updateFileTooltip(const QPoint &viewportPos);
    // Reads the record list `name` of the record folder into the emptied games list.
    void readList(const QString &name);
    // The record-file list shows the file `name` chosen ("" none), without opening it.
    void chooseFileQuietly(const QString &name);
    // While the window is busy the record-file list keeps its choice: the pointer shows it is
    // busy, clicks and keys that would choose another file are held back, a double click still
    // clears the choice.
    void busyChanged();
    bool holdFileInput(QObject *watched, QEvent *event);
    void wordSearch();
    void applySort();
    // Counts rows first..end-1 into *counts, ticking those with notes when `tick`.
    void countRows(int first, int end, RecordList::Counts *counts, bool tick = true);
    void setCounters(const RecordList::Counts &counts);

    // frmRecords_editors.cpp
    void writeCell(int column, const QString &text);
    void replaceBackslashes(QComboBox *box);
    void setDateQuietly(const QDate &date);
    // "Genre", "Location" and `date` in the editors, without writing them into the selected row.
    void resetChoices(const QDate &date);
    void setListHeight(int height);

    QHash<QString, QIcon> m_icons;
    bool m_opening = false;      // a click on File1 is opening a file
    bool m_reading = false;      // Stations is reading
    bool m_removingDups = false; // Remove Dups goes through the rows
    bool m_saving = false;       // Save List writes the rows
    bool m_stopRequested = false; // the program ends: the read or Remove Dups under way stops
    bool m_endAfterSave = false; // the program ends once the save under way is done
    QString m_heldFile;          // the file the record-file list keeps chosen while busy
    bool m_busyShown = false;    // the record-file list shows the window busy
    bool m_modified = false;
    quint64 m_edits = 0;         // the user's changes to the rows, counted
    bool m_listUtf8 = false;
    bool m_fillingEditors = false;
    bool m_sorted = false;
    int m_sortColumn = 0;        // 0-based
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_mousePopup = false;   // the last button release popped a menu up already
    bool m_quietSelection = false;
};
