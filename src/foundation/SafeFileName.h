#pragma once

#include <QString>

// Names for files made from outside text (the tail of a photo address, a
// name in an imported page), kept inside the folder they are written to.

// The address's file name (the text after its last "/") with "/", "\", ".."
// and control characters removed; when nothing is left, the number (its
// decimal text) stands for the name. "?" and the rest stay: they are legal in
// Linux file names.
QString SafeUrlFileName(const QString &url, int number);

// A path inside `folder` for `name` that names no existing file: the name
// itself, else "stem-2.ext", "stem-3.ext", ... `name` is cleaned as above
// first, so the result never leaves the folder.
QString FreeFilePath(const QString &folder, const QString &name);
