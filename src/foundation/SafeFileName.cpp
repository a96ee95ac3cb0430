/*
 * Builds file names from outside text: cleaned() strips separators, control characters and double
 * dots, and the two public functions add a fallback name or a free number.
 */
#include "foundation/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/modMain.h"

namespace {

QString cleaned(QString name)
{
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        kept.append(c);
    }
    // Separators must be gone before this step: "./." turns into ".." only once its slash is
    // removed.
    while (kept.contains(QLatin1String("..")))
        kept.replace(QLatin1String(".."), QString());
    return kept.trimmed();
}

} // namespace

QString SafeUrlFileName(const QString &url, int number)
{
    const QString name = cleaned(JustUrlFileName(url));
    return name.isEmpty() ? QString::number(number) : name;
}

QString FreeFilePath(const QString &folder, const QString &name)
{
    QString safe = cleaned(name);
    // A lone dot can survive cleaning, as "..." becomes ".", and would name the folder itself.
    if (safe.isEmpty() || safe == QLatin1String("."))
        safe = QStringLiteral("file");
    const QDir dir(folder);
    QString candidate = dir.filePath(safe);
    if (!QFileInfo::exists(candidate))
        return candidate;
    const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: ".profile" becomes ".profile-2", while "a.tar.gz" becomes
    // "a.tar-2.gz".
    const QString stem = dot > 0 ? safe.left(dot) : safe;
    const QString extension = dot > 0 ? safe.mid(dot) : QString();
    for (int n = 2;; ++n) {
        candidate = dir.filePath(stem + QLatin1Char('-') + QString::number(n) + extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
