#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QWidget;

namespace testsupport {

// Grabs the window as the user would see it and keeps the picture beside the
// test program (screenshots/<fileName>) for a look by eye.
QImage shoot(QWidget *window, const QString &fileName);

// A stored OLE colour as the screen shows it (magenta where it is not one).
QColor ole(qint32 value);

// Shaded fills and scaled pictures land within a step or two of their colours.
bool near(const QColor &seen, const QColor &wanted);

// How well a control's caption stands out from its face, as drawn: the
// highest contrast ratio (1 to 21, as the web's accessibility rules count it)
// between any pixel and the face colour of its row, sampled at the left edge.
// A caption drawn in (nearly) the face's colour comes out near 1.
double captionContrast(QWidget *control);

} // namespace testsupport
