#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An INI file held in memory, with the rules of the Windows profile functions that every stored
// file of the program was written with:
// - section and key names match without regard to case; blanks around them are ignored, on the
//   file's side and on the caller's;
// - blanks around a value are dropped and one enclosing pair of " or ' quotes is removed; a
//   value that would read back changed that way (blanks at an end, quotes at both ends, "" alone)
//   is written inside one more pair of double quotes, so every value reads back as written, here
//   and in any reader with these rules; other values are written as they are;
// - a write creates the section when missing, replaces the first matching key in place (keeping
//   its spelling) or appends the key after the last non-blank line of its section (in 8-bit text,
//   the last that holds no NUL byte and is no piece of a UTF-16 line); an empty value keeps the key;
// - CR LF, LF and lone CR all end a line; lines that are added end in CR LF;
// - text is UTF-8 (a line with a NUL byte or no UTF-8, which no line of settings of such a file
//   is, reads as Windows-1252); a file whose lines of settings (headers, keys and their values,
//   comments: no control character) are not all valid UTF-8 is Windows-1252 (other lines, such
//   as a stray line of text or a UTF-16 line among 8-bit ones, do not decide it); a file that
//   begins with a UTF-16 byte-order mark (little- or big-endian, as Notepad saves "Unicode") is
//   UTF-16 and is written back as UTF-16 with its mark;
// - a file without a mark that holds NUL bytes is weighed whole: each reading (8-bit text, UTF-16
//   of either order) by the bytes it reads as lines of settings (a comment, a header, a key of at
//   most 64 characters and its value; no control character). When its 8-bit lines make more
//   than half of it, it is 8-bit text, whatever NUL bytes the rest holds (a few UTF-16 lines
//   appended, a damaged line, a block zeroed by a crash). Else, when its UTF-16 lines of an order
//   do, it is UTF-16 of that order. Short of both, it is UTF-16 only on evidence of it: its byte
//   pairs that hold one NUL hold it on the same side ("[" then NUL: little-endian; NUL then "[":
//   big-endian), as the high bytes of Latin text give, however many pairs hold none (values
//   mostly in another script), and they are more than stray NULs make (more than the pairs
//   without a NUL that hold a line end's byte where UTF-16 has its low byte, as 8-bit text does
//   on every line). UTF-16 is written back the same, without a mark. Every other file is 8-bit
//   text. With that evidence but NULs on both sides alike, or as many pairs all NUL as pairs of
//   text (UTF-32), and no 8-bit majority, its encoding cannot be told (Encoding::Unknown): nothing
//   is read from it and every change is refused, so it is never written in a second encoding;
// - in 8-bit text, NUL bytes at the start of a line (the high byte of a UTF-16 line's end or first
//   character, a zeroed block) are no part of its text. A line that holds NUL bytes (a UTF-16 line
//   among 8-bit lines, or damage) is read as 8-bit text all the same, so the key of a UTF-16 line
//   is not found (a Latin one reads with NULs, which no name that can be written holds), and the
//   line stays as it is, with its line end (keys added to its section go before it);
// - values are not cut at any length.
//
// Changes touch only their own lines: every other line keeps its bytes and its line end, and a
// leading byte-order mark stays. A Windows-1252 file stays Windows-1252 while it can hold the new
// text; when it cannot (or when its bytes would read back as UTF-8 with another meaning), the
// whole file is written as UTF-8 with the same text. So no write changes what another key reads.
// What is no text of the 8-bit file is written back byte for byte whatever its encoding becomes:
// UTF-16 lines among its lines (and the lines without NUL bytes that pieces of them read as, but
// for one that reads as a line of settings or, in UTF-8, otherwise than in Windows-1252) and
// damaged lines with NUL bytes. A UTF-8 file reads such a line as Windows-1252, so it reads the
// same after the change.
// And whatever is written reads back the same: a file without a mark whose new bytes a reader
// would take otherwise (8-bit text with NUL bytes that now look like UTF-16, UTF-16 whose text
// now holds more line ends' bytes in characters of other scripts than Latin characters, a first
// line that begins as a mark does) gets the mark of its encoding in front.
//
// A write that would add or change another line is refused: a value with a line break, a key
// with "=", a line break or a leading "[", an empty key, a section with "]" or a line break. So is
// a name or value that is not valid UTF-16 (it would be written as other characters), or that
// holds a NUL character (the profile functions end text there). A write that changes nothing, giving a key the
// value it reads already, is never refused: what was read and not changed stays as it was.
class IniDocument
{
public:
    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    enum class Encoding : char { Utf8, Cp1252, Utf16Le, Utf16Be, Unknown };
    Encoding encoding() const { return m_encoding; }
    bool isUtf8() const { return m_encoding == Encoding::Utf8; }
    bool isUtf16() const { return m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be; }
    // Whether the file's encoding could not be told: the document is empty, keeps the file's
    // bytes as they are and refuses every change.
    bool isUnknown() const { return m_encoding == Encoding::Unknown; }
    // A byte-order mark in front of the text (always there in a UTF-16 file).
    bool hasBom() const { return m_bom; }
    bool isEmpty() const { return m_lines.isEmpty(); }

    // The value of key in section; nullopt when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Section names in file order, as written (trimmed).
    QStringList sections() const;
    // Key names of the first section named `section`, in file order, as written (trimmed).
    QStringList keys(const QString &section) const;
    // Everything a read finds, in file order: for the first section of each name, the first key
    // of each name in it, with its value as value() gives it. One pass over the document.
    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };
    QList<Entry> entries() const;
    // The same for one section: what a read of each key of the first section of that name finds.
    QList<Entry> entries(const QString &section) const;
    // Whether a line is exactly "[section]" (case-sensitive, nothing trimmed).
    bool hasExactHeader(const QString &section) const;

    // Why writing key = value in section would be refused; "" when it would not.
    static QString refusal(const QString &section, const QString &key, const QString &value);

    // How a value is put on its line. AsNeeded: as it is, or inside one more pair of double
    // quotes when the profile rules would read it back changed. Always: inside one pair of double
    // quotes whatever it holds (a stored form that has them, such as the served path's).
    enum class Quotes : char { AsNeeded, Always };

    // Sets key = value in section: a read gives back `value` as it is. False (and *error) when
    // refused (or the document's encoding is Unknown); nothing changes then.
    bool setValue(const QString &section, const QString &key, const QString &value,
                  QString *error = nullptr, Quotes quotes = Quotes::AsNeeded);
    // The text that follows "key=" on the line of `value`.
    static QString storedForm(const QString &value, Quotes quotes = Quotes::AsNeeded);
    // What a read gives for the text after "key=" (trimmed, one enclosing pair of quotes off).
    static QString asRead(QStringView stored);
    // Removes every section of that name, whatever the spelling of its header, with every line
    // under it. True when something was removed.
    bool removeSection(const QString &section);
    // Removes the sections whose header line is exactly "[section]", as hasExactHeader() finds
    // them, and nothing else. True when something was removed.
    bool removeExactSection(const QString &section);
    // Removes the first matching key of the first section of that name. True when removed.
    bool removeKey(const QString &section, const QString &key);

    // Names match without regard to case; nameHash is a hash that agrees with sameName.
    static bool sameName(QStringView a, QStringView b);
    static size_t nameHash(QStringView name, size_t seed = 0);

    // Decoding of stored text: UTF-8 when valid, else Windows-1252 (lossless both ways).
    static QString decode(const QByteArray &bytes, bool *wasUtf8 = nullptr);
    static QByteArray encodeCp1252(const QString &text, bool *ok = nullptr);
    // Windows-1252 bytes as text, every byte one character.
    static QString decodeCp1252(QByteArrayView bytes);

private:
    // How a line ends: CR LF, LF, a lone CR, or nothing (the last line).
    enum class End : char { CrLf, Lf, Cr, None };
    struct Line
    {
        QByteArray raw;  // the line's bytes, without its end
        QString text;    // the decoded line
        End end = End::CrLf;
        // NUL bytes after the end, in 8-bit text: the high byte of a UTF-16 (little-endian) line
        // end among 8-bit lines. They belong to no line's text.
        qsizetype nuls = 0;
        bool written = false; // put there by a change, not read from the file
    };
    struct Range
    {
        qsizetype header = -1;
        qsizetype begin = -1;
        qsizetype end = -1;
    };

    Range findSection(const QString &section) const;
    qsizetype findKey(const Range &r, const QString &key) const;
    // Whether line `at` is blank, as a separator before a new section.
    bool isBlank(qsizetype at) const;
    // Whether line `at` is a line of the file's text that is not blank (in 8-bit text, one that
    // holds no NUL byte and is no piece of a UTF-16 line: `unread`, as unreadLines() gives it): what
    // is added to a section goes after its last such line.
    bool holdsText(qsizetype at, const QList<bool> &unread) const;
    // Inserts a new line before `at` (CR LF after it; the line before it gets an end if it had none).
    void insertLine(qsizetype at, const QString &text);
    void replaceLine(qsizetype at, const QString &text);
    QByteArray encode(const QString &text, bool *ok) const;
    QString decodeLine(const QByteArray &raw) const;
    QByteArrayView endBytes(End end) const;
    // For each line, whether it is no text of an 8-bit file (UTF-16 text among its lines, damage):
    // a change of the file's encoding keeps it byte for byte.
    QList<bool> unreadLines() const;
    void writeAllAsUtf8();
    // After a change to a Windows-1252 file: the bytes must not read back as UTF-8.
    void keepMeaning();
    // After a change to a file without a mark: when its bytes would be read in another encoding
    // (or as beginning with a mark), the file gets its encoding's mark.
    void keepReadable();
    void afterChange();
    // After lines before `at` were removed: joins what the next read would join.
    void joinAfterRemoval(qsizetype at);

    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    bool m_bom = false;
    QByteArray m_tail; // a UTF-16 file's odd last byte, kept after every line; all of a file of
                       // an Unknown encoding
};
