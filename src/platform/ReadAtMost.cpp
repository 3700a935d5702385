#include "ReadAtMost.h"

#include <algorithm>

QByteArray readAtMost(QIODevice &device, qint64 limit)
{
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray bytes;
    const qint64 said = device.isSequential() ? 0 : device.size() - device.pos();
    qint64 piece = said > 0 ? said + 1 : kPiece;
    while (bytes.size() < limit) {
        const qint64 want = std::min(piece, limit - qint64(bytes.size()));
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(want));
        const qint64 got = device.read(bytes.data() + at, want);
        bytes.resize(at + qsizetype(std::max<qint64>(got, 0)));
        // The end: nothing more, or a plain file read to the size it has now.
        if (got <= 0 || (got < want && !device.isSequential() && device.atEnd()))
            break;
        piece = kPiece;
    }
    return bytes;
}
