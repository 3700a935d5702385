#include "RtfCommon.h"

#include <QAtomicInteger>
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtEndian>

#include <algorithm>

namespace RtfCommon {

QByteArray bmpFromDib(const QByteArray &dib)
{
    if (dib.size() < 40)
        return {};
    const auto *d = reinterpret_cast<const uchar *>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 colours = 0;
    quint32 masks = 0;
    if (headerSize >= 40) {
        const quint16 bitCount = qFromLittleEndian<quint16>(d + 14);
        const quint32 compression = qFromLittleEndian<quint32>(d + 16);
        const quint32 used = qFromLittleEndian<quint32>(d + 32);
        colours = used ? used : (bitCount <= 8 ? (1u << bitCount) : 0);
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
        if (colours > 65536)
            return {};
    }
    const quint64 offset = 14 + quint64(headerSize) + masks + quint64(colours) * 4;
    if (offset > quint64(dib.size()) + 14)
        return {};
    QByteArray bmp(14, '\0');
    auto *h = reinterpret_cast<uchar *>(bmp.data());
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), h + 2);
    qToLittleEndian<quint32>(quint32(offset), h + 10);
    bmp += dib;
    return bmp;
}

namespace {

QAtomicInteger<quint64> hiddenRuns;

// The properties that add `text` to the hidden text `was` carries, under its id or a new one.
template <class Format>
Format withHiddenText(const Format &was, const QString &text)
{
    Format hidden;
    hidden.setProperty(HiddenTextProperty, hiddenTextOf(was) + text);
    const quint64 id = hiddenTextId(was);
    hidden.setProperty(HiddenTextIdProperty, id ? id : hiddenRuns.fetchAndAddRelaxed(1) + 1);
    return hidden;
}

} // namespace

void insertHiddenText(const QTextCursor &cursor, const QString &text)
{
    QTextCursor at(cursor);
    const int position = at.position();
    at.setPosition(position);
    if (position > at.block().position()) {
        // The character before: a cursor that selects it, ending after it, reads its format.
        at.setPosition(position - 1);
        at.setPosition(position, QTextCursor::KeepAnchor);
        at.mergeCharFormat(withHiddenText(at.charFormat(), text));
    } else {
        at.mergeBlockFormat(withHiddenText(at.blockFormat(), text));
    }
}

QString hiddenTextOf(const QTextFormat &format)
{
    if (!format.hasProperty(HiddenTextProperty))
        return {};
    QString text = format.stringProperty(HiddenTextProperty);
    if (text.isNull())
        text = QLatin1String("");
    return text;
}

quint64 hiddenTextId(const QTextFormat &format)
{
    return format.hasProperty(HiddenTextIdProperty) ? format.property(HiddenTextIdProperty).toULongLong() : 0;
}

void clearHiddenText(QTextFormat &format)
{
    format.clearProperty(HiddenTextProperty);
    format.clearProperty(HiddenTextIdProperty);
}

namespace {

// One hidden run of a paragraph, at its place: the paragraph's own, or one that characters in a
// row carry (from the first of them to the place after the last).
struct Run
{
    HiddenText hidden;
    int first = 0;
    int place = 0;
    bool paragraph = false;
};

// The hidden runs of `block`: the paragraph's own first, then those of its characters in order.
QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    const QTextBlockFormat bf = block.blockFormat();
    if (const quint64 id = hiddenTextId(bf))
        runs.append({{id, hiddenTextOf(bf)}, block.position(), block.position(), true});
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        const quint64 id = hiddenTextId(cf);
        if (id == 0)
            continue;
        const int end = f.position() + f.length();
        Run *last = runs.isEmpty() ? nullptr : &runs.last();
        if (last && !last->paragraph && last->hidden.id == id && last->place == f.position()) {
            // The writer writes the text of the last carrier.
            last->place = end;
            last->hidden.text = hiddenTextOf(cf);
        } else {
            runs.append({{id, hiddenTextOf(cf)}, f.position(), end, false});
        }
    }
    return runs;
}

bool wholeText(const QTextDocument *doc, int start, int end)
{
    return start <= 0 && end >= doc->characterCount() - 1;
}

// The format of the character before `position`, which lies inside its paragraph.
QTextCharFormat formatBefore(const QTextDocument *doc, int position)
{
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(position - 1);
    c.setPosition(position, QTextCursor::KeepAnchor);
    return c.charFormat();
}

// Makes `hidden` (none for id 0) the own hidden text of the paragraph at `at`.
void setParagraphHidden(const QTextCursor &at, const HiddenText &hidden)
{
    QTextBlockFormat f = at.blockFormat();
    if (hiddenTextId(f) == hidden.id && (hidden.id == 0 || hiddenTextOf(f) == hidden.text))
        return;
    clearHiddenText(f);
    if (hidden.id != 0) {
        f.setProperty(HiddenTextProperty, hidden.text);
        f.setProperty(HiddenTextIdProperty, hidden.id);
    }
    // Only the paragraph at `at`, whatever `at` selects.
    QTextCursor c(at.document());
    c.setPosition(at.position());
    c.setBlockFormat(f);
}

} // namespace

HiddenTextEdit::HiddenTextEdit(const QTextCursor &selection)
{
    const QTextDocument *doc = selection.document();
    if (!doc)
        return;
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    m_removes = start != end;
    const QTextBlock first = doc->findBlock(start);
    m_opensParagraph = first.position() == start;
    // A selection of the whole text spans every hidden text in it.
    if (m_removes && wholeText(doc, start, end))
        return;
    if (m_opensParagraph)
        m_lead = {hiddenTextId(first.blockFormat()), hiddenTextOf(first.blockFormat())};
    if (!m_removes)
        return;
    // Only the paragraph the removal ends in holds hidden text at its end: the paragraph's own
    // when the removal ends at its start, else what the characters before the end carry, unless
    // characters before the removal carry it too.
    for (const Run &r : runsOf(doc->findBlock(end)))
        if (r.place == end && r.first >= start)
            m_kept.append(r.hidden);
}

void HiddenTextEdit::removed(const QTextCursor &at)
{
    m_place = QTextCursor(at.document());
    m_place.setPosition(at.position());
    // What comes in goes after the place. (Its anchor moves on with an insertion: only its
    // position counts.)
    m_place.setKeepPositionOnInsert(true);
    if (m_removes && m_opensParagraph && m_place.atBlockStart())
        setParagraphHidden(m_place, m_lead);
}

void HiddenTextEdit::finish(const QTextCursor &at) const
{
    if (m_opensParagraph && m_lead.id != 0 && !m_place.isNull()) {
        // A paste at the very start of the text gives the paragraph the pasted one's format, and
        // a new paragraph in an empty list item takes the item's off: the paragraph's own hidden
        // text stays, in front of what the paste brought.
        QTextCursor place(m_place.document());
        place.setPosition(m_place.position());
        const QTextBlockFormat f = place.blockFormat();
        const quint64 there = hiddenTextId(f);
        if (place.atBlockStart() && there != m_lead.id) {
            HiddenText lead = m_lead;
            if (there != 0)
                lead.text += hiddenTextOf(f);
            setParagraphHidden(place, lead);
        }
    }
    if (!m_removes)
        return;
    QTextCursor c(at.document());
    c.setPosition(at.position());
    const QTextBlock block = c.block();
    for (const HiddenText &kept : m_kept) {
        if (c.position() > block.position()) {
            if (hiddenTextId(formatBefore(c.document(), c.position())) != kept.id)
                insertHiddenText(c, kept.text);
            continue;
        }
        const quint64 there = hiddenTextId(c.blockFormat());
        if (there == kept.id)
            continue;
        // A paragraph split at its start carries a copy of the run of the paragraph before,
        // which keeps it: the hidden text kept is this paragraph's own.
        if (there != 0 && block.previous().isValid() && hiddenTextId(block.previous().blockFormat()) == there)
            setParagraphHidden(c, kept);
        else
            insertHiddenText(c, kept.text);
    }
}

void HiddenTextEdit::remove(QTextCursor &cursor)
{
    HiddenTextEdit edit(cursor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    edit.removed(cursor);
    edit.finish(cursor);
    cursor.endEditBlock();
}

namespace {

// Takes the hidden text off the characters [from, to) of one fragment.
void clearCharHidden(QTextCursor &c, const QTextFragment &fragment, int from, int to)
{
    QTextCharFormat format = fragment.charFormat();
    clearHiddenText(format);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.setCharFormat(format);
}

} // namespace

void dropHiddenTextCopies(QTextDocument *doc, int from, int to)
{
    const int last = std::max(0, doc->characterCount() - 1);
    QTextBlock first = doc->findBlock(std::clamp(from, 0, last));
    if (first.previous().isValid())
        first = first.previous();
    QTextBlock stop = doc->findBlock(std::clamp(to, 0, last));
    if (stop.next().isValid())
        stop = stop.next();
    // What came in: the characters [from, to) and the paragraphs that start after `from`, up to
    // the one at `to` (whose text was there before, but not its start).
    const auto newParagraph = [from, to](const QTextBlock &b) { return b.position() > from && b.position() <= to; };
    const auto allNew = [from, to](const QTextFragment &f) {
        return f.position() >= from && f.position() + f.length() <= to;
    };
    // The runs carried by what was there before.
    QSet<quint64> before;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (const quint64 id = hiddenTextId(b.blockFormat()); id != 0 && !newParagraph(b))
            before.insert(id);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const quint64 id = hiddenTextId(it.fragment().charFormat()); id != 0 && !allNew(it.fragment()))
                before.insert(id);
        if (b == stop)
            break;
    }
    QTextCursor c(doc);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (newParagraph(b) && before.contains(hiddenTextId(b.blockFormat()))) {
            c.setPosition(b.position());
            setParagraphHidden(c, {});
        }
        QList<QTextFragment> copies;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (before.contains(hiddenTextId(it.fragment().charFormat())))
                copies.append(it.fragment());
        for (const QTextFragment &f : copies) {
            // The characters of the fragment that came in.
            const int start = std::max(from, f.position());
            const int end = std::min(to, f.position() + f.length());
            if (start < end)
                clearCharHidden(c, f, start, end);
        }
        if (b == stop)
            break;
    }
}

QSet<quint64> hiddenTextSpanned(const QTextDocument *doc, int start, int end)
{
    QSet<quint64> ids;
    if (end <= start)
        return ids;
    const bool whole = wholeText(doc, start, end);
    for (QTextBlock b = whole ? doc->begin() : doc->findBlock(start); b.isValid() && (whole || b.position() <= end);
         b = b.next()) {
        for (const Run &r : runsOf(b)) {
            const bool spanned = r.paragraph ? start < r.place && r.place < end : start <= r.first && r.place < end;
            if (whole || spanned)
                ids.insert(r.hidden.id);
        }
    }
    return ids;
}

void keepOnlyHiddenText(QTextDocument *doc, const QSet<quint64> &ids)
{
    QTextCursor c(doc);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        if (const quint64 id = hiddenTextId(b.blockFormat()); id != 0 && !ids.contains(id))
            setParagraphHidden(c, {});
        QList<QTextFragment> dropped;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const quint64 id = hiddenTextId(it.fragment().charFormat()); id != 0 && !ids.contains(id))
                dropped.append(it.fragment());
        for (const QTextFragment &f : dropped)
            clearCharHidden(c, f, f.position(), f.position() + f.length());
    }
}

namespace {

// Whether every chunk of PNG data lies within the data: the PNG library takes a chunk's length
// as the file gives it and makes room for all of it first, so one damaged length in a picture of
// a few hundred bytes had it fill a gigabyte.
bool pngChunksFit(const QByteArray &data)
{
    if (!data.startsWith("\x89PNG\r\n\x1a\n"))
        return true;   // not PNG after all: the reader says so
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    qint64 at = 8;
    while (at + 8 <= data.size()) {
        const qint64 length = qFromBigEndian<quint32>(d + at);
        const bool end = data.mid(at + 4, 4) == "IEND";
        at += 12 + length;
        if (at > data.size())
            return false;
        if (end)
            return true;
    }
    return true;
}

} // namespace

namespace {

PictureFit fitOf(QImageReader &reader, const QByteArray &data, const QByteArray &format, int maxSide,
                 qint64 pixelsLeft)
{
    if (data.isEmpty() || (format == "PNG" && !pngChunksFit(data)))
        return PictureFit::Damaged;
    return fitOfSize(reader.size(), maxSide, pixelsLeft);
}

} // namespace

PictureFit fitOfSize(QSize size, int maxSide, qint64 pixelsLeft)
{
    if (!size.isValid() || size.isEmpty())
        return PictureFit::Damaged;
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.width() > maxSide || size.height() > maxSide || pixels > MaxPicturePixels)
        return PictureFit::TooLarge;
    if (pixelsLeft >= 0 && pixels > pixelsLeft)
        return PictureFit::PastBudget;
    return PictureFit::Fits;
}

PictureFit pictureFit(const QByteArray &data, const QByteArray &format, int maxSide, qint64 pixelsLeft)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return fitOf(reader, data, format, maxSide, pixelsLeft);
}

QImage decodePicture(const QByteArray &data, const QByteArray &format, int maxSide, qint64 pixelsLeft,
                     PictureFit *fit)
{
    PictureFit dummy;
    PictureFit &why = fit ? *fit : dummy;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    why = fitOf(reader, data, format, maxSide, pixelsLeft);
    if (why != PictureFit::Fits)
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        why = PictureFit::Damaged;
        return {};
    }
    return image;
}

qint64 picturePixels(const QTextDocument *doc)
{
    QSet<QString> seen;
    qint64 pixels = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat image = f.toImageFormat();
            if (seen.contains(image.name()))
                continue;
            seen.insert(image.name());
            const QImage picture = pictureOf(doc, image);
            pixels += qint64(picture.width()) * picture.height();
        }
    return pixels;
}

QTextImageFormat addPicture(QTextDocument *doc, const QImage &image, QSizeF size)
{
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("picture:%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(size.width());
    f.setHeight(size.height());
    return f;
}

QImage pictureOf(const QTextDocument *doc, const QTextImageFormat &format)
{
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (v.canConvert<QImage>() && v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.typeId() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

} // namespace RtfCommon

