#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QTextImageFormat>

class QTextDocument;

// What the RTF reader and writer share: units, bounds and the pictures kept in a document.
namespace RtfCommon {

inline constexpr int TwipsPerPixel = 15;
// The largest font size (half points) and indent (twips) a file may set.
inline constexpr int MaxHalfPoints = 3276;
inline constexpr int MaxIndentTwips = 31680;
// The largest picture data read for one picture.
inline constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;

// A BMP file made of a device-independent bitmap (header, colour table, bits); empty when the
// header is damaged.
QByteArray bmpFromDib(const QByteArray &dib);

// Decodes picture data of `format`; a null image when it is damaged or larger than `maxSide`
// on a side (or larger than 16 million pixels).
QImage decodePicture(const QByteArray &data, const QByteArray &format, int maxSide);

// Adds `image` to the document as an image resource under a name of its own and returns the
// format that shows it at `size` pixels.
QTextImageFormat addPicture(QTextDocument *doc, const QImage &image, QSizeF size);

// The picture a fragment's image format shows; null when the document has none by that name.
QImage pictureOf(const QTextDocument *doc, const QTextImageFormat &format);

} // namespace RtfCommon
