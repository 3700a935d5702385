#pragma once

#include <QByteArray>

class QTextDocument;
class QTextDocumentFragment;

// Writes a QTextDocument as Rich Text Format that RichEdit, WordPad, LibreOffice Writer and Word
// open with the same text and formatting: a font and a colour table, Windows-1252 text with
// "\'hh" escapes and "\uN" (with a "?" fallback) for everything else, character formatting
// (font, size, bold, italic, underline, strike, sub/superscript, colour, highlight), paragraph
// alignment, indents and spacing, bullets and numbers in the "\pntext"/"\pn" form every one of
// those programs reads, line breaks, tabs, and pictures embedded as PNG ("\pngblip").
//
// Reading what it writes and writing again gives the same bytes.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument *doc);
};
