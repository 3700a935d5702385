#pragma once

#include <QString>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QImage;
class QTextBlock;
class QTimer;

// The rich text box of the guide page: a QTextEdit with the properties, messages and events the
// guide editor's commands use, under their design names.
//
// Text and files: Text (plain text, lines ending in CR LF), FileName (setting it loads the file:
// RTF with its formatting, anything else as plain text, UTF-8 when it is valid UTF-8, else
// Windows-1252), SaveFile (RTF). The RTF dialect is RtfReader's and RtfWriter's.
//
// Selection attributes read "no value" (std::nullopt) when they differ inside the selection; with
// no selection they are those of the insertion point, and setting one there formats the text
// typed next. Indents are in pixels: SelIndent is where the first line starts, SelHangingIndent
// how far the following lines stand right of it; BulletIndent is the room a bullet takes.
//
// The window messages of an edit control are member functions: Undo (a second Undo in a row
// redoes), Cut, Copy, Paste (text, rich text or a picture), Clear (the selection, without the
// clipboard), and the line services lineCount, lineFromChar, lineIndex and scrollLines, which
// count lines as they are shown (a wrapped paragraph has several).
//
// ExStyle 0x20 (WS_EX_TRANSPARENT) lets whatever lies beneath show through around the text;
// ExStyle 0 paints the box's own white background.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int WS_EX_TRANSPARENT = 0x20;
    // The largest file FileName loads.
    static constexpr qint64 MaxFileSize = 64LL * 1024 * 1024;

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // --- text and files ---
    QString Text() const;
    void setText(const QString &text);
    // The number of character positions of the text, the extent of SelStart and SelLength: a
    // line break and a picture count one each.
    int TextLength() const;
    QString FileName() const { return m_fileName; }
    // Loads `path` and names it the current file; an empty path only forgets the name. A file
    // that cannot be read raises an AppException and leaves the text as it was. Pictures past
    // the document's budget (RtfCommon::MaxDocumentPixels), too large or damaged are left out
    // and named by PicturesLeftOut.
    void setFileName(const QString &path);
    // The pictures the current file holds that its text does not, since they were left out when
    // it was opened: writing the text over the file drops them from it.
    struct FileLeftOut
    {
        int pictures = 0;   // left out
        int of = 0;         // pictures of a kind the box shows in the file
    };
    FileLeftOut PicturesLeftOutOfFile() const { return m_fileLeftOut; }
    // The text was written over the current file: the file holds what the text holds.
    void FileWritten() { m_fileLeftOut = FileLeftOut(); }
    // Writes the whole content as RTF, replacing the file whole; raises an AppException on failure.
    void SaveFile(const QString &path) const;
    QByteArray TextRTF() const;
    void setTextRTF(const QByteArray &rtf);

    // --- selection ---
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text);

    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    // Colour numbers (red in the low byte).
    std::optional<std::uint32_t> SelColor() const;
    void setSelColor(std::uint32_t color);
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString &name);
    std::optional<float> SelFontSize() const;
    void setSelFontSize(float points);
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool on);
    int BulletIndent() const;
    void setBulletIndent(int px);
    std::optional<int> SelIndent() const;
    void setSelIndent(int px);
    std::optional<int> SelHangingIndent() const;
    void setSelHangingIndent(int px);
    // 0 left, 1 right, 2 centre.
    std::optional<int> SelAlignment() const;
    void setSelAlignment(int alignment);

    // --- the box ---
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked);
    int ExStyle() const { return m_exStyle; }
    void setExStyle(int style);
    void Refresh();

    // --- messages ---
    void Undo();
    void Cut();
    void Copy() { copy(); }
    void Paste() { paste(); }
    void Clear();
    // Pastes the clipboard's text without its formatting; the clipboard keeps what it holds.
    void PastePlain();
    // Whether a picture of `size` pixels may join the text: no larger than a picture of a project
    // may be, and within what the document's budget (RtfCommon::MaxDocumentPixels) has left, so
    // that a saved project opens again whole. A picture refused is named by PicturesLeftOut at
    // once, saying why.
    bool TakesPicture(QSize size);
    // Puts `picture` into the text at the caret, in place of the selection, as a paste of a
    // picture does, in the format of the text there; what is typed next takes that format too.
    // The clipboard is not involved. False when the box is locked or TakesPicture refuses it.
    bool InsertPicture(const QImage &picture);

    // Lines as shown; a paragraph the layout has not reached yet counts one (see layoutSettled).
    int lineCount() const;
    int lineFromChar(int position) const;
    // The first character of `line`; -1: of the line that holds the caret.
    int lineIndex(int line = -1) const;
    // Scrolls the text by whole lines (down for a positive count).
    void scrollLines(int count);
    // The index of the first line shown.
    int firstVisibleLine() const;

    // The design's virtual key code of a key (65 for A, 9 for Tab ...), 0 when it has none.
    static int vbKeyCode(int qtKey);
    static int vbShift(Qt::KeyboardModifiers modifiers);
    static int vbButton(Qt::MouseButton button);

signals:
    void Change();
    // Setting keyCode to 0 cancels the key.
    void KeyDown(int &keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void SelChange();
    // The whole text is laid out: lineCount() is exact until the next change.
    void layoutSettled();
    // Pictures of an opened file, of a paste or of an insertion were left out; `what` names them
    // and says why.
    void PicturesLeftOut(const QString &what);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    template <class T, class Get>
    std::optional<T> charAttribute(Get get) const;
    template <class T, class Get>
    std::optional<T> blockAttribute(Get get) const;
    template <class Apply>
    void forEachSelectedBlock(Apply apply);
    void mergeChar(const QTextCharFormat &f);
    QTextDocument *newDocument();
    void adoptDocument(QTextDocument *doc);
    void selectionMoved();
    // The format of the insertion point, without the hidden text of the character it comes from.
    QTextCharFormat typingFormat() const;
    // What is typed or pasted at the caret next takes the format there without its hidden text
    // (the character's before the caret, or after it at a paragraph's start).
    void typeWithoutHiddenText();
    // Every edit of the user that removes text, or that may bring or copy a paragraph's format,
    // goes through these, so that hidden text goes only when the user's selection spans it and
    // is never doubled (RtfCommon::HiddenTextEdit).
    // Runs `insert` (which puts text in at the caret) in place of the selection, as one edit: the
    // selection goes first, and what comes in takes the format the selection would give it.
    void replaceSelection(const std::function<void()> &insert);
    // The characters a key removes, [first, second), when it removes some; none when it does
    // something else or nothing.
    std::optional<std::pair<int, int>> keyRemoves(const QKeyEvent *event) const;
    void lineOf(int position, int *line, int *lineStart) const;
    // Lays the text out up to `block` (all of it for an invalid block).
    void layOutTo(const QTextBlock &block) const;
    void layoutStep();
    void applyLook();

    QString m_fileName;
    FileLeftOut m_fileLeftOut;
    QTimer *m_layoutTimer = nullptr;
    int m_layoutBlock = 0;
    int m_exStyle = 0;
    bool m_inUndo = false;
    // A press on the selection: a move of the mouse may drag it.
    bool m_mayDrag = false;
    bool m_lastWasUndo = false;
    int m_lastAnchor = -1;
    int m_lastPosition = -1;
};
