#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include "platform/Colors.h"

namespace testsupport {

QImage shoot(QWidget *window, const QString &fileName)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QImage image = window->grab().toImage();
    image.save(QDir(folder).filePath(fileName));
    return image;
}

QColor ole(qint32 value)
{
    return platform::Colors::toQColor(value, Qt::magenta);
}

bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) <= 3 && qAbs(seen.green() - wanted.green()) <= 3
        && qAbs(seen.blue() - wanted.blue()) <= 3;
}

} // namespace testsupport
