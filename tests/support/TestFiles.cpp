/*
 * Makes, reads and writes raw byte content for tests, without any text conversion.
 */
#include "support/TestFiles.h"

#include <QFile>

namespace testsupport {

QByteArray everyByte(int times)
{
    QByteArray bytes;
    for (int round = 0; round < times; ++round) {
        for (int value = 0; value < 256; ++value)
            bytes.append(char(value));
    }
    return bytes;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file first, and a write that takes fewer bytes than given
    // counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace testsupport
