#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Every byte value from 0 to 255 in order, times times over: a body no text
// handling may change (a NUL, a CR LF or a bad UTF-8 sequence in the middle).
QByteArray everyByte(int times);

// The file's bytes, or "<missing>" where it cannot be read, so that a missing
// file never passes for an empty one.
QByteArray contentOf(const QString &path);

// Writes the bytes as the whole file; false where that fails.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport
