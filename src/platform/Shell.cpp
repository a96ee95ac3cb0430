/*
 * Opens files and links through the desktop and copies, replaces and deletes files. The opening
 * calls end in openUrl(), the one place where an installed handler takes over from the desktop.
 * copyFile() relies on replaceFile() for its last step.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::Shell {

namespace {
OpenHandler &openHandler()
{
    static OpenHandler handler;
    return handler;
}
} // namespace

OpenHandler setOpenHandler(OpenHandler handler)
{
    // The previous handler is handed back so that the caller can restore it. Setting an empty one
    // brings the desktop back.
    OpenHandler previous = std::move(openHandler());
    openHandler() = std::move(handler);
    return previous;
}

QString specialFolder(Folder folder)
{
    switch (folder) {
    case Folder::Desktop:
    case Folder::DesktopDirectory:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case Folder::AppData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case Folder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Folder::Pictures:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case Folder::Temp:
        return QDir::tempPath();
    }
    return {};
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (const OpenHandler &handler = openHandler())
        return handler(url);
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool isWebLink(const QString &link)
{
    // Strict mode rejects a malformed link instead of repairing it. The host is required too, so
    // "http:page" is refused, as is "mailto:" with its other scheme.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool openExternalLink(const QString &link)
{
    if (!isWebLink(link))
        return false;
    // Trimmed and parsed just as in isWebLink(), so the link that opens is the one that was
    // checked.
    return openUrl(QUrl(link.trimmed(), QUrl::StrictMode));
}

bool copyFile(const QString &from, const QString &to, bool overwrite)
{
    if (!QFileInfo(from).isFile())
        return false;
    const bool replacing = QFileInfo::exists(to);
    // A folder at the target is refused even when overwriting is allowed.
    if (replacing && (!overwrite || QFileInfo(to).isDir()))
        return false;
    // Copied beside the target and renamed over it, so a copy that fails
    // half-way leaves the old file as it was.
    const QString part = to + QStringLiteral(".copying");
    // QFile::copy() does not overwrite, so a part left by an interrupted copy would block this
    // one.
    QFile::remove(part);
    if (!QFile::copy(from, part)) {
        QFile::remove(part);
        return false;
    }
    if (!replaceFile(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool replaceFile(const QString &from, const QString &to, QString *why)
{
    // rename() replaces an existing target, which QFile::rename() refuses to do. It works only
    // within one file system, which is why copyFile() puts its part beside the target.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool deleteFile(const QString &path)
{
    return QFile::remove(path);
}

bool moveToTrash(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    if (QFile::moveToTrash(path))
        return true;
    // Where no trash exists the file still has to go, as the user asked.
    return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}

} // namespace platform::Shell
