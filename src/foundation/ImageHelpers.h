#pragma once

#include <QString>

// Whether the file is a BMP, GIF, JPEG or PNG picture, judged by its content;
// false for anything else, a missing file included.
bool IsSupportedImageFile(const QString &path);

// Returns the path of a JPEG version of the picture: the path itself when it
// already is a JPEG (nothing is touched then), otherwise the target after
// converting. An empty target means the path with its file name's extension
// replaced by ".jpg". An existing target is replaced; the source is deleted
// when asked. Empty text when the picture cannot be read or the JPEG cannot
// be written.
QString ConvertImageToJpeg(const QString &path, bool deleteSource, const QString &target = {});
