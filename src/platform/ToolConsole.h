#pragma once

#include <QString>
#include <QStringDecoder>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTimer;

// The console window of one run of an outside tool: titled with the tool's program path, it shows
// what the tool writes on its standard output and error, live, in a fixed-pitch font.
//
// The tool writes into a log file (so that it never depends on us reading a pipe, and goes on
// when the program ends); the console follows that file only while it is visible, so a hidden
// tool costs nothing and its console, shown later, starts with everything written so far.
// A bare carriage return rewrites the current line, as a terminal does for progress counters.
// Closing the window asks for the tool to be closed (closeRequested); the owner decides.
class ToolConsole : public QWidget
{
    Q_OBJECT
public:
    ToolConsole(const QString &title, const QString &logPath, qint64 pid);

    // The whole text shown (tests and the owner read it).
    QString text() const;
    // Marks the run as ended; `note` ("Ended with exit code 1") closes the output and the status
    // line says it.
    void setEnded(const QString &note);
    bool hasEnded() const { return m_ended; }

    // Reads what the tool wrote since the last read (done by the timer while visible).
    void poll();

    // How much of a long log is shown when the console opens (the end of it).
    static constexpr qint64 TailBytes = 256 * 1024;

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void append(const QString &chunk);
    void writeLines();
    void appendNote(const QString &note);

    QString m_logPath;
    qint64 m_offset = 0;
    QStringDecoder m_decoder;
    QPlainTextEdit *m_view = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_timer = nullptr;
    QStringList m_done; // lines completed by the chunk being taken in
    QString m_line;     // the line being written (the last one shown)
    qsizetype m_col = 0; // where the next character goes in m_line
    bool m_ended = false;
    bool m_placed = false;
    bool m_noteShown = false;
    QString m_note;
};
