#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Whether some bytes are a whole picture: they decode, all of them, as an
// image. A 200 with a JPEG cut half-way (which the decoder still draws, grey
// below the cut) or a page of HTML is not a photo. It needs nothing but Qt
// Gui, so the show player, a program of its own, links the very same
// judgement the program's web roads use (WholeAnswer forwards here).
namespace WholePicture {

// True when `bytes` that came over the network decode whole; the picture is
// put in `image` when given. A JPEG must also end with its end marker: a
// transfer can stop short while it still looked whole.
bool decodes(const QByteArray &bytes, QImage *image = nullptr);
// A file of the user's own (a local photo): the decoder's word alone. Many
// cameras write data after a picture's end marker, which is no sign of a cut.
bool decodesOwnFile(const QString &path, QImage *image = nullptr);
bool decodesOwn(const QByteArray &bytes, QImage *image = nullptr);

} // namespace WholePicture
