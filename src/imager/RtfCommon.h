#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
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

// The pixels the pictures of one document may hold together, decoded: a file of many large
// pictures would otherwise take gigabytes and minutes to open.
inline constexpr qint64 MaxDocumentPixels = 48LL * 1000 * 1000;

// Hidden text (RTF "\v") is kept in an object of its own that takes no room on the page and
// shows nothing; its text is written back as hidden text.
inline constexpr int HiddenTextObject = QTextFormat::UserObject + 1;
inline constexpr int HiddenTextProperty = QTextFormat::UserProperty + 1;

// The format of an object holding `text` hidden, with the character formatting of `visible`.
QTextCharFormat hiddenTextFormat(const QTextCharFormat &visible, const QString &text);
// The hidden text a fragment's format holds; null when it holds none.
QString hiddenTextOf(const QTextCharFormat &format);
// Makes the hidden text of `doc` take no room when it is laid out (and show nothing), also
// under a layout it is given later.
void layOutHiddenText(QTextDocument *doc);

// A BMP file made of a device-independent bitmap (header, colour table, bits); empty when the
// header is damaged.
QByteArray bmpFromDib(const QByteArray &dib);

// Why a picture was not decoded.
enum class PictureFit { Fits, TooLarge, PastBudget, Damaged };

// What decodePicture makes of picture data of `format` by its header alone, decoding nothing:
// Fits when it would decode it (it may still turn out damaged).
PictureFit pictureFit(const QByteArray &data, const QByteArray &format, int maxSide, qint64 pixelsLeft = -1);

// Decodes picture data of `format`; a null image when it is damaged, larger than `maxSide` on a
// side (or than 16 million pixels), or holds more than `pixelsLeft` pixels (none: no bound).
// *fit says which, before anything is decoded where the size alone decides.
QImage decodePicture(const QByteArray &data, const QByteArray &format, int maxSide, qint64 pixelsLeft = -1,
                     PictureFit *fit = nullptr);

// The pixels of the pictures `doc` shows, each picture counted once.
qint64 picturePixels(const QTextDocument *doc);

// Adds `image` to the document as an image resource under a name of its own and returns the
// format that shows it at `size` pixels.
QTextImageFormat addPicture(QTextDocument *doc, const QImage &image, QSizeF size);

// The picture a fragment's image format shows; null when the document has none by that name.
QImage pictureOf(const QTextDocument *doc, const QTextImageFormat &format);

} // namespace RtfCommon
