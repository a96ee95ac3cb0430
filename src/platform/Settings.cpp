/*
 * Answers lookups from a copy of the INI file held in memory. The copy is read at the first
 * lookup, and again after reload() or when the file's path has changed.
 */
#include "platform/Settings.h"

#include "platform/DataRoot.h"

#include <QHash>
#include <QSettings>

namespace platform {

namespace {
struct Cache {
    bool loaded = false;
    QString path;
    QHash<QString, QString> values;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

void loadIfNeeded()
{
    Cache &c = cache();
    const QString path = Settings::filePath();
    if (c.loaded && c.path == path)
        return;
    c.values.clear();
    QSettings file(path, QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        c.values.insert(key, file.value(key).toString());
    c.path = path;
    c.loaded = true;
}
} // namespace

QString Settings::filePath()
{
    // The name is appended directly, so the data root's path must end with a separator.
    return DataRoot::path() + QStringLiteral("settings.ini");
}

QString Settings::value(const QString &key, const QString &fallback)
{
    loadIfNeeded();
    // An entry that is present but empty gives empty text, not the fallback.
    return cache().values.value(key, fallback);
}

void Settings::reload()
{
    cache().loaded = false;
}

} // namespace platform
