#pragma once

#include <QString>

// Writes the text as UTF-16 little-endian with a byte-order mark, replacing
// the file. When it cannot be written the user is told "Cannot write file in
// <owner> - WriteUnicodeTextFile." (the program's title, the critical icon
// unless another is given) and false comes back; owner names the window or
// part whose file it is.
bool WriteUnicodeTextFile(const QString &owner, const QString &path, const QString &text, qint16 icon = 16);
