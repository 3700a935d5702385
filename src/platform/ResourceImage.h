#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures (skins, button faces, icons below the program folder), decoded once
// and shared: many windows draw from the same few files. Their format is taken from the file
// name (our art is BMP and PNG), so reading one loads no image plugin to find out what it is.
namespace ResourceImage {

// The picture of AppPaths::resource(relative); a null image when it is missing or unreadable.
// A file changed on disk since it was read is read again.
QImage load(const QString &relative);

// The same for a file given by its path.
QImage loadFile(const QString &path);

// An uncompressed 24-bit Windows bitmap (what our art is) decoded from its bytes, as the image
// reader would; a null image for anything else (the reader's business).
QImage decodeBitmap(QByteArrayView bytes);

// A PNG of 8-bit RGB or RGBA, not interlaced, with no colour, transparency or text chunks (what our
// art is) decoded from its bytes, as the image reader would (the same format, pixels and
// resolution); a null image for anything else (the reader's business). The image reader would
// list the image plugins first, even for a PNG.
QImage decodePng(QByteArrayView bytes);

// The size of such a bitmap of AppPaths::resource(relative), from its header, without decoding it;
// an invalid size when the file is missing or decodeBitmap would not read it. Read once a file.
QSize bitmapSize(const QString &relative);

// Lets go of the large pictures (skins) that no window holds any more, such as the splash's once
// it is closed; they are read again if wanted. Small ones (button faces) stay: many windows share them.
void forgetUnusedLarge();

// The picture as a pixmap, and as an icon (null when missing).
QPixmap pixmap(const QString &relative);
QIcon icon(const QString &relative);

} // namespace ResourceImage
