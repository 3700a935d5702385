/*
 * A window that follows a tool's log file: while shown, a timer calls poll every PollMs, which
 * reads the bytes past m_offset, decodes them and hands them to append. append runs them through a
 * small line model (m_done, m_line, m_col), and writeLines puts that into the view's last block.
 * setEnded stops the timer after a last read, and the end note is added once, in italics, by
 * appendNote. A log that shrank is read again from its start; a long one is entered at its last
 * TailBytes, from the first whole line.
 */
#include "ToolConsole.h"

#include "ArtPalette.h"
#include "ProgramLook.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int PollMs = 100;
// The view drops its oldest blocks past this count (setMaximumBlockCount), so a chatty tool's
// console stays bounded.
constexpr int MaxLines = 20000;

QString statusStyle()
{
    return QStringLiteral("QLabel { background: %1; color: %2; border-top: 1px solid %3; padding: 3px 8px; }")
        .arg(ArtPalette::panel().name(), ArtPalette::textSecondary().name(), ArtPalette::border().name());
}

} // namespace

ToolConsole::ToolConsole(const QString &title, const QString &logPath, qint64 pid)
    : QWidget(nullptr, Qt::Window)
    , m_logPath(logPath)
    , m_decoder(QStringDecoder::System)
    , m_view(new QPlainTextEdit(this))
    , m_status(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("ToolConsole"));

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(10);
    m_view->setObjectName(QStringLiteral("txtOutput"));
    m_view->setAccessibleName(tr("Output"));
    m_view->setFont(mono);
    m_view->setReadOnly(true);
    m_view->setUndoRedoEnabled(false);
    m_view->setMaximumBlockCount(MaxLines);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setFrameShape(QFrame::NoFrame);
    // Tab stops every 8 columns, measured as eight spaces of the fixed-pitch font.
    m_view->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 8);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Base, ArtPalette::body());
    pal.setColor(QPalette::Text, ArtPalette::text());
    pal.setColor(QPalette::Highlight, ArtPalette::accent());
    pal.setColor(QPalette::HighlightedText, ArtPalette::text());
    m_view->setPalette(pal);
    m_view->document()->setDocumentMargin(6);

    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setStyleSheet(statusStyle());
    m_status->setText(tr("Running, process %1").arg(pid));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    // A console of 80 columns and 24 lines.
    const QFontMetrics fm(mono);
    // Eighty 'M' widths and 24 line spacings, with a few pixels for the document margins and the
    // status line's height below.
    resize(fm.horizontalAdvance(QLatin1Char('M')) * 80 + 24,
           fm.lineSpacing() * 24 + 12 + m_status->sizeHint().height());

    m_timer->setInterval(PollMs);
    connect(m_timer, &QTimer::timeout, this, &ToolConsole::poll);
}

QString ToolConsole::text() const
{
    return m_view->toPlainText();
}

void ToolConsole::setEnded(const QString &note)
{
    if (m_ended)
        return;
    m_ended = true;
    m_note = note;
    m_status->setText(note);
    // A hidden console reads nothing; shown later, showEvent's poll reads the rest and adds the
    // note, since m_noteShown is still false.
    if (isVisible())
        poll(); // the last of the output, then the note
    m_timer->stop();
}

void ToolConsole::poll()
{
    QFile log(m_logPath);
    if (log.open(QIODevice::ReadOnly)) {
        const qint64 size = log.size();
        // Example: m_offset is 300000, trimLogs cut the log to 0 and it has grown to 5000 bytes;
        // 5000 < 300000, so reading starts again at 0.
        if (size < m_offset)
            m_offset = 0; // the log was cut short (it grew past its limit)
        bool skipPartialLine = false;
        // Example: first read of a 1 MiB log sets m_offset to 1048576 - 262144 = 786432; the bytes
        // before the first newline there are dropped.
        if (m_offset == 0 && size > TailBytes) {
            m_offset = size - TailBytes;
            skipPartialLine = true;
        }
        if (size > m_offset && log.seek(m_offset)) {
            QByteArray bytes = log.read(size - m_offset);
            m_offset += bytes.size();
            if (skipPartialLine) {
                const qsizetype nl = bytes.indexOf('\n');
                // A tail with no newline at all is dropped whole.
                bytes = nl < 0 ? QByteArray() : bytes.mid(nl + 1);
                appendNote(tr("(earlier output not shown)"));
            }
            // The decoder keeps its state between reads, so a multi-byte character split across
            // two reads still decodes whole.
            append(m_decoder.decode(bytes));
        }
    }
    if (m_ended && !m_noteShown) {
        m_noteShown = true;
        appendNote(m_note);
    }
}

void ToolConsole::append(const QString &chunk)
{
    if (chunk.isEmpty())
        return;
    // A small terminal: "\r" goes back to the start of the line and later characters overwrite
    // it, "\b" steps back one, "\n" ends the line.
    qsizetype col = m_col;
    for (const QChar c : chunk) {
        if (c == QLatin1Char('\n')) {
            m_done.append(m_line);
            m_line.clear();
            col = 0;
        } else if (c == QLatin1Char('\r')) {
            col = 0;
        } else if (c == QLatin1Char('\b')) {
            col = qMax<qsizetype>(0, col - 1);
        } else {
            // Example: "100%\r99%" leaves m_line as "99%%": the shorter text overwrites only its
            // own columns.
            if (col < m_line.size())
                m_line[col] = c;
            else
                m_line.append(c);
            ++col;
        }
    }
    m_col = col;
    writeLines();
}

void ToolConsole::writeLines()
{
    // The last block of the view always shows m_line; completed lines go before it.
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    // The last block holds the previous m_line, so replacing it rewrites that line in place.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    QString text = m_done.join(QLatin1Char('\n'));
    if (!m_done.isEmpty())
        text += QLatin1Char('\n');
    text += m_line;
    // A blank format, so the output does not take on the italic grey of a note before it.
    cursor.insertText(text, QTextCharFormat());
    m_done.clear();
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

void ToolConsole::appendNote(const QString &note)
{
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    // The note gets a block of its own; the empty block after it is where further output goes, so
    // the unfinished line above is no longer m_line.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    QTextCharFormat fmt;
    fmt.setForeground(ArtPalette::textSecondary());
    fmt.setFontItalic(true);
    cursor.insertText(note, fmt);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    m_line.clear();
    m_col = 0;
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

void ToolConsole::showEvent(QShowEvent *event)
{
    // First shown: over the window in use (else mid-screen), each further console a step down
    // and right of the last, never at the screen's corner.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        static int opened = 0;
        // Steps of 0 to 168 pixels, starting over every eighth console.
        const int step = 24 * (opened++ % 8);
        ProgramLook::placeOver(this, nullptr, QPoint(step, step));
    }
    QWidget::showEvent(event);
    poll();
    if (!m_ended)
        m_timer->start();
}

void ToolConsole::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void ToolConsole::closeEvent(QCloseEvent *event)
{
    // The window may close, but whether the tool ends is left to whoever handles closeRequested.
    event->accept();
    emit closeRequested();
}
