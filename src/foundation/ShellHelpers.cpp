/*
 * Carries out file and folder work on top of QFile, QDir and platform::Shell. A path whose last
 * part holds "*" or "?" is split by wildcardPattern() and expanded by matches(); both deletions
 * and the file test of PathExists() share these two, and treat other paths as a single entry.
 * ShellDeleteFile() takes folders too and reports the outcome, while DeleteFileQuiet() leaves
 * folders and read-only files alone and reports nothing. IsSkypeInstalled() also updates the
 * shared strSkypePath.
 */
#include "foundation/ShellHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "foundation/AppState.h"
#include "platform/Shell.h"

namespace {

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// A path whose last part is a wildcard pattern, split into folder and pattern.
struct Pattern {
    QString folder;
    QString pattern;
};

std::optional<Pattern> wildcardPattern(const QString &path)
{
    // Without a separator both searches give -1, so the name below is the whole path.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(cut + 1);
    if (!hasWildcard(name))
        return std::nullopt;
    const QString folder = cut < 0 ? QStringLiteral(".") : (cut == 0 ? QStringLiteral("/") : path.left(cut));
    // "*.*" means every name, with a dot or not.
    return Pattern {folder, name == QLatin1String("*.*") ? QStringLiteral("*") : name};
}

QFileInfoList matches(const Pattern &pattern, QDir::Filters kinds)
{
    QDir folder(pattern.folder);
    // NoDotAndDotDot matters for deletion: without it "*" could match the folder itself and its
    // parent. System is needed to list links whose target is gone.
    return folder.entryInfoList(
        {pattern.pattern}, kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool deleteEntry(const QFileInfo &entry, bool toRecycleBin)
{
    const QString path = entry.absoluteFilePath();
    if (toRecycleBin)
        return platform::Shell::moveToTrash(path);
    // A link goes, never what it points to.
    if (entry.isSymLink() || !entry.isDir())
        return platform::Shell::deleteFile(path);
    return QDir(path).removeRecursively();
}

bool isReadOnly(const QFileInfo &entry)
{
    // Looks at the owner's write bit alone, not at whether the current user may write.
    return !(entry.permissions() & QFileDevice::WriteOwner);
}

} // namespace

QString GetSpecialFolderPath(int folder, QWidget *)
{
    using platform::Shell::Folder;
    QString path;
    switch (folder) {
    case CSIDL_DESKTOP:
        path = platform::Shell::specialFolder(Folder::Desktop);
        break;
    case CSIDL_DESKTOPDIRECTORY:
        path = platform::Shell::specialFolder(Folder::DesktopDirectory);
        break;
    case CSIDL_COMMON_APPDATA:
        path = platform::Shell::specialFolder(Folder::AppData);
        break;
    case CSIDL_PERSONAL:
        path = platform::Shell::specialFolder(Folder::Documents);
        break;
    case CSIDL_MYPICTURES:
        path = platform::Shell::specialFolder(Folder::Pictures);
        break;
    default:
        return {};
    }
    // The size test keeps the root "/" from being cut to empty text.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool ShellDeleteFile(const QString &path, bool toRecycleBin)
{
    if (path.isEmpty())
        return false;
    if (const auto pattern = wildcardPattern(path)) {
        const QFileInfoList entries = matches(*pattern, QDir::Files | QDir::Dirs);
        if (entries.isEmpty())
            return false;
        bool ok = true;
        // deleteEntry() stands before "&& ok" so that one failure does not stop the remaining
        // deletions; the result is still false.
        for (const QFileInfo &entry : entries)
            ok = deleteEntry(entry, toRecycleBin) && ok;
        return ok;
    }
    const QFileInfo entry(path);
    // exists() follows links, so a link whose target is gone needs the second test to be
    // deletable.
    if (!entry.exists() && !entry.isSymLink())
        return false;
    return deleteEntry(entry, toRecycleBin);
}

bool CopyFile(const QString &source, const QString &destination)
{
    const QFileInfo from(source);
    if (!from.isFile() || destination.isEmpty())
        return false;
    QString target = destination;
    if (QFileInfo(destination).isDir())
        target = QDir(destination).filePath(from.fileName());
    // Copying a file onto itself would first delete it.
    const QFileInfo to(target);
    // Canonical paths resolve links, so a target that links back to the source is caught as well.
    // They are empty for missing files, hence exists() first.
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath())
        return false;
    return platform::Shell::copyFile(source, target, true);
}

void DeleteFileQuiet(const QString &path)
{
    if (path.isEmpty())
        return;
    QFileInfoList entries;
    if (const auto pattern = wildcardPattern(path))
        entries = matches(*pattern, QDir::Files);
    else if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        entries << QFileInfo(path);
    for (const QFileInfo &entry : entries) {
        // Folders stay, but a link to a folder goes on to the next test.
        if (entry.isDir() && !entry.isSymLink())
            continue;
        if (isReadOnly(entry))
            continue;
        QFile::remove(entry.absoluteFilePath());
    }
}

bool ShellOpenFile(const QString &path)
{
    return platform::Shell::openFile(path);
}

bool PathExists(const QString &path, int kind)
{
    if (path.isEmpty())
        return false;
    if (kind == PATH_FILE) {
        // A trailing separator can only name a folder, so the path is refused before any lookup.
        if (endsWithSeparator(path))
            return false;
        if (const auto pattern = wildcardPattern(path))
            return !matches(*pattern, QDir::Files).isEmpty();
        return QFileInfo(path).isFile();
    }
    if (kind == PATH_FOLDER)
        return QFileInfo(path).isDir();
    return true;
}

QString RegReadString(
    platform::Registry::Root root, const QString &subKey, const QString &name, const QString &defaultText)
{
    const std::optional<QString> value = platform::Registry::readString(root, subKey, name);
    // A value that is present but empty is returned as it is; the default stands in only when
    // nothing was read.
    return value ? *value : defaultText;
}

bool IsSkypeInstalled()
{
    const QString path = RegReadString(platform::Registry::Root::CurrentUser,
        QStringLiteral("Software\\Skype\\Phone"), QStringLiteral("SkypePath"), QString());
    // A missing registry value arrives as empty text, which PathExists() answers with false.
    if (PathExists(path, PATH_FILE)) {
        strSkypePath = path;
        return true;
    }
    // Cleared so that a path found by an earlier call does not outlive the program it named.
    strSkypePath.clear();
    return false;
}

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    QFileDialog dialog(owner, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives empty text instead of failing when the selection is empty.
    QString folder = dialog.selectedFiles().value(0);
    if (folder.isEmpty())
        return {};
    // The root already ends with its separator; every other folder gets one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
