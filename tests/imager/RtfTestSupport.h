#pragma once

// What the RTF tests share: pages built the way the editor makes them, and looks into a
// document that was read back.

#include "RtfCommon.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace RtfTest {

#ifdef QUORVANE_RTF_FIXTURES
// A file of tests/fixtures/rtf.
inline QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(QUORVANE_RTF_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
#endif

// The text of each paragraph.
inline QStringList paragraphs(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The character format at the first occurrence of `text`.
inline QTextCharFormat formatAt(const QTextDocument &doc, const QString &text)
{
    const int at = doc.toPlainText().indexOf(text);
    EXPECT_GE(at, 0) << qPrintable(text);
    const QTextBlock b = doc.findBlock(at);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() <= at && at < f.position() + f.length())
            return f.charFormat();
    }
    return {};
}

inline QTextImageFormat firstPicture(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
    return {};
}

// A page as the editor starts it (DejaVu Sans 9, indents of 30 pixels) with a centred bold
// 16 point `title` in `colour`; the cursor stays at the title's end.
inline QTextCursor startPage(QTextDocument &doc, const QString &title, const QColor &colour)
{
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    doc.setIndentWidth(30);
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(16);
    format.setForeground(colour);
    c.insertText(title, format);
    return c;
}

// A bulleted list of `items` from the cursor's (empty) paragraph on, then a plain paragraph.
inline void insertBullets(QTextCursor &c, const QStringList &items)
{
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    c.createList(bullets);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(items[i]);
    }
    c.insertBlock(QTextBlockFormat());
}

// "Picture: " and a picture of `size` pixels in one `colour`, shown at `shown`.
inline void insertPicture(QTextCursor &c, const QSize &size, const QColor &colour, const QSizeF &shown)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    c.insertText(QStringLiteral("Picture: "));
    c.insertImage(RtfCommon::addPicture(c.document(), image, shown));
}

} // namespace RtfTest
