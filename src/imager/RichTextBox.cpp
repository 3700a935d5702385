/*
 * Implements a rich text box on top of QTextEdit that owns the documents it shows, opens project
 * files as RTF or plain text, and saves them as RTF. It exposes selection and formatting as
 * properties, and a property reads as nullopt when the selection mixes values. Keys and mouse
 * buttons are reported to the owner as numeric codes through signals. Every edit that removes or
 * replaces text goes through RtfCommon's hidden-text helpers, so hidden text tied to formats is
 * neither typed into nor copied twice. A zero-interval single-shot timer lays the document out in
 * slices after each change, and the line queries count any paragraph not yet laid out as one line
 * until layoutSettled is emitted.
 */
#include "RichTextBox.h"

#include "AppError.h"
#include "BlockingStep.h"
#include "FileReplace.h"
#include "ProfileIni.h"
#include "ReadAtMost.h"
#include "RtfCommon.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "WinColor.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace {

// The clipboard formats taken as RTF, tried in this order on paste. The first one present is read;
// if that read fails, no later one is tried and the paste falls back to the picture and text
// paths.
const char *const kRtfMime[] = {"text/rtf", "application/rtf", "text/richtext"};

// A format with no family, or an empty first family, reads as the document's default family, so
// unformatted text compares equal to text given that family explicitly.
QString familyOf(const QTextCharFormat &f, const QTextDocument *doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    return !families.isEmpty() && !families.first().isEmpty() ? families.first() : doc->defaultFont().family();
}

// A point size that is missing or not positive falls back to the document's default size, for the
// same reason as familyOf.
double pointSizeOf(const QTextCharFormat &f, const QTextDocument *doc)
{
    return f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize()
                                                                             : doc->defaultFont().pointSizeF();
}

// First-line start and hanging amount of a paragraph, in pixels.
int indentOf(const QTextBlockFormat &f)
{
    // A hanging indent is kept as a negative textIndent with the left margin moved right by the
    // same amount, so the first line starts at leftMargin + textIndent. Example: leftMargin 50 and
    // textIndent -20 give indent 30 and hanging 20.
    return int(std::lround(f.leftMargin() + f.textIndent()));
}

int hangingOf(const QTextBlockFormat &f)
{
    // A positive result means the lines after the first sit to the right of it.
    return int(std::lround(-f.textIndent()));
}

// Runs a slow step of opening a project (reading the file, decoding a picture) on a thread of its
// own while this thread's windows paint and answer the window manager; what the user types or
// clicks waits until the project is open. A step with nothing to run only lets them answer.
void runAnswering(const std::function<void()> &step)
{
    // Only events that are not user input are processed, so a click or key press cannot reach a
    // half-opened project.
    const auto answer = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // A null step pumps the pending events once and returns without starting a thread.
    if (!step) {
        answer();
        return;
    }
    BlockingStep::run(step, std::chrono::milliseconds(10), answer);
}

// Whether the text control takes `event` for text to put in, in place of the selection.
bool typesText(const QKeyEvent *event)
{
    // Enter and Shift+Enter count as typed text even though the text their events carry is a
    // control character.
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters (Unicode category Cf) count as text whatever modifiers are held, because
    // they are tested before the Ctrl test below.
    if (c.category() == QChar::Other_Format)
        return true;
    // Only exactly Ctrl or Ctrl+Shift marks a shortcut. Ctrl+Alt, for instance, still reaches the
    // character test.
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A surrogate pair counts only when both halves arrive in the same event.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c == QLatin1Char('\t')
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setFrameShape(QFrame::NoFrame);
    // Both scroll bars are hidden, but the vertical one still scrolls; scrollLines sets it and
    // firstVisibleLine reads it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    // A right click belongs to the owner (the editor pops its Edit menu up).
    setContextMenuPolicy(Qt::PreventContextMenu);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Created before the first adoptDocument, so that call starts the first layout pass.
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &RichTextBox::layoutStep);
    adoptDocument(newDocument());
    // Every edit clears m_lastWasUndo unless it comes from Undo itself, so Undo redoes only when
    // nothing was edited in between. Each edit also restarts the timer, so layoutStep runs again
    // on the next turn of the event loop.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_inUndo)
            m_lastWasUndo = false;
        emit Change();
        m_layoutTimer->start();
    });
    // Both signals land in selectionMoved, which emits SelChange only when the anchor or the
    // position really changed.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::selectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::selectionMoved);
    applyLook();
}

RichTextBox::~RichTextBox() = default;

QTextDocument *RichTextBox::newDocument()
{
    // Each document is parented to the box; adoptDocument uses that parent to decide which old
    // document to delete.
    auto *doc = new QTextDocument(this);
    doc->setDefaultFont(font());
    // A new document keeps the current bullet indent; 30 applies only when the control has no
    // document.
    doc->setIndentWidth(document() ? document()->indentWidth() : 30);
    doc->setDocumentMargin(2);
    doc->setUndoRedoEnabled(true);
    return doc;
}

void RichTextBox::adoptDocument(QTextDocument *doc)
{
    // The first document belongs to the text control, which deletes it itself; the ones made
    // here belong to this box.
    QTextDocument *old = document();
    // A document adopted again, or one not parented to the box, is not deleted. Deletion follows
    // setDocument, so the control no longer points at the old document when it goes.
    const bool ours = old && old != doc && old->parent() == this;
    setDocument(doc);
    if (ours)
        delete old;
    // The undo toggle, the saved caret and the layout position all refer to the old document, so
    // they are reset. Setting m_lastAnchor to -1 makes the selectionMoved call below always emit
    // SelChange.
    m_lastWasUndo = false;
    m_lastAnchor = m_lastPosition = -1;
    m_layoutBlock = 0;
    if (m_layoutTimer)
        m_layoutTimer->start();
    emit Change();
    selectionMoved();
}

QTextCharFormat RichTextBox::typingFormat() const
{
    // The format the caret would type with, minus the hidden-text marker, so nothing typed becomes
    // part of hidden text.
    QTextCharFormat f = currentCharFormat();
    RtfCommon::clearHiddenText(f);
    return f;
}

void RichTextBox::typeWithoutHiddenText()
{
    // Only a bare caret is changed here. Text typed over a selection goes through
    // replaceSelection, which clears hidden text from the format itself.
    const QTextCursor c = textCursor();
    if (!c.hasSelection() && RtfCommon::hiddenTextId(c.charFormat()) != 0)
        setCurrentCharFormat(typingFormat());
}

void RichTextBox::selectionMoved()
{
    // Runs before the comparison, so the typing format loses hidden text even when the anchor and
    // position did not change.
    typeWithoutHiddenText();
    const QTextCursor c = textCursor();
    if (c.anchor() == m_lastAnchor && c.position() == m_lastPosition)
        return;
    m_lastAnchor = c.anchor();
    m_lastPosition = c.position();
    emit SelChange();
}

// --- text and files ---

QString RichTextBox::Text() const
{
    // Pictures are object replacement characters in the document, so they are dropped, and
    // paragraph breaks become CR LF. Example: "a", a picture, then a new paragraph holding "b"
    // gives a, CR, LF, b.
    QString s = document()->toPlainText();
    s.remove(QChar::ObjectReplacementCharacter);
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

int RichTextBox::TextLength() const
{
    // characterCount includes the final paragraph separator, so an empty document has count 1 and
    // length 0. A picture counts as one character here, unlike in Text().
    return std::max(0, document()->characterCount() - 1);
}

void RichTextBox::setText(const QString &text)
{
    // Line breaks of any style become \n, which insertText turns into paragraph breaks. CR LF is
    // converted before a lone CR, so one CR LF never becomes two breaks.
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Keeps the insertion point's format, as a text box does.
    const QTextCharFormat format = typingFormat();
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    // The whole text goes, and all of its hidden text with it.
    c.beginEditBlock();
    RtfCommon::HiddenTextEdit::remove(c);
    c.insertText(s, format);
    c.endEditBlock();
    moveCursor(QTextCursor::End);
}

void RichTextBox::setFileName(const QString &path)
{
    // An empty path only forgets the file name and the picture counts; the text shown stays.
    if (path.isEmpty()) {
        m_fileName.clear();
        m_fileLeftOut = FileLeftOut();
        return;
    }
    QFile file(path);
    const QFileInfo info(path);
    // The checks run in this order so that each failure raises its own error: missing, not a
    // regular file, over MaxFileSize, then not readable.
    if (!info.exists())
        raiseError(AppError::FileNotFound, QStringLiteral("RichTextBox"));
    if (!info.isFile())
        raiseError(AppError::PathFileAccess, QStringLiteral("RichTextBox"));
    if (info.size() > MaxFileSize)
        raiseError(AppError::OutOfMemory, QStringLiteral("RichTextBox"),
                   QStringLiteral("The file is too large to open (%1 MB at most).").arg(MaxFileSize / (1024 * 1024)));
    if (!file.open(QIODevice::ReadOnly))
        raiseError(AppError::PermissionDenied, QStringLiteral("RichTextBox"), file.errorString());
    QByteArray data;
    // The read runs through runAnswering, and its errors are read back from the file once the read
    // returns.
    runAnswering([&] { data = readAtMost(file, MaxFileSize + 1); });
    if (file.error() != QFileDevice::NoError)
        raiseError(AppError::DeviceIO, QStringLiteral("RichTextBox"), file.errorString());
    // Every error above is raised before the shown document changes, so a failed open leaves the
    // current project in place.
    QTextDocument *doc = newDocument();
    RtfReader::Pictures pictures;
    if (RtfReader::isRtf(data)) {
        // A project full of large pictures takes seconds to read: the windows answer meanwhile.
        RtfReader::read(data, doc, nullptr, &pictures, RtfCommon::MaxDocumentPixels, runAnswering);
    } else {
        // Any data not recognised as RTF is read as plain text.
        QByteArray bytes = data;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        QString text = ProfileIni::decode(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // A saved project ends with a line break after its last line; it is no line of its own,
        // so that saving and opening again gives the same text.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        // Undo is off while loading, so the loaded text cannot be undone back to an empty page.
        doc->setUndoRedoEnabled(false);
        doc->setPlainText(text);
        doc->setUndoRedoEnabled(true);
    }
    // The document is marked unmodified only after loading, so opening alone does not count as a
    // change.
    doc->setModified(false);
    adoptDocument(doc);
    m_fileName = path;
    m_fileLeftOut = FileLeftOut{int(pictures.leftOutCount()), pictures.count};
    // The message uses "it" or "them" according to how many pictures were left out; the file on
    // disk is not touched here.
    if (pictures.leftOut())
        emit PicturesLeftOut(QStringLiteral("\"%1\" opened without some of its pictures. %2\r\n\r\nThe file keeps "
                                            "%3 until the project is saved over it: Save Project asks first.")
                                 .arg(QFileInfo(path).fileName(), pictures.leftOutText(),
                                      pictures.leftOutCount() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
}

void RichTextBox::SaveFile(const QString &path) const
{
    QString why;
    // FileReplace::write reports failure through its return value and a reason, not by throwing;
    // that reason becomes the raised error's text.
    if (!FileReplace::write(path, TextRTF(), std::nullopt, &why))
        raiseError(AppError::PathFileAccess, QStringLiteral("RichTextBox"), why);
}

QByteArray RichTextBox::TextRTF() const
{
    return RtfWriter::write(document());
}

void RichTextBox::setTextRTF(const QByteArray &rtf)
{
    QTextDocument *doc = newDocument();
    // A document that fails to read is deleted, and the current text stays as it was, with no
    // error raised.
    if (!RtfReader::read(rtf, doc)) {
        delete doc;
        return;
    }
    adoptDocument(doc);
}

// --- selection ---

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    // The start is clamped to 0 through the text length, so an out-of-range value puts the caret
    // at one end. Any selection is dropped.
    c.setPosition(std::clamp(start, 0, std::max(0, document()->characterCount() - 1)));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// The selection restarts at its current start and grows by `length`, clamped to the end, and a
// negative length gives an empty selection. Example: start 5 and length 100 in a 20-character text
// selects 5 to 20.
void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int last = std::max(0, document()->characterCount() - 1);
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(0, length), 0, last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    QString s = textCursor().selectedText();
    // selectedText marks paragraph breaks with U+2029 and soft line breaks with U+2028; both
    // become CR LF to match Text().
    s.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    s.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    s.remove(QChar::ObjectReplacementCharacter);
    return s;
}

void RichTextBox::setSelText(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Goes through replaceSelection, so the hidden text of the replaced characters is handled as
    // for any removal.
    replaceSelection([&] { textCursor().insertText(s); });
}

template <class T, class Get>
std::optional<T> RichTextBox::charAttribute(Get get) const
{
    const QTextCursor c = textCursor();
    const QTextDocument *doc = document();
    if (!c.hasSelection())
        return get(currentCharFormat(), doc);
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment that ends at or before `start`, or begins at or after `end`, lies outside
            // the selection.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const T v = get(f.charFormat(), doc);
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    // A selection made only of paragraph breaks overlaps no fragment, so the cursor's own format
    // answers.
    return value ? value : std::optional<T>(get(c.charFormat(), doc));
}

template <class T, class Get>
std::optional<T> RichTextBox::blockAttribute(Get get) const
{
    const QTextCursor c = textCursor();
    const QTextDocument *doc = document();
    std::optional<T> value;
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const T v = get(b);
        if (!value)
            value = v;
        else if (!(*value == v))
            return std::nullopt;
        if (b == last)
            break;
    }
    return value;
}

template <class Apply>
void RichTextBox::forEachSelectedBlock(Apply apply)
{
    const QTextCursor sel = textCursor();
    QTextCursor c(document());
    c.beginEditBlock();
    // `last` is found before any change is made, and the test comes after apply so that the last
    // paragraph is processed too.
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    for (QTextBlock b = document()->findBlock(sel.selectionStart()); b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        apply(c, b);
        if (b == last)
            break;
    }
    c.endEditBlock();
}

void RichTextBox::mergeChar(const QTextCharFormat &f)
{
    // mergeCurrentCharFormat formats the selection, or with no selection the text typed next;
    // every setter below goes through here.
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const
{
    return charAttribute<bool>([](const QTextCharFormat &f, const QTextDocument *d) {
        // Any weight from DemiBold up reads as bold, so a semibold font shows as bold.
        return (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : d->defaultFont().weight()) >= QFont::DemiBold;
    });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return charAttribute<bool>([](const QTextCharFormat &f, const QTextDocument *d) {
        return f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : d->defaultFont().italic();
    });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return charAttribute<bool>([](const QTextCharFormat &f, const QTextDocument *d) {
        // Either underline property counts as set; with neither, the default font decides.
        return f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle)
            ? f.fontUnderline()
            : d->defaultFont().underline();
    });
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelStrikeThru() const
{
    return charAttribute<bool>([](const QTextCharFormat &f, const QTextDocument *d) {
        return f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : d->defaultFont().strikeOut();
    });
}

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}

std::optional<std::uint32_t> RichTextBox::SelColor() const
{
    // Text with no brush reads as the palette's text colour, which applyLook sets to black, so
    // unset text and explicit black compare equal.
    const std::uint32_t text = WinColor::fromQColor(palette().color(QPalette::Text));
    return charAttribute<std::uint32_t>([text](const QTextCharFormat &f, const QTextDocument *) {
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
            ? WinColor::fromQColor(f.foreground().color())
            : text;
    });
}

void RichTextBox::setSelColor(std::uint32_t color)
{
    QTextCharFormat f;
    f.setForeground(WinColor::toQColor(color));
    mergeChar(f);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    return charAttribute<QString>([](const QTextCharFormat &f, const QTextDocument *d) { return familyOf(f, d); });
}

void RichTextBox::setSelFontName(const QString &name)
{
    // An empty name is ignored instead of clearing the family.
    if (name.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeChar(f);
}

std::optional<float> RichTextBox::SelFontSize() const
{
    return charAttribute<float>([](const QTextCharFormat &f, const QTextDocument *d) {
        return float(pointSizeOf(f, d));
    });
}

void RichTextBox::setSelFontSize(float points)
{
    // The negated test also rejects NaN. The upper limit is half of RtfCommon::MaxHalfPoints,
    // since RTF gives font sizes in half points.
    if (!(points >= 1.0f) || points > RtfCommon::MaxHalfPoints / 2.0f)
        raiseError(AppError::InvalidCall, QStringLiteral("RichTextBox"));
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelBullet() const
{
    // Any list counts, not only a disc list, so a numbered list reads as bulleted too.
    return blockAttribute<bool>([](const QTextBlock &b) { return b.textList() != nullptr; });
}

void RichTextBox::setSelBullet(bool on)
{
    // Turning bullets off takes each paragraph out of its list and resets its block indent to 0.
    // Turning them on leaves paragraphs that are already in a disc list where they are. Other
    // paragraphs leave any other list and join the disc list most recently met or created; a new
    // list is made only when none has been met yet.
    QTextList *list = nullptr;
    forEachSelectedBlock([&](QTextCursor &c, const QTextBlock &b) {
        if (!on) {
            if (QTextList *l = b.textList()) {
                l->remove(b);
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
            return;
        }
        if (b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc) {
            list = b.textList();
            return;
        }
        if (QTextList *l = b.textList())
            l->remove(b);
        if (list) {
            list->add(b);
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // Indent 1 means one indentWidth, the value BulletIndent reads.
            lf.setIndent(1);
            list = c.createList(lf);
        }
    });
}

int RichTextBox::BulletIndent() const
{
    return int(std::lround(document()->indentWidth()));
}

void RichTextBox::setBulletIndent(int px)
{
    // The width is clamped to 0 through 2000 pixels. It is a document setting, so it moves every
    // list and indented paragraph, not only the selection.
    document()->setIndentWidth(std::clamp(px, 0, 2000));
}

std::optional<int> RichTextBox::SelIndent() const
{
    return blockAttribute<int>([](const QTextBlock &b) { return indentOf(b.blockFormat()); });
}

void RichTextBox::setSelIndent(int px)
{
    // Moves the first line to `px` and keeps each paragraph's hanging amount. Example: hanging 20
    // and px 30 give leftMargin 50 and textIndent -20. The margin never goes below 0.
    forEachSelectedBlock([px](QTextCursor &c, const QTextBlock &b) {
        QTextBlockFormat f = b.blockFormat();
        const int hanging = hangingOf(f);
        f.setLeftMargin(std::max(0, px + hanging));
        f.setTextIndent(-hanging);
        c.setBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelHangingIndent() const
{
    return blockAttribute<int>([](const QTextBlock &b) { return hangingOf(b.blockFormat()); });
}

void RichTextBox::setSelHangingIndent(int px)
{
    // Keeps the first line where it is and sets how far the following lines hang. Example: indent
    // 30 and px 10 give leftMargin 40 and textIndent -10.
    forEachSelectedBlock([px](QTextCursor &c, const QTextBlock &b) {
        QTextBlockFormat f = b.blockFormat();
        const int indent = indentOf(f);
        f.setLeftMargin(std::max(0, indent + px));
        f.setTextIndent(-px);
        c.setBlockFormat(f);
    });
}

std::optional<int> RichTextBox::SelAlignment() const
{
    return blockAttribute<int>([](const QTextBlock &b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        // Right gives 1 and centre gives 2; anything else, left or justified, gives 0. Right is
        // tested first.
        return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
    });
}

void RichTextBox::setSelAlignment(int alignment)
{
    // Any value other than 1 or 2 sets left alignment.
    const Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    forEachSelectedBlock([a](QTextCursor &c, const QTextBlock &b) {
        QTextBlockFormat f = b.blockFormat();
        f.setAlignment(a);
        c.setBlockFormat(f);
    });
}

// --- the box ---

void RichTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    // A locked text still takes the caret and the selection keys.
    setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                   : Qt::TextEditorInteraction);
}

void RichTextBox::setExStyle(int style)
{
    m_exStyle = style;
    applyLook();
}

void RichTextBox::applyLook()
{
    // Only the exact value WS_EX_TRANSPARENT makes the background transparent; every other style
    // gives white. The text colour is black in both cases, and SelColor uses it for text with no
    // colour of its own.
    const bool transparent = m_exStyle == WS_EX_TRANSPARENT;
    QPalette p = palette();
    p.setColor(QPalette::Base, transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    // The widget itself never fills its background. Only the viewport paints white, and nothing is
    // painted there when the box is transparent.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(!transparent);
    viewport()->update();
}

void RichTextBox::Refresh()
{
    viewport()->update();
    update();
}

// --- messages ---

void RichTextBox::Undo()
{
    // Undo and redo take turns while nothing else changes the text: the first call undoes and the
    // next one redoes the same step. m_inUndo stops the textChanged handler from clearing
    // m_lastWasUndo during the call.
    m_inUndo = true;
    if (m_lastWasUndo && document()->isRedoAvailable()) {
        redo();
        m_lastWasUndo = false;
    } else if (document()->isUndoAvailable()) {
        undo();
        m_lastWasUndo = true;
    }
    m_inUndo = false;
}

void RichTextBox::Cut()
{
    // copy() builds its data through createMimeDataFromSelection, so the clipboard keeps the
    // hidden text the selection spans. Clear then removes the selection under the same hidden-text
    // rules.
    if (isReadOnly() || !textCursor().hasSelection())
        return;
    // The clipboard takes the hidden text the selection spans; the rest stays in the text.
    copy();
    Clear();
}

void RichTextBox::Clear()
{
    if (isReadOnly())
        return;
    // A locked box ignores Clear. The cursor is written back so the caret lands where the removal
    // left it.
    QTextCursor c = textCursor();
    RtfCommon::HiddenTextEdit::remove(c);
    setTextCursor(c);
}

void RichTextBox::replaceSelection(const std::function<void()> &insert)
{
    // Wraps any insertion so that removing the selection and inserting make one undo step. The
    // HiddenTextEdit is created before the removal, told where it happened, then finished at the
    // caret once `insert` has run. `insert` must act through the box's textCursor(), which edits
    // the same document inside c's edit block.
    QTextCursor c = textCursor();
    RtfCommon::HiddenTextEdit edit(c);
    c.beginEditBlock();
    if (c.hasSelection()) {
        // What comes in takes the format the text control gives it over a selection, without
        // the hidden text the selected characters carry.
        QTextCharFormat format = c.charFormat();
        RtfCommon::clearHiddenText(format);
        c.removeSelectedText();
        // Setting the format on the now empty cursor gives the next insertion that format.
        // setTextCursor hands it to the control, which is what `insert` works through.
        c.setCharFormat(format);
        setTextCursor(c);
    }
    edit.removed(c);
    // Text pasted at a paragraph's start would give the paragraph the character format of the
    // pasted paragraph's mark, which undo does not take back: the paragraph keeps its own. What
    // comes in comes after `from`, which stays where it is.
    const int from = c.position();
    const bool opensParagraph = c.atBlockStart();
    const QTextCharFormat mark = c.blockCharFormat();
    insert();
    // Checked only when the insertion began a paragraph. `place` sits at `from`, which is still
    // that paragraph's start, because the insertion came after it.
    if (opensParagraph) {
        QTextCursor place(document());
        place.setPosition(from);
        if (place.atBlockStart() && place.blockCharFormat() != mark)
            place.setBlockCharFormat(mark);
    }
    edit.finish(textCursor());
    // A paragraph split by what came in gives its second half its format, hidden text and all.
    RtfCommon::dropHiddenTextCopies(document(), from, textCursor().position());
    c.endEditBlock();
}

void RichTextBox::PastePlain()
{
    if (isReadOnly())
        return;
    QString s = QGuiApplication::clipboard()->text();
    // No text (a picture alone): nothing is pasted, and the selection stays.
    if (s.isEmpty())
        return;
    // Line breaks are normalised as in setText. The text takes the typing format, not any
    // formatting the clipboard carries.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    replaceSelection([&] {
        QTextCursor c = textCursor();
        c.insertText(s, typingFormat());
        setTextCursor(c);
    });
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Pictures and the RTF formats are accepted even where the base control would refuse them.
    if (source->hasImage())
        return true;
    for (const char *mime : kRtfMime)
        if (source->hasFormat(QLatin1String(mime)))
            return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    // The typing format loses hidden text before anything is pasted at a bare caret.
    typeWithoutHiddenText();
    for (const char *mime : kRtfMime) {
        if (!source->hasFormat(QLatin1String(mime)))
            continue;
        QTextDocument pasted;
        pasted.setDefaultFont(document()->defaultFont());
        pasted.setIndentWidth(document()->indentWidth());
        // The pasted pictures share the document's budget with those it holds.
        RtfReader::Pictures pictures;
        // The pictures already held count against the budget. A document already at or over its
        // budget passes 0, not a negative number.
        const qint64 left = std::max<qint64>(0, RtfCommon::MaxDocumentPixels - RtfCommon::picturePixels(document()));
        if (!RtfReader::read(source->data(QLatin1String(mime)), &pasted, nullptr, &pictures, left))
            break;
        // Pictures come along with their resources.
        for (QTextBlock b = pasted.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                    document()->addResource(QTextDocument::ImageResource, QUrl(f.name()),
                                            RtfCommon::pictureOf(&pasted, f));
                }
        // The hidden text that opens the pasted text goes where the paste starts, after what is
        // there already: the text control would take it along only at a paragraph's start, and
        // only when the pasted paragraph holds text.
        const QString lead = RtfCommon::hiddenTextOf(pasted.begin().blockFormat());
        if (!lead.isNull()) {
            // The lead is taken off the pasted first paragraph, so it is applied only once, by the
            // insertion below.
            QTextBlockFormat f = pasted.begin().blockFormat();
            RtfCommon::clearHiddenText(f);
            QTextCursor(&pasted).setBlockFormat(f);
        }
        replaceSelection([&] {
            // `at` is taken before the fragment goes in, so the lead is placed where the paste
            // starts.
            const int at = textCursor().position();
            textCursor().insertFragment(QTextDocumentFragment(&pasted));
            if (!lead.isNull()) {
                QTextCursor c(document());
                c.setPosition(at);
                RtfCommon::insertHiddenText(c, lead);
            }
        });
        // Scrolls the caret into view after the paste.
        ensureCursorVisible();
        if (pictures.leftOut())
            emit PicturesLeftOut(QStringLiteral("The text was pasted without some of its pictures. ")
                                 + pictures.leftOutText());
        return;
    }
    // A picture with no text is inserted as a picture. One that also carries text goes the text
    // way.
    if (source->hasImage() && !source->hasText()) {
        InsertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    // Text and HTML replace the selection through replaceSelection; any other data goes straight
    // to the base control.
    if (source->hasText() || source->hasHtml())
        replaceSelection([&] { QTextEdit::insertFromMimeData(source); });
    else
        QTextEdit::insertFromMimeData(source);
}

bool RichTextBox::TakesPicture(QSize size)
{
    // Checks a picture of `size` against the longest side allowed and against the pixels left in
    // the document's budget. On refusal it emits PicturesLeftOut with a reason and returns false.
    const qint64 held = RtfCommon::picturePixels(document());
    const qint64 left = std::max<qint64>(0, RtfCommon::MaxDocumentPixels - held);
    const RtfCommon::PictureFit fit = RtfCommon::fitOfSize(size, RtfReader::MaxPictureSide, left);
    if (fit == RtfCommon::PictureFit::Fits)
        return true;
    QString why;
    if (fit == RtfCommon::PictureFit::TooLarge) {
        why = QStringLiteral("At %1 x %2 pixels it is larger than a picture of a project may be: %3 x %3 pixels, "
                             "and %4 million pixels in all.")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(RtfReader::MaxPictureSide)
                  .arg(QLocale::c().toString(RtfCommon::MaxPicturePixels / 1e6, 'f', 1));
    } else if (fit == RtfCommon::PictureFit::PastBudget) {
        // Examples: 1300000 pixels left reads "1.3 million are left", and 50000 reads "less than
        // 0.1 million are left".
        const QString rest = left == 0 ? QStringLiteral("none are left")
            : left < 100000            ? QStringLiteral("less than 0.1 million are left")
                                       : QStringLiteral("%1 million are left").arg(QLocale::c().toString(left / 1e6, 'f', 1));
        why = QStringLiteral("Its %1 x %2 pixels would take the pictures of the project past the %3 million pixels "
                             "they may hold together; %4.\r\n\r\nA project holds no more than it can open again "
                             "whole: take a smaller picture, or take a picture out first.")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(RtfCommon::MaxDocumentPixels / 1000000)
                  .arg(rest);
    } else {
        // Any other fit result gets this reason.
        why = QStringLiteral("It has no size that can be read.");
    }
    emit PicturesLeftOut(QStringLiteral("The picture was not inserted. ") + why);
    return false;
}

bool RichTextBox::InsertPicture(const QImage &picture)
{
    // A locked box or a null image inserts nothing and returns false before the size check, so no
    // message is emitted.
    if (isReadOnly() || picture.isNull())
        return false;
    if (!TakesPicture(picture.size()))
        return false;
    replaceSelection([&] {
        QTextCursor c = textCursor();
        // The picture takes the format of the text at the caret, and so does what is typed after it.
        const QTextCharFormat text = typingFormat();
        QTextCharFormat format = text;
        // The format addPicture returns is merged over the typing format, so the picture keeps the
        // font of the text around it.
        format.merge(RtfCommon::addPicture(document(), picture, picture.size()));
        c.insertText(QString(QChar::ObjectReplacementCharacter), format);
        setTextCursor(c);
        // The plain typing format is set back, so text typed after the picture is not part of the
        // picture.
        setCurrentCharFormat(text);
    });
    ensureCursorVisible();
    return true;
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // The text control's holder lists a fixed set of formats, and writes an OpenDocument file
    // for the first it is asked for: the text and HTML it holds go into a plain holder that
    // shows the RTF too.
    const QTextCursor selection = textCursor();
    const QTextDocumentFragment fragment = selection.selection();
    auto *data = new QMimeData;
    data->setText(fragment.toPlainText());
    data->setHtml(fragment.toHtml());
    // A separate document holds the copy, so hidden text can be trimmed and resources attached
    // without touching the text shown.
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    copy.setIndentWidth(document()->indentWidth());
    QTextCursor(&copy).insertFragment(fragment);
    // It holds the hidden text the selection spans, which a cut takes out of the text.
    const QSet<quint64> spanned =
        RtfCommon::hiddenTextSpanned(document(), selection.selectionStart(), selection.selectionEnd());
    // Hidden text outside the spanned set is removed from the copy.
    RtfCommon::keepOnlyHiddenText(&copy, spanned);
    // The copy takes the format of the paragraph the selection starts at only when the paragraph
    // holds text: the hidden text that opens it goes along all the same.
    if (const QTextBlock first = document()->findBlock(selection.selectionStart());
        first.position() == selection.selectionStart()) {
        const QTextBlockFormat f = first.blockFormat();
        const quint64 lead = RtfCommon::hiddenTextId(f);
        // The lead is added only when the selection starts exactly at a paragraph's start, the
        // lead is among the spanned hidden text, and the copy does not open with it already.
        if (lead != 0 && spanned.contains(lead) && RtfCommon::hiddenTextId(copy.begin().blockFormat()) != lead)
            RtfCommon::insertHiddenText(QTextCursor(&copy), RtfCommon::hiddenTextOf(f));
    }
    // Picture resources are copied over from the shown document so that the RTF writer can embed
    // them.
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                copy.addResource(QTextDocument::ImageResource, QUrl(f.name()), RtfCommon::pictureOf(document(), f));
            }
    // The RTF is stored alongside the plain text and HTML set above.
    data->setData(QStringLiteral("text/rtf"), RtfWriter::write(&copy));
    return data;
}

// --- lines as shown ---

namespace {

// The lines a paragraph shows; one for a paragraph not laid out yet.
int linesOf(const QTextBlock &b)
{
    const QTextLayout *layout = b.layout();
    // A missing layout, or one with zero lines, counts as one line.
    return std::max(1, layout ? layout->lineCount() : 1);
}

} // namespace

void RichTextBox::layOutTo(const QTextBlock &block) const
{
    // Asking for a paragraph's bounding rectangle makes the document layout lay it out. If the
    // paragraph still has no lines afterwards, documentSize lays out the whole document. An
    // invalid block always goes straight to the whole document.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    if (block.isValid()) {
        // Lays out every paragraph up to this one.
        layout->blockBoundingRect(block);
        if (block.layout() && block.layout()->lineCount() > 0)
            return;
    }
    layout->documentSize();
}

void RichTextBox::lineOf(int position, int *line, int *lineStart) const
{
    const QTextDocument *doc = document();
    const QTextBlock target = doc->findBlock(std::clamp(position, 0, std::max(0, doc->characterCount() - 1)));
    layOutTo(target);
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b != target; b = b.next())
        lines += linesOf(b);
    int inBlock = 0;
    int start = target.position();
    if (const QTextLayout *layout = target.layout(); layout && layout->lineCount() > 0) {
        // lineForTextPosition takes a position relative to the paragraph. Without a valid line,
        // the line start falls back to the paragraph's start.
        const QTextLine l = layout->lineForTextPosition(position - target.position());
        if (l.isValid()) {
            inBlock = l.lineNumber();
            start = target.position() + l.textStart();
        }
    }
    if (line)
        *line = lines + inBlock;
    if (lineStart)
        *lineStart = start;
}

int RichTextBox::lineCount() const
{
    // Paragraphs not laid out yet count one line; the layout that runs behind the editing
    // (layoutStep) makes the count exact and says so with layoutSettled().
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += linesOf(b);
    return lines;
}

void RichTextBox::layoutStep()
{
    // Each call to layOutTo covers up to 33 paragraphs, and calls repeat until 8 ms have passed.
    // The place to continue from is then stored, and the zero-interval timer gives the event loop
    // a turn before the next slice. Reaching the end resets the place to block 0 and emits
    // layoutSettled.
    QElapsedTimer clock;
    clock.start();
    const QTextDocument *doc = document();
    QTextBlock b = doc->findBlockByNumber(m_layoutBlock);
    // Paragraphs that already have lines are skipped first, so a restart begins at the first
    // paragraph from m_layoutBlock on that still needs laying out.
    while (b.isValid() && b.layout() && b.layout()->lineCount() > 0)
        b = b.next();
    while (b.isValid()) {
        // A few paragraphs at a time, for a few milliseconds a turn of the event loop.
        QTextBlock ahead = b;
        for (int i = 0; i < 32 && ahead.next().isValid(); ++i)
            ahead = ahead.next();
        layOutTo(ahead);
        b = ahead.next();
        if (clock.elapsed() >= 8)
            break;
    }
    if (b.isValid()) {
        m_layoutBlock = b.blockNumber();
        m_layoutTimer->start();
        return;
    }
    m_layoutBlock = 0;
    emit layoutSettled();
}

int RichTextBox::lineFromChar(int position) const
{
    int line = 0;
    lineOf(position, &line, nullptr);
    return line;
}

int RichTextBox::lineIndex(int line) const
{
    if (line >= 0)
        layOutTo(QTextBlock());
    if (line < 0) {
        int start = 0;
        lineOf(textCursor().position(), nullptr, &start);
        return start;
    }
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const int n = std::max(1, b.layout() ? b.layout()->lineCount() : 1);
        if (line < lines + n) {
            const QTextLayout *layout = b.layout();
            return b.position() + (layout && layout->lineCount() > line - lines ? layout->lineAt(line - lines).textStart() : 0);
        }
        lines += n;
    }
    return -1;
}

int RichTextBox::firstVisibleLine() const
{
    const QTextDocument *doc = document();
    const QAbstractTextDocumentLayout *layout = doc->documentLayout();
    // The scroll bar's value is the document's y offset in pixels. The first line whose bottom
    // lies below that offset is the first one visible, and each line's rectangle is added to its
    // paragraph's top. Past the end, the last line is returned.
    layout->documentSize();
    const int top = verticalScrollBar()->value();
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        const int n = std::max(1, tl ? tl->lineCount() : 1);
        if (r.bottom() > top) {
            for (int i = 0; tl && i < tl->lineCount(); ++i)
                if (r.top() + tl->lineAt(i).rect().bottom() > top)
                    return lines + i;
            return lines;
        }
        lines += n;
    }
    return std::max(0, lines - 1);
}

void RichTextBox::scrollLines(int count)
{
    if (count == 0)
        return;
    const QTextDocument *doc = document();
    const QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int target = std::max(0, firstVisibleLine() + count);
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        const int n = std::max(1, tl ? tl->lineCount() : 1);
        if (target < lines + n) {
            const QRectF r = layout->blockBoundingRect(b);
            const double y = r.top() + (tl && tl->lineCount() > target - lines ? tl->lineAt(target - lines).y() : 0);
            verticalScrollBar()->setValue(int(std::floor(y)));
            return;
        }
        lines += n;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// --- events ---

int RichTextBox::vbKeyCode(int key)
{
    // Letters and digits keep their Qt values, which equal their ASCII codes ("A" is 65, "0" is
    // 48). F1 through F24 map from 112 on, so F5 gives 116. Keys not listed give 0, and the key
    // handlers then emit nothing for them.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Backtab shares Tab's code; the shift state tells the two apart.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

int RichTextBox::vbShift(Qt::KeyboardModifiers m)
{
    // Shift is 1, Ctrl 2 and Alt 4, combined bit by bit, so Ctrl+Shift gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int RichTextBox::vbButton(Qt::MouseButton button)
{
    // Any other button gives 0.
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // The order matters. KeyDown goes out first. Then come undo and the blocked formatting
    // shortcuts; then, in an editable box, cut, the removal keys, paragraph breaks and typing over
    // a selection, each of which ends the handling. Everything else reaches QTextEdit.
    int code = vbKeyCode(event->key());
    const int shift = vbShift(event->modifiers());
    if (code != 0) {
        emit KeyDown(code, shift);
        if (code == 0) {
            event->accept();
            return;
        }
    }
    // Ctrl+Z undoes, and undoes the undo, as the Edit menu's UnDo does.
    if (event->matches(QKeySequence::Undo) || (event->key() == Qt::Key_Z && shift == 2)) {
        Undo();
        event->accept();
        return;
    }
    // The design's shortcuts are the only formatting keys; Qt's own would act twice.
    if (shift == 2 && (event->key() == Qt::Key_B || event->key() == Qt::Key_I || event->key() == Qt::Key_U)) {
        event->accept();
        return;
    }
    if (textInteractionFlags() & Qt::TextEditable) {
        // The caret's typing format loses hidden text before any edit key acts.
        typeWithoutHiddenText();
        if (event->matches(QKeySequence::Cut)) {
            Cut();
            event->accept();
            return;
        }
        // Every removal key becomes a range removed through HiddenTextEdit, instead of the text
        // control deleting it, so hidden text follows the same rule as any other removal.
        if (const auto range = keyRemoves(event)) {
            QTextCursor c = textCursor();
            c.setPosition(range->first);
            c.setPosition(range->second, QTextCursor::KeepAnchor);
            RtfCommon::HiddenTextEdit::remove(c);
            setTextCursor(c);
            event->accept();
            return;
        }
        // A new paragraph takes the format of the one it splits, but for a rule under it and a
        // heading's level, as the text control has it. (The text control would only take the
        // format off an empty paragraph that has one of its own, and split nothing.)
        if (event->matches(QKeySequence::InsertParagraphSeparator) && !textCursor().currentList()) {
            replaceSelection([&] {
                QTextCursor c = textCursor();
                QTextBlockFormat paragraph = c.blockFormat();
                QTextCharFormat text = c.charFormat();
                RtfCommon::clearHiddenText(paragraph); // the hidden text stays with the first half
                paragraph.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
                if (paragraph.hasProperty(QTextFormat::HeadingLevel)) {
                    paragraph.clearProperty(QTextFormat::HeadingLevel);
                    text = QTextCharFormat();
                }
                c.insertBlock(paragraph, text);
                setTextCursor(c);
            });
            ensureCursorVisible();
            event->accept();
            return;
        }
        // Typing over a selection; a new paragraph in a list, which an empty item ends.
        if (typesText(event)
            && (textCursor().hasSelection() || event->matches(QKeySequence::InsertParagraphSeparator))) {
            // The base handler types inside replaceSelection, so the removal and the typing are
            // one undo step.
            replaceSelection([&] { QTextEdit::keyPressEvent(event); });
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

std::optional<std::pair<int, int>> RichTextBox::keyRemoves(const QKeyEvent *event) const
{
    // The keys and the characters they remove as the text control has them.
    QTextCursor c = textCursor();
    const auto selected = [&c]() -> std::optional<std::pair<int, int>> {
        if (!c.hasSelection())
            return std::nullopt;
        return std::pair(c.selectionStart(), c.selectionEnd());
    };
    // Backspace held with only Shift or the group-switch modifier counts, as does whatever the
    // platform binds to Backspace.
    const bool backspace = (event->key() == Qt::Key_Backspace
                            && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::GroupSwitchModifier)))
        || event->matches(QKeySequence::Backspace);
    if (backspace) {
        if (c.hasSelection())
            return selected();
        // At a paragraph's start a list item leaves its list, an indented paragraph moves out.
        if (c.atBlockStart() && (c.currentList() || c.blockFormat().indent() > 0))
            return std::nullopt;
        const int to = c.position();
        int from = to - 1;
        if (from < 0)
            return std::nullopt;
        // A surrogate pair is removed whole. Example: caret at 5 after a pair at 3 and 4. Position
        // 4 is a low surrogate and 3 a high one, so 3 to 5 is removed.
        if (from > 0 && document()->characterAt(from).isLowSurrogate()
            && document()->characterAt(from - 1).isHighSurrogate())
            --from;
        return std::pair(from, to);
    }
    if (event->matches(QKeySequence::Delete)) {
        // Delete at the document's end cannot move the cursor, so nothing is selected and the key
        // goes on to the text control.
        if (!c.hasSelection())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        return selected();
    }
    if (event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!c.hasSelection())
            c.movePosition(event->matches(QKeySequence::DeleteEndOfWord) ? QTextCursor::NextWord
                                                                         : QTextCursor::PreviousWord,
                           QTextCursor::KeepAnchor);
        return selected();
    }
    if (event->matches(QKeySequence::DeleteEndOfLine)) {
        const QTextBlock block = c.block();
        // With the caret before the paragraph's last character, one character to the right is
        // selected; elsewhere the selection runs to the paragraph's end. At the very end nothing
        // is selected, and nullopt is returned.
        c.movePosition(c.position() == block.position() + block.length() - 2 ? QTextCursor::Right
                                                                              : QTextCursor::EndOfBlock,
                       QTextCursor::KeepAnchor);
        return selected();
    }
    return std::nullopt;
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    typeWithoutHiddenText();
    // Text an input method gives replaces the selection, as a key does.
    if ((textInteractionFlags() & Qt::TextEditable) && textCursor().hasSelection()
        && (!event->commitString().isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0)) {
        // Only events that bring or replace text go through replaceSelection; a bare caret or
        // attribute update leaves the selection as it is.
        replaceSelection([&] { QTextEdit::inputMethodEvent(event); });
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void RichTextBox::keyReleaseEvent(QKeyEvent *event)
{
    const int code = vbKeyCode(event->key());
    if (code != 0)
        emit KeyUp(code, vbShift(event->modifiers()));
    QTextEdit::keyReleaseEvent(event);
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor selection = textCursor();
    // The press is tested before the base handler runs, because that handler may move the caret
    // and drop the selection. A press on either end of the selection counts as inside.
    m_mayDrag = false;
    if (event->button() == Qt::LeftButton && selection.hasSelection()) {
        const int at = cursorForPosition(event->position().toPoint()).position();
        m_mayDrag = at >= selection.selectionStart() && at <= selection.selectionEnd();
    }
    QTextEdit::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    // MouseDown goes out after the base handler, so the owner sees the caret already moved.
    emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()), p.x(), p.y());
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    const QTextCursor selection = textCursor();
    if (!m_mayDrag || !(event->buttons() & Qt::LeftButton) || !selection.hasSelection()
        || !(textInteractionFlags() & Qt::TextEditable)) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    // The text control may drag the selection away from here, once the pointer is far enough:
    // the drop (in this text or elsewhere) ends before the move does. The selection's hidden
    // text follows the rule of every removal, in the drop's undo step.
    RtfCommon::HiddenTextEdit edit(selection);
    // Cursors that keep their places on insertion sit at the selection's start and one character
    // into it. A drag that moves the text removes the selection and brings them together; a drag
    // that copies leaves them apart.
    QTextCursor start(document());
    start.setPosition(selection.selectionStart());
    start.setKeepPositionOnInsert(true);
    QTextCursor inside(start);
    inside.setPosition(selection.selectionStart() + 1);
    inside.setKeepPositionOnInsert(true);
    QTextCursor end(document());
    end.setPosition(selection.selectionEnd());
    QTextEdit::mouseMoveEvent(event);
    // A character of the selection still there keeps the two apart.
    if (inside.position() != start.position())
        return;
    m_mayDrag = false;
    QTextCursor c(document());
    c.setPosition(start.position());
    // Joining the previous edit block puts the hidden-text handling into the drop's undo step.
    c.joinPreviousEditBlock();
    edit.removed(c);
    edit.finish(end);
    c.endEditBlock();
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared, so a later move with the button up is not taken for a drag.
    m_mayDrag = false;
    QTextEdit::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseUp(vbButton(event->button()), vbShift(event->modifiers()), p.x(), p.y());
}
