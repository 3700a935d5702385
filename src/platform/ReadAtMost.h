#pragma once

#include <QByteArray>
#include <QIODevice>

// What the device holds from where it stands, but never more than `limit` bytes. Readers of files
// whose size they bound (Opt.ini, a record list, a guide page) ask for the bound and a byte more,
// to tell a file over it: QIODevice::read(limit) would set `limit` bytes aside first, megabytes
// for a file of a few hundred bytes. This sets aside what a file says it holds (and a byte more,
// to see whether it grew), and reads what is not a plain file (a device, a pipe) in pieces.
QByteArray readAtMost(QIODevice &device, qint64 limit);
