/*
 * Sets up the program's per-user data folder and its entry in the desktop's menu. Installing makes
 * the folders first, because the copied resources, the settings and the database are then written
 * into them. Resources are replaced on each run, while existing settings and an existing database
 * are left alone, so the install can be repeated over a used folder. Helpers return false and fill
 * an error text, which the public functions hand back in their result, with ok set only after the
 * last step.
 */
#include "platform/DataRoot.h"

#include <sys/stat.h>
#include <cerrno>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace platform::DataRoot {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Overlays the source on the target: files of the same name are replaced, and files found only in
// the target stay. It stops at the first file that fails, leaving those already copied in place.
bool copyTree(const QString &from, const QString &to, QString *error)
{
    QDir source(from);
    if (!source.exists()) {
        *error = QStringLiteral("The resources folder %1 does not exist.").arg(from);
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString item = it.next();
        const QString relative = source.relativeFilePath(item);
        const QString target = to + QLatin1Char('/') + relative;
        if (it.fileInfo().isDir()) {
            makePrivateFolder(target);
            continue;
        }
        makePrivateFolder(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so the earlier copy has to go first.
        QFile::remove(target);
        if (!QFile::copy(item, target)) {
            *error = QStringLiteral("Could not copy %1 to %2.").arg(item, target);
            return false;
        }
        // QFile::copy carries over the source's permissions; a read-only source would otherwise
        // leave a read-only copy.
        QFile::setPermissions(target, kOwnerOnlyFile | QFileDevice::ReadUser);
    }
    return true;
}

// Splits a schema file into statements at semicolons that end a line.
QStringList statements(const QString &schema)
{
    // Blank lines and lines starting with "--" are dropped, the rest gathered until one ends in a
    // semicolon. "CREATE TABLE t (", "a INTEGER", ");" thus gives one statement, and "a; b;" on a
    // single line also stays one.
    QStringList result;
    QString current;
    const QStringList lines = schema.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("--")) || line.isEmpty())
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            result << current.trimmed();
            current.clear();
        }
    }
    // The last statement may lack its semicolon.
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

// Runs the schema into a side file named dbPath plus ".building" and gives it the real name only
// once all statements have succeeded. On failure the side file is removed, so the next install
// finds no database and builds it again.
bool buildDatabase(const QString &schemaPath, const QString &dbPath, QString *error)
{
    QFile schemaFile(schemaPath);
    if (!schemaFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Could not read %1.").arg(schemaPath);
        return false;
    }
    const QString schema = QString::fromUtf8(schemaFile.readAll());
    const QString building = dbPath + QStringLiteral(".building");
    // A run that was interrupted may have left its side file, whose tables would clash with the
    // schema's.
    QFile::remove(building);
    const QString name = QStringLiteral("rl-install");
    bool ok = true;
    {
        // The inner block ends the life of db and query before removeDatabase(), which Qt requires
        // to be called with no object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(building);
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        } else {
            QSqlQuery query(db);
            for (const QString &statement : statements(schema)) {
                if (!query.exec(statement)) {
                    *error = QStringLiteral("%1: %2").arg(statement.left(60), query.lastError().text());
                    ok = false;
                    break;
                }
            }
            // Lets go of the last statement so that the connection can close cleanly.
            query = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        QFile::remove(building);
        return false;
    }
    // Set before the rename, so the database is already owner-only when it appears under its own
    // name.
    QFile::setPermissions(building, kOwnerOnlyFile);
    // Rename, not copy: a half-built file never takes the database's name.
    if (!QFile::rename(building, dbPath)) {
        *error = QStringLiteral("Could not create %1.").arg(dbPath);
        QFile::remove(building);
        return false;
    }
    return true;
}

// One argument of an entry's Exec key: quoted when it holds a character the
// key reserves, with the quoting's own escapes; then the escapes every string
// value of the file takes.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    bool needsQuotes = false;
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (needsQuotes) {
        quoted.clear();
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // This second layer also doubles the backslashes added above: a$b becomes "a\$b" in quotes and
    // then "a\\$b". A percent sign is doubled because Exec uses it to start a field code.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

// QSaveFile writes to a temporary file and swaps it in at commit(), so after a failure an existing
// target still has its old content.
bool writeWhole(const QString &target, const QByteArray &bytes, QString *error)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *error = QStringLiteral("Could not create %1.").arg(QFileInfo(target).absolutePath());
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Could not write %1.").arg(target);
        return false;
    }
    return true;
}

} // namespace

// Creates the missing part of a path with owner-only access from the moment each folder exists.
// Folders already there keep their permissions, which is why install() sets them again afterwards.
bool makePrivateFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    QStringList missing;
    QString current = absolute;
    // Walks up to the nearest existing ancestor, collecting parents first: with /a present, /a/b/c
    // gives /a/b, then /a/b/c. The root is its own parent, which ends the walk.
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &part : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(part);
        // EEXIST is accepted because another process may have made the folder meanwhile; the final
        // isDir() rejects a plain file of that name.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(absolute).isDir();
}

// Ends with a slash, and callers append names to it directly.
QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quorvel/RavoLumora Deru - Vare/");
}

QString resourcePath()
{
    return path() + QStringLiteral("Resources/");
}

QString databasePath()
{
    return path() + QStringLiteral("Data/LumoraHome.db");
}

QString defaultResourcesSource()
{
#ifdef RL_RESOURCES_DIR
    return QStringLiteral(RL_RESOURCES_DIR);
#else
    return QStringLiteral("resources");
#endif
}

InstallResult install(const QString &resourcesSource)
{
    InstallResult result;
    const QString root = path();
    // The parent is listed separately so that it, too, gets owner-only permissions, even when it
    // existed before.
    const QString vendor = QFileInfo(root + QStringLiteral("..")).absoluteFilePath();
    for (const QString &folder : {vendor, root}) {
        if (!makePrivateFolder(folder)) {
            result.error = QStringLiteral("Could not create %1.").arg(folder);
            return result;
        }
        QFile::setPermissions(folder, kOwnerOnlyDir);
    }
    for (const char *sub : {"Data", "HTMLText", "log", "Temp", "Resources"}) {
        const QString folder = root + QLatin1String(sub);
        if (!makePrivateFolder(folder)) {
            result.error = QStringLiteral("Could not create %1.").arg(folder);
            return result;
        }
        QFile::setPermissions(folder, kOwnerOnlyDir);
    }
    if (!copyTree(resourcesSource, root + QStringLiteral("Resources"), &result.error))
        return result;

    const QString settingsTarget = root + QStringLiteral("settings.ini");
    // The user's settings survive a repeated install; the shipped file is only a starting point.
    if (!QFileInfo::exists(settingsTarget)) {
        if (!QFile::copy(resourcesSource + QStringLiteral("/settings.ini"), settingsTarget)) {
            result.error = QStringLiteral("Could not install settings.ini.");
            return result;
        }
        QFile::setPermissions(settingsTarget, kOwnerOnlyFile);
    }

    const QString db = databasePath();
    if (!QFileInfo::exists(db)) {
        if (!buildDatabase(resourcesSource + QStringLiteral("/schema.sql"), db, &result.error))
            return result;
        // Set only when this run built the database, so a caller can tell a first install from a
        // repeat.
        result.databaseCreated = true;
    }
    result.ok = true;
    return result;
}

QString desktopEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications/")
        + QLatin1String(DesktopFileName) + QStringLiteral(".desktop");
}

// The size names the folder: 256 gives icons/hicolor/256x256/apps/.
QString desktopIconPath(int size)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) + QLatin1String(DesktopFileName)
        + QStringLiteral(".png");
}

InstallResult installDesktopEntry(const QString &programPath, const QImage &icon)
{
    InstallResult result;
    // A line break would end the Exec line early and turn the rest of the path into a line of its
    // own.
    if (programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r'))) {
        result.error = QStringLiteral("The program's path cannot stand in a desktop entry.");
        return result;
    }
    // The icon folder is named by a single size for both sides, so width and height must agree.
    if (icon.isNull() || icon.width() != icon.height()) {
        result.error = QStringLiteral("The program's icon is not a square picture.");
        return result;
    }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "PNG");
    }
    // The icon goes first, so a failure here leaves no new entry pointing to a missing picture.
    if (!writeWhole(desktopIconPath(icon.width()), png, &result.error))
        return result;

    // Icon holds a bare name, which the desktop looks up in the icon theme, so it must match the
    // PNG's file name. Both values go into one arg() call, which fills the places in a single
    // pass; with chained calls, a "%2" in the program's path would be taken for a place.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Ravo Lumora Orvanto\n"
                                         "GenericName=Photo Albums\n"
                                         "Comment=Your Facebook photo albums on the desktop\n"
                                         "Exec=%1\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "Categories=Graphics;Photography;\n"
                                         "StartupWMClass=%2\n")
                              .arg(execArgument(QFileInfo(programPath).absoluteFilePath()),
                                  QLatin1String(DesktopFileName));
    if (!writeWhole(desktopEntryPath(), entry.toUtf8(), &result.error))
        return result;
    result.ok = true;
    return result;
}

} // namespace platform::DataRoot
