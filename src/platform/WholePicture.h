#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Whether some bytes are a whole picture: they decode, all of them, as an
// image. A 200 with a JPEG cut half-way (which the decoder still draws, grey
// below the cut) or a page of HTML is not a photo. This file needs nothing
// but Qt Gui, so the show player, a program of its own, compiles the very
// same judgement the program's web roads use (WholeAnswer forwards here).
namespace WholePicture {

// True when `bytes` decode whole; the picture is put in `image` when given.
bool decodes(const QByteArray &bytes, QImage *image = nullptr);
// The same for a file on disk.
bool decodesFile(const QString &path, QImage *image = nullptr);

} // namespace WholePicture
